// The plain-text form of table contents: a dump is a sequence of sections,
// one per table, each a header "<table>: <row count>", one record line per
// row (the column values in column order, joined by ',') and an empty
// closing line. Files are UTF-8 with LF line ends; the readers accept CR LF.
// These helpers hold the format's rules shared by the row writer and reader
// and by the section readers of the tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zelkor {

class CDBColumnArray;
class CExtStdioFile;
class CSortDBObjectArray;

// A column's dump text made fit for one field of one line: CR LF, a lone CR
// and a lone LF each become "||" (so no value can end its line early), and
// ',' becomes ';'.
std::string DumpFieldText(std::string_view value);

// "<table>: <count>".
std::string FormatSectionHeader(std::string_view tableName, int32_t count);

// The table name (the text before the first ':') and the row count (the text
// between the first and the second ':'). False when the line has no ':' or
// the count is not a whole non-negative decimal number (blanks around it
// allowed).
[[nodiscard]] bool ParseSectionHeader(std::string_view line, std::string& tableName, int32_t& count);

// The next record line of the table of `columns` into `line`, whatever its
// length: a record is never cut. False, logged with the table name, at the
// end of the file or on a read error. A NUL character ends the line's text.
[[nodiscard]] bool ReadDumpRecordLine(CExtStdioFile& file, const CDBColumnArray& columns, std::string& line);

// ImportText of each table in order; false at the first section that does
// not read (reported by the table), the sections before it staying read.
[[nodiscard]] bool ImportDumpSections(CExtStdioFile& file, std::span<CSortDBObjectArray* const> tables);

} // namespace zelkor
