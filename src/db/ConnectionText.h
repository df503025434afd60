// Texts derived from ODBC connection strings: attribute look-up, the
// masking of passwords wherever a connection string is shown, and the
// connection strings this system builds from file paths.
//
// A value that starts with '{' is braced: it runs to the first '}' that is
// not doubled ("}}" stands for one '}'), so it may hold ';' and '}'. A
// braced value that is never closed runs to the end of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

// The value of the first attribute `key` (case ignored) of a connection
// string of "key=value" parts separated by ';'; a braced value comes
// without its braces and with "}}" read as '}'. Empty when absent.
std::string FindConnectAttribute(std::string_view connectString, std::string_view key);
bool HasConnectAttribute(std::string_view connectString, std::string_view key);

// The connection string with "key=value;" appended, unless it has that
// attribute already (then unchanged).
std::string AddConnectAttribute(std::string_view connectString, std::string_view key, std::string_view value);

// The "key=value" parts of a connection string in order, split at the ';'
// outside braced values; empty parts are kept.
std::vector<std::string_view> ConnectStringParts(std::string_view connectString);

// Whether a text given where a file path or a connection string may stand
// is a connection string: after an optional "ODBC;" every non-empty part is
// "key=value", and a DRIVER, DSN or FILEDSN attribute names what to open.
// Anything else (a file name holding '=' too) is a file path.
bool IsConnectionString(std::string_view text);

// The connection string of the SQLite driver for a database file, in `out`.
// False when the path holds ';': that driver reads a value to the first ';'
// and takes braces literally, so no quoting could make it open that file.
[[nodiscard]] bool SQLiteConnectString(std::string_view path, std::string& out);

// The text with the value of every PWD and Password attribute (any case)
// replaced by asterisks; for logs, messages, trace scopes and display names.
std::string MaskPassword(std::string_view text);

// The text without a leading "ODBC;" (case ignored).
std::string_view StripOdbcPrefix(std::string_view text);

} // namespace zelkor
