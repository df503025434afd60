// The settings file on any content: reads never fail or crash; a value
// written is read back as written (blanks around it dropped) and leaves
// every other value as it was; a refused write leaves the file as it was;
// deletes leave nothing of the value or the section. The input gives the
// file, then the names and the value.
#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "core/texts/Texts.h"
#include "fuzz/FuzzSupport.h"
#include "core/files/SettingsFile.h"

namespace zelkor::fuzz {
namespace {

// One file for the whole run, in a folder of this process.
const std::filesystem::path& SettingsPath() {
  static const std::filesystem::path path = [] {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zelkor-settings-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder / "Zelkor Common.ini";
  }();
  return path;
}

std::string FileText() {
  std::ifstream in(SettingsPath(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A name every section header and value line can hold: letters, digits
// and '_' only, never empty.
std::string PlainName(FuzzedDataProvider& input) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
  std::string name(1, 'n');
  for (size_t length = input.ConsumeIntegralInRange<size_t>(0, 8); length > 0; --length)
    name += kLetters[input.ConsumeIntegralInRange<size_t>(0, kLetters.size() - 1)];
  return name;
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace
} // namespace zelkor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zelkor;
  fuzz::SilenceLogs();
  FuzzedDataProvider input(data, size);
  const std::string content = input.ConsumeRandomLengthString(4096);
  const std::string section = fuzz::PlainName(input);
  const std::string name = fuzz::PlainName(input);
  const std::string otherSection = fuzz::PlainName(input);
  const std::string otherName = fuzz::PlainName(input);
  const std::string rawSection = input.ConsumeRandomLengthString(32);
  const std::string rawName = input.ConsumeRandomLengthString(32);
  const std::string value = input.ConsumeRemainingBytesAsString();
  {
    std::ofstream out(fuzz::SettingsPath(), std::ios::binary | std::ios::trunc);
    out << content;
  }

  SettingsFile file(fuzz::SettingsPath());
  (void)file.ReadValue(rawSection, rawName);
  (void)file.ReadInt(rawSection, rawName, 7);
  (void)file.ReadDouble(rawSection, rawName, 0.5);
  const std::optional<std::string> other = file.ReadValue(otherSection, otherName);
  const bool sameValue = EqualsNoCase(section, otherSection) && EqualsNoCase(name, otherName);

  const bool refused = value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
  const bool written = file.WriteString(section, name, value);
  if (refused) {
    fuzz::Check(!written && fuzz::FileText() == content, "a refused write leaves the file as it was");
    return 0;
  }
  fuzz::Check(written, "a plain write succeeds");
  fuzz::Check(file.ReadValue(section, name) == std::string(fuzz::TrimBlanks(value)), "a written value reads back");
  if (!sameValue)
    fuzz::Check(file.ReadValue(otherSection, otherName) == other, "a write leaves other values alone");

  fuzz::Check(file.DeleteValue(section, name), "a delete succeeds");
  fuzz::Check(!file.ReadValue(section, name).has_value(), "a deleted value is gone");
  fuzz::Check(file.DeleteSection(otherSection), "a section delete succeeds");
  fuzz::Check(!file.ReadValue(otherSection, otherName).has_value(), "a deleted section is gone");
  return 0;
}
