// The user's settings file, an INI file that stands in for the per-user
// registry: sections of "name=value" lines. Every read opens the file afresh
// and never creates it; a write replaces the file by a temporary one renamed
// into place, so a reader sees the old file or the new one, never half of one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelkor {

class SettingsFile {
public:
  explicit SettingsFile(std::filesystem::path path);

  // $ZELKOR_SETTINGS when set, else
  // ${XDG_CONFIG_HOME:-$HOME/.config}/<company>/<program>.ini.
  static std::filesystem::path UserSettingsPath(std::string_view company, std::string_view program);

  const std::filesystem::path& Path() const { return m_path; }

  // The value's text, or nothing when the file, the section or the value is
  // missing. Section and value names are compared without regard to case;
  // blanks around names and values are not part of them. A section named
  // more than once in the file is one section: its copies' values are all
  // read, the first line of a value counting.
  std::optional<std::string> ReadValue(std::string_view section, std::string_view name) const;

  // A decimal number that fits in 32 bits (negative ones are taken modulo
  // 2^32, as a stored DWORD would be), or the default.
  uint32_t ReadInt(std::string_view section, std::string_view name, uint32_t defaultValue) const;
  std::string ReadString(std::string_view section, std::string_view name, std::string_view defaultValue) const;
  // Blanks are skipped and ',' is taken as the decimal point; an empty text
  // or one that does not parse as a whole gives the default.
  double ReadDouble(std::string_view section, std::string_view name, double defaultValue) const;

  // Sets the value, creating the file, its folder and the section as needed.
  // False when the text holds a line break or NUL or the file cannot be
  // written; the old file is then left as it was.
  [[nodiscard]] bool WriteString(std::string_view section, std::string_view name, std::string_view text);
  // Removes the value (every line of it), or the whole section (every copy);
  // true when nothing is left of it.
  [[nodiscard]] bool DeleteValue(std::string_view section, std::string_view name);
  [[nodiscard]] bool DeleteSection(std::string_view section);

private:
  std::filesystem::path m_path;
};

} // namespace zelkor
