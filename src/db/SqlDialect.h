// The kinds of ODBC drivers the system tells apart, the dialect profile of
// each (type names, literals, date formats, connection extras), and the
// checks that texts read from a database pass before they enter a statement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/values/DateOrder.h"

namespace zelkor {

enum class DriverKind { Access, SqlServer, PostgreSQL, SQLite, Other };


struct DialectProfile {
  DriverKind kind;
  std::string_view textName;
  std::string_view integerName;
  std::string_view floatName;
  std::string_view booleanName;
  std::string_view dateTimeName;
  std::string_view memoName;
  std::string_view trueLiteral;
  std::string_view falseLiteral;
  std::string_view dateFormat;
  std::string_view dateTimeFormat;
  bool yearFirstOnly; // the date order is always year first
  std::string_view addColumnKeyword;
  std::string_view lengthFunction; // empty: ask the driver
};

const DialectProfile& GetDialectProfile(DriverKind kind);

// Classifies a driver by its file name (SQL_DRIVER_NAME), case ignored.
DriverKind ClassifyDriverName(std::string_view driverName);

// Guesses the kind from the Driver attribute of a connection string, before
// it is opened; Other when the string names no known driver (e.g. a DSN).
DriverKind GuessDriverKindFromConnectString(std::string_view connectString);

// The attributes this system adds to a connection string for a driver kind
// when the string does not set them already (PostgreSQL booleans as bits,
// SQLite busy timeout in milliseconds).
std::string AddDriverConnectAttributes(std::string_view connectString, DriverKind kind);

// Fills a date or date-time literal format: only "%d" and "%0<width>d" take
// the values in turn, "%%" is a percent sign, everything else is copied.
// False (output unspecified) for any other conversion or more placeholders
// than values, so a format read from a database is never used as printf's.
[[nodiscard]] bool FillDateFormat(std::string_view format, const int* values, int count, std::string& out);

// A type name read from a database: letters, digits, blanks, '_', and one
// bracketed size list such as "VARCHAR(255)" or "DECIMAL(10, 2)".
bool IsSafeTypeName(std::string_view name);

// A boolean literal read from a database: an optional '-' and digits, a word
// of letters, or a quoted text without quotes inside.
bool IsSafeBooleanLiteral(std::string_view literal);

} // namespace zelkor
