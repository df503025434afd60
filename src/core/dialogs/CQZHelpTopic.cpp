/*
 * Loads tab-separated help topics from a text file into an array sorted by key. LoadHelpTopics
 * empties the array, discards the header line, splits each remaining line and hands the topic to
 * Insert, which places it by Compare. Failures pass through ReportHelpFileError, which logs them
 * and, unless Quiet is set, shows them.
 */
#include "core/dialogs/CQZHelpTopic.h"

#include <array>
#include <fstream>

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/texts/Texts.h"

namespace zelkor {
namespace {

// The format must contain "%s"; the path replaces its first occurrence and no other formatting
// takes place.
void ReportHelpFileError(std::string_view format, const std::string& filePath) {
  std::string message(format.substr(0, format.find("%s")));
  message += filePath;
  message += format.substr(format.find("%s") + 2);
  LogError(message);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(message);
}

bool ReadLine(std::ifstream& in, std::string& line) {
  if (!std::getline(in, line))
    return false;
  // The file is opened in binary mode, so a CRLF line end leaves its '\r' here. Without this step
  // it would end up in the last field, and a blank line would not count as empty.
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return true;
}

} // namespace

CQZHelpTopic::CQZHelpTopic(std::string key, std::string second, std::string third, std::string fourth)
    : m_key(std::move(key)), m_second(std::move(second)), m_third(std::move(third)), m_fourth(std::move(fourth)) {}

// "Tool64.exe" gives "Tool.hlp.txt". The root is joined as it is, so it must end with a path
// separator. A name without a dot is used whole.
std::string CSortQZHelpTopicArray::HelpFilePath(std::string_view installRoot, std::string_view programFileName) {
  std::string_view name = programFileName.substr(0, programFileName.rfind('.'));
  if (name.size() >= 2 && name.substr(name.size() - 2) == "64")
    name.remove_suffix(2);
  return std::string(installRoot) + "Help/" + std::string(name) + ".hlp.txt";
}

int CSortQZHelpTopicArray::Compare(const CQZHelpTopic* a, const CQZHelpTopic* b) const {
  return CompareNoCase(a->Key(), b->Key());
}

void CSortQZHelpTopicArray::Insert(std::unique_ptr<CQZHelpTopic> topic) {
  int32_t index = 0;
  FindInsertPos(topic.get(), index);
  InsertAt(index, std::move(topic));
}

bool CSortQZHelpTopicArray::LoadHelpTopics(const std::string& filePath) {
  DeleteAll();
  std::ifstream in(filePath, std::ios::binary);
  if (!in) {
    ReportHelpFileError("Help file not found '%s'!", filePath);
    return false;
  }
  std::string line;
  if (!ReadLine(in, line)) {
    ReportHelpFileError(in.bad() ? "Error loading help file '%s'!" : "Help file is empty '%s'!", filePath);
    return false;
  }
  while (ReadLine(in, line)) {
    if (line.empty() || line.front() == ';')
      continue;
    std::array<std::string, 4> fields;
    for (size_t i = 0, start = 0; i < fields.size(); ++i) {
      size_t tab = line.find('\t', start);
      // On the last field tab is npos and substr stops at the line's end. "a\tb" gives "a", "b"
      // and two empty fields; text after a fourth tab is dropped.
      fields[i] = line.substr(start, tab - start);
      if (tab == std::string::npos)
        break;
      start = tab + 1;
    }
    Insert(std::make_unique<CQZHelpTopic>(std::move(fields[0]), std::move(fields[1]), std::move(fields[2]),
                                          std::move(fields[3])));
  }
  // The loop ends both at the end of the file and on a read error; only bad() tells them apart.
  if (in.bad()) {
    ReportHelpFileError("Error loading help file '%s'!", filePath);
    return false;
  }
  return true;
}

} // namespace zelkor
