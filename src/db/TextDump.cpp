/*
 * Formats and reads the pieces of a text dump in which a table's section is headed by its name and
 * a count. Field values are flattened so that they hold neither commas nor line breaks, and one
 * open file is passed from table to table during an import.
 */
#include "db/TextDump.h"

#include <charconv>
#include <string>

#include "core/files/AppLog.h"
#include "core/files/CExtStdioFile.h"
#include "db/CDBColumnArray.h"
#include "db/CSortDBObjectArray.h"

namespace zelkor {

namespace {

std::string_view TrimDumpBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

} // namespace

// Not reversible, since a;b may have been a,b before. The text a,b followed by CR LF and c becomes
// a;b||c, the pair counting as one break.
std::string DumpFieldText(std::string_view value) {
  std::string text;
  text.reserve(value.size());
  for (size_t at = 0; at < value.size(); ++at) {
    const char c = value[at];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && at + 1 < value.size() && value[at + 1] == '\n')
        ++at;
      text += "||";
    } else {
      text += c == ',' ? ';' : c;
    }
  }
  return text;
}

std::string FormatSectionHeader(std::string_view tableName, int32_t count) {
  std::string header(tableName);
  header += ": ";
  header += std::to_string(count);
  return header;
}

bool ParseSectionHeader(std::string_view line, std::string& tableName, int32_t& count) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos)
    return false;
  tableName = std::string(line.substr(0, colon));
  std::string_view rest = line.substr(colon + 1);
  // Text after a second colon is ignored, so "T: 12: x" gives 12; without one, find returns npos
  // and the whole rest is kept.
  rest = TrimDumpBlanks(rest.substr(0, rest.find(':')));
  int32_t parsed = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), parsed);
  // from_chars stops at the first character it cannot use, hence the end test that refuses 12x. On
  // this return tableName is already overwritten, count is not.
  if (rest.empty() || error != std::errc() || end != rest.data() + rest.size() || parsed < 0)
    return false;
  count = parsed;
  return true;
}

bool ReadDumpRecordLine(CExtStdioFile& file, const CDBColumnArray& columns, std::string& line) {
  if (!file.ReadString(line)) {
    line.clear();
    LogError("The text dump ends within the section of the table '" + columns.GetTableName() + "'!");
    return false;
  }
  const size_t nul = line.find('\0');
  if (nul != std::string::npos)
    line.resize(nul);
  return true;
}

bool ImportDumpSections(CExtStdioFile& file, std::span<CSortDBObjectArray* const> tables) {
  // Stops at the first table that fails; the ones before it have already been imported.
  for (CSortDBObjectArray* table : tables)
    if (!table->ImportText(file))
      return false;
  return true;
}

} // namespace zelkor
