#include "core/files/SettingsFile.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "core/files/AppLog.h"
#include "core/values/Numbers.h"
#include "core/texts/Texts.h"

namespace zelkor {
namespace {

using Lines = std::vector<std::string>;

std::string_view TrimSetting(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The file's lines without their line ends; nothing when it cannot be read.
std::optional<Lines> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  Lines lines;
  std::string line;
  while (std::getline(in, line)) {
    // Every CR before the LF goes: a line that kept one would read
    // otherwise once a write has turned its "\r\r\n" into "\r\n".
    while (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(std::move(line));
  }
  if (in.bad())
    return std::nullopt;
  return lines;
}

// The section name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = TrimSetting(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']')
    return std::nullopt;
  return TrimSetting(line.substr(1, line.size() - 2));
}

// The name and value of a "name=value" line; comments and other lines have none.
std::optional<std::pair<std::string_view, std::string_view>> NameValue(std::string_view line) {
  std::string_view trimmed = TrimSetting(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
    return std::nullopt;
  size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos)
    return std::nullopt;
  return std::pair{TrimSetting(trimmed.substr(0, equals)), TrimSetting(trimmed.substr(equals + 1))};
}

// The lines [m_begin, m_end) of a section, its header at m_begin - 1.
struct SectionRange {
  size_t m_begin = 0;
  size_t m_end = 0;
};

// Every copy of the section, in file order: a file edited by hand may name
// a section twice, and its copies count as one section.
std::vector<SectionRange> FindSections(const Lines& lines, std::string_view section) {
  std::vector<SectionRange> ranges;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::optional<std::string_view> name = SectionName(lines[i]);
    if (!name || !EqualsNoCase(*name, section))
      continue;
    size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end]))
      ++end;
    ranges.push_back(SectionRange{i + 1, end});
    i = end - 1;
  }
  return ranges;
}

// The lines of the value in every copy of the section, in file order; a
// read takes the first.
std::vector<size_t> FindValues(const Lines& lines, const std::vector<SectionRange>& ranges, std::string_view name) {
  std::vector<size_t> found;
  for (const SectionRange& range : ranges)
    for (size_t i = range.m_begin; i < range.m_end; ++i) {
      auto entry = NameValue(lines[i]);
      if (entry && EqualsNoCase(entry->first, name))
        found.push_back(i);
    }
  return found;
}

// Removes the given lines, given in ascending order.
void EraseLines(Lines& lines, const std::vector<size_t>& indexes) {
  for (auto at = indexes.rbegin(); at != indexes.rend(); ++at)
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
}

// Writes the lines to a temporary file beside the target and renames it into
// place. The file holds the user's settings: it is made readable by its owner
// only (mkstemp's mode).
bool ReplaceFile(const std::filesystem::path& path, const Lines& lines) {
  std::error_code ec;
  if (path.has_parent_path())
    std::filesystem::create_directories(path.parent_path(), ec);
  std::string temporary = path.string() + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    LogError("Cannot write the settings file '" + path.string() + "'!");
    return false;
  }
  std::string text;
  for (const std::string& line : lines)
    text.append(line).push_back('\n');
  bool written = true;
  for (size_t done = 0; written && done < text.size();) {
    ssize_t count = ::write(fd, text.data() + done, text.size() - done);
    written = count > 0;
    done += written ? static_cast<size_t>(count) : 0;
  }
  written = ::fsync(fd) == 0 && written;
  written = ::close(fd) == 0 && written;
  if (written)
    std::filesystem::rename(temporary, path, ec);
  if (!written || ec) {
    std::filesystem::remove(temporary, ec);
    LogError("Cannot write the settings file '" + path.string() + "'!");
    return false;
  }
  return true;
}

} // namespace

SettingsFile::SettingsFile(std::filesystem::path path) : m_path(std::move(path)) {}

std::filesystem::path SettingsFile::UserSettingsPath(std::string_view company, std::string_view program) {
  if (const char* explicitPath = std::getenv("ZELKOR_SETTINGS"); explicitPath && *explicitPath)
    return explicitPath;
  std::filesystem::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    config = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    config = std::filesystem::path(home) / ".config";
  else
    config = ".config";
  return config / company / (std::string(program) + ".ini");
}

std::optional<std::string> SettingsFile::ReadValue(std::string_view section, std::string_view name) const {
  std::optional<Lines> lines = ReadLines(m_path);
  if (!lines)
    return std::nullopt;
  const std::vector<size_t> found = FindValues(*lines, FindSections(*lines, section), name);
  if (found.empty())
    return std::nullopt;
  return std::string(NameValue((*lines)[found.front()])->second);
}

uint32_t SettingsFile::ReadInt(std::string_view section, std::string_view name, uint32_t defaultValue) const {
  std::optional<std::string> text = ReadValue(section, name);
  if (!text)
    return defaultValue;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (text->empty() || ec != std::errc() || end != text->data() + text->size() || value < INT32_MIN ||
      value > UINT32_MAX)
    return defaultValue;
  return static_cast<uint32_t>(value);
}

std::string SettingsFile::ReadString(std::string_view section, std::string_view name,
                                     std::string_view defaultValue) const {
  std::optional<std::string> text = ReadValue(section, name);
  return text ? *text : std::string(defaultValue);
}

double SettingsFile::ReadDouble(std::string_view section, std::string_view name, double defaultValue) const {
  std::optional<std::string> text = ReadValue(section, name);
  if (!text || text->empty())
    return defaultValue;
  double value = 0;
  return StringToDouble(*text, value) ? value : defaultValue;
}

bool SettingsFile::WriteString(std::string_view section, std::string_view name, std::string_view text) {
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    LogError("A setting cannot hold a line break: '" + std::string(name) + "'!");
    return false;
  }
  Lines lines = ReadLines(m_path).value_or(Lines{});
  std::string line = std::string(name) + '=' + std::string(text);
  const std::vector<SectionRange> ranges = FindSections(lines, section);
  std::vector<size_t> found = FindValues(lines, ranges, name);
  if (ranges.empty()) {
    if (!lines.empty() && !TrimSetting(lines.back()).empty())
      lines.emplace_back();
    lines.push_back('[' + std::string(section) + ']');
    lines.push_back(std::move(line));
  } else if (!found.empty()) {
    // The value is set where reads find it; later copies of it, which no
    // read sees, go, so the file holds the value once.
    lines[found.front()] = std::move(line);
    found.erase(found.begin());
    EraseLines(lines, found);
  } else {
    const SectionRange& range = ranges.front();
    size_t insertAt = range.m_end;
    while (insertAt > range.m_begin && TrimSetting(lines[insertAt - 1]).empty())
      --insertAt;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
  }
  return ReplaceFile(m_path, lines);
}

bool SettingsFile::DeleteValue(std::string_view section, std::string_view name) {
  std::optional<Lines> lines = ReadLines(m_path);
  if (!lines)
    return true;
  const std::vector<size_t> found = FindValues(*lines, FindSections(*lines, section), name);
  if (found.empty())
    return true;
  EraseLines(*lines, found);
  return ReplaceFile(m_path, *lines);
}

bool SettingsFile::DeleteSection(std::string_view section) {
  std::optional<Lines> lines = ReadLines(m_path);
  if (!lines)
    return true;
  const std::vector<SectionRange> ranges = FindSections(*lines, section);
  if (ranges.empty())
    return true;
  for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
    lines->erase(lines->begin() + static_cast<std::ptrdiff_t>(range->m_begin - 1),
                 lines->begin() + static_cast<std::ptrdiff_t>(range->m_end));
  return ReplaceFile(m_path, *lines);
}

} // namespace zelkor
