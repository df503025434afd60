/*
 * Adapts SQL text to the database behind an ODBC connection. A driver is sorted into a DriverKind,
 * either from its library name or, before connecting, from the connection string; that kind then
 * selects a row of a constant profile table and the attribute added to the connection string. The
 * remaining functions expand date formats and check type names and boolean literals character by
 * character. Nothing here keeps state between calls, and case folding covers ASCII only.
 */
#include "db/SqlDialect.h"

#include <algorithm>
#include <array>

#include "db/ConnectionText.h"
#include "core/values/Numbers.h"

namespace zelkor {

namespace {

// Rows are found by their kind field, not by position, except that Other must stay last:
// GetDialectProfile falls back to the last row. Plain %d conversions give 5 March 2024 as
// '2024-3-5', the padded ones as '2024-03-05'.
constexpr std::array<DialectProfile, 5> kProfiles = {{
    {DriverKind::Access, "VARCHAR", "INTEGER", "DOUBLE", "BIT", "DATETIME", "MEMO", "1", "0", "'%d-%d-%d'",
     "'%d-%d-%d %d:%d:%d'", false, "ADD COLUMN", "LEN"},
    {DriverKind::SqlServer, "VARCHAR", "INTEGER", "DOUBLE", "BIT", "DATETIME", "MEMO", "1", "0", "'%d-%d-%d'",
     "'%d-%d-%d %d:%d:%d'", false, "ADD", "LEN"},
    {DriverKind::PostgreSQL, "VARCHAR", "INTEGER", "DOUBLE PRECISION", "SMALLINT", "TIMESTAMP", "TEXT", "1", "0",
     "'%04d-%02d-%02d'", "'%04d-%02d-%02d %02d:%02d:%02d'", true, "ADD COLUMN", ""},
    {DriverKind::SQLite, "TEXT", "INTEGER", "DOUBLE", "INTEGER", "TIMESTAMP", "TEXT", "1", "0", "'%04d-%02d-%02d'",
     "'%04d-%02d-%02d %02d:%02d:%02d'", true, "ADD COLUMN", "LENGTH"},
    {DriverKind::Other, "VARCHAR", "INTEGER", "DOUBLE", "BIT", "DATETIME", "MEMO", "1", "0", "'%d-%d-%d'",
     "'%d-%d-%d %d:%d:%d'", false, "ADD COLUMN", ""},
}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return lower;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

const DialectProfile& GetDialectProfile(DriverKind kind) {
  for (const DialectProfile& profile : kProfiles)
    if (profile.kind == kind)
      return profile;
  return kProfiles.back();
}

// Tests run on the lowered name. PostgreSQL and SQLite are searched for anywhere in it, so a
// library path or a lib prefix, as in libsqlite3odbc.so, still matches; the Access and SQL Server
// names must stand at the start.
DriverKind ClassifyDriverName(std::string_view driverName) {
  const std::string name = Lower(driverName);
  if (name.starts_with("odbcjt") || name.starts_with("aceodbc"))
    return DriverKind::Access;
  if (name.starts_with("sqlsrv"))
    return DriverKind::SqlServer;
  if (name.find("psqlodbc") != std::string::npos)
    return DriverKind::PostgreSQL;
  if (name.find("sqlite") != std::string::npos)
    return DriverKind::SQLite;
  return DriverKind::Other;
}

// Tells apart only the two kinds for which AddDriverConnectAttributes has an attribute; an Access
// or SQL Server driver comes out as Other here.
DriverKind GuessDriverKindFromConnectString(std::string_view connectString) {
  const std::string driver = Lower(FindConnectAttribute(connectString, "DRIVER"));
  if (driver.find("sqlite") != std::string::npos)
    return DriverKind::SQLite;
  if (driver.find("postgres") != std::string::npos || driver.find("psqlodbc") != std::string::npos)
    return DriverKind::PostgreSQL;
  return DriverKind::Other;
}

std::string AddDriverConnectAttributes(std::string_view connectString, DriverKind kind) {
  std::string_view key;
  std::string_view value;
  if (kind == DriverKind::PostgreSQL) {
    key = "BoolsAsChar";
    value = "0";
  } else if (kind == DriverKind::SQLite) {
    // The SQLite3 driver's busy timeout in ms: a connection waits for another
    // one writing the same file (the driver tries twice, about 4 s in all).
    key = "Timeout";
    value = "2000";
  } else {
    return std::string(connectString);
  }
  return AddConnectAttribute(connectString, key, value);
}

bool FillDateFormat(std::string_view format, const int* values, int count, std::string& out) {
  out.clear();
  int used = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    ++i;
    if (i < format.size() && format[i] == '%') {
      out += '%';
      continue;
    }
    bool zeroPad = false;
    if (i < format.size() && format[i] == '0') {
      zeroPad = true;
      ++i;
    }
    int width = 0;
    // Takes at most three digits, so a long run cannot overflow the int; a width above 20 is then
    // refused.
    while (i < format.size() && IsDigit(format[i]) && width < 100)
      width = width * 10 + (format[i++] - '0');
    if (i >= format.size() || format[i] != 'd' || width > 20 || used >= count)
      return false;
    // Widened before the sign is dropped, because the smallest int has no positive counterpart in
    // int.
    std::string number = std::to_string(values[used] < 0 ? -static_cast<int64_t>(values[used]) : values[used]);
    std::string padded;
    if (values[used] < 0)
      padded += '-';
    const int length = static_cast<int>(number.size() + padded.size());
    // The sign counts towards the width, and zeros go after it but blanks before it: -5 under %04d
    // has length 2, gets two zeros at position 1 and becomes -005.
    if (width > length)
      padded.insert(values[used] < 0 && zeroPad ? 1 : 0,
                    std::string(static_cast<size_t>(width - length), zeroPad ? '0' : ' '));
    out += padded + number;
    ++used;
  }
  return true;
}

bool IsSafeTypeName(std::string_view name) {
  if (name.empty() || !IsAsciiLetter(name.front()))
    return false;
  // bracketsSeen stays set after the closing bracket, so a second list, as in INT(1)(2), is
  // refused; inBrackets still set at the end means an unclosed one.
  bool inBrackets = false;
  bool bracketsSeen = false;
  for (char c : name) {
    if (c == '(') {
      if (inBrackets || bracketsSeen)
        return false;
      inBrackets = bracketsSeen = true;
    } else if (c == ')') {
      if (!inBrackets)
        return false;
      inBrackets = false;
    } else if (inBrackets) {
      if (!IsDigit(c) && c != ',' && c != ' ')
        return false;
    } else if (!IsAsciiLetter(c) && !IsDigit(c) && c != ' ' && c != '_') {
      return false;
    }
  }
  return !inBrackets;
}

bool IsSafeBooleanLiteral(std::string_view literal) {
  if (literal.empty())
    return false;
  if (literal.size() >= 2 && literal.front() == '\'' && literal.back() == '\'') {
    std::string_view inner = literal.substr(1, literal.size() - 2);
    return std::none_of(inner.begin(), inner.end(), [](char c) { return c == '\'' || c == '\0'; });
  }
  // A lone '-' leaves no digits and then fails the letter test below, so it is refused.
  std::string_view digits = literal.front() == '-' ? literal.substr(1) : literal;
  if (!digits.empty() && std::all_of(digits.begin(), digits.end(), IsDigit))
    return true;
  return std::all_of(literal.begin(), literal.end(), IsAsciiLetter);
}

} // namespace zelkor
