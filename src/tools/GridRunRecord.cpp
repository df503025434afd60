/*
 * Stores a prepared run as a small text file and reads it back, line by line in a fixed order.
 * Writer and reader both walk the same two member tables, so a field added to a table is written
 * and demanded at once, and reordering the entries makes existing files unreadable. The mark
 * stands outside the tables and comes first.
 */
#include "tools/GridRunRecord.h"

#include <unistd.h>

#include <cstdio>
#include <random>
#include <string_view>
#include <utility>

#include "core/files/AppLog.h"
#include "core/files/CExtStdioFile.h"
#include "core/values/Numbers.h"

namespace zelkor {

namespace {

constexpr std::string_view kMarkName = "GridRun";

// The numbers of the record, in the order of its file.
constexpr std::pair<std::string_view, int32_t GridRunRecord::*> kNumbers[] = {
    {"TaskID", &GridRunRecord::taskID},
    {"GridJobCount", &GridRunRecord::jobCount},
    {"TaskSubMode", &GridRunRecord::taskSubMode},
    {"TaskSubArraySize", &GridRunRecord::taskSubArraySize},
    {"TaskSubCount", &GridRunRecord::taskSubCount},
    {"RowCount", &GridRunRecord::rowCount},
};
// The texts of the record, after its numbers.
constexpr std::pair<std::string_view, std::string GridRunRecord::*> kTexts[] = {
    {"Metabase", &GridRunRecord::metabase},
    {"TaskDescriptionDigest", &GridRunRecord::descriptionDigest},
};

// "Name: value" into its parts; false for any other line.
bool SplitLine(std::string_view line, std::string_view& name, std::string_view& value) {
  // Splits at the first separator, so a value may itself contain ": ". An empty value still
  // splits; the reader refuses it where a text is needed.
  const size_t colon = line.find(": ");
  if (colon == std::string_view::npos)
    return false;
  name = line.substr(0, colon);
  value = line.substr(colon + 2);
  return true;
}


} // namespace

std::string GridRunRecordPath(const std::string& folder) { return folder + "/GridRun.txt"; }

std::string HexDigits(uint64_t bits, size_t digits) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(digits, '0');
  // Fills from the last digit backwards, four bits a step: 0x1a with 4 digits gives 'a', then '1',
  // then zeros, "001a". Bits above the requested digits are dropped.
  for (size_t at = digits; at-- > 0; bits >>= 4)
    hex[at] = kDigits[bits & 0xF];
  return hex;
}

std::string NewGridRunMark() {
  std::random_device device;
  std::string mark;
  // Each draw is padded to 8 digits, so leading zeros are kept and the mark's length stays fixed.
  for (int word = 0; word < 4; ++word)
    mark += HexDigits(device(), 8);
  return mark;
}

bool WriteGridRunRecord(const std::string& folder, const GridRunRecord& record) {
  const std::string path = GridRunRecordPath(folder);
  // The process id keeps two processes writing to the same folder from sharing a temporary file.
  const std::string temporary = path + ".part-" + std::to_string(::getpid());
  std::string text = std::string(kMarkName) + ": " + record.mark + "\n";
  for (const auto& [name, member] : kNumbers)
    text += std::string(name) + ": " + std::to_string(record.*member) + "\n";
  for (const auto& [name, member] : kTexts)
    text += std::string(name) + ": " + record.*member + "\n";
  CExtStdioFile file;
  // Closing is part of the test because buffered text may fail to reach the disk only then; the
  // rename must not publish a cut-off record.
  const bool written = file.Open(temporary, CExtStdioFile::Mode::CreateWrite) && file.WriteString(text) && file.Close();
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    LogError("The record of the run '" + path + "' cannot be written!");
    return false;
  }
  return true;
}

bool ReadGridRunRecord(const std::string& folder, GridRunRecord& record, std::string& reason) {
  const std::string path = GridRunRecordPath(folder);
  CExtStdioFile file;
  if (!file.Open(path, CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared)) {
    reason = "the folder holds no run that prepare made ('" + path + "' cannot be read)";
    return false;
  }
  // Filled apart from the caller's record, which stays unchanged on every failure.
  GridRunRecord read;
  std::string line;
  std::string_view name;
  std::string_view value;
  if (!file.ReadString(line) || !SplitLine(line, name, value) || name != kMarkName || value.empty()) {
    reason = "the record of the run '" + path + "' names no mark";
    return false;
  }
  // The value is a view into the line buffer, so it is copied before the next line is read.
  read.mark = std::string(value);
  for (const auto& [expected, member] : kNumbers) {
    if (!file.ReadString(line) || !SplitLine(line, name, value) || name != expected ||
        !ReadWholeLong(value, read.*member)) {
      reason = "the record of the run '" + path + "' has no number " + std::string(expected);
      return false;
    }
  }
  // Lines after the last text are not looked at.
  for (const auto& [expected, member] : kTexts) {
    if (!file.ReadString(line) || !SplitLine(line, name, value) || name != expected || value.empty()) {
      reason = "the record of the run '" + path + "' names no " + std::string(expected) +
               " (a folder prepared by an earlier build: prepare it again)";
      return false;
    }
    read.*member = std::string(value);
  }
  record = std::move(read);
  return true;
}

} // namespace zelkor
