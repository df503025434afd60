// Texts derived from ODBC connection strings: attribute look-up and the
// masking of passwords wherever a connection string is shown.
#pragma once

#include <string>
#include <string_view>

namespace zelkor {

// The value of the first attribute `key` (case ignored) of a connection
// string of "key=value" parts separated by ';'; a value in braces may hold
// ';'. Empty when absent.
std::string FindConnectAttribute(std::string_view connectString, std::string_view key);
bool HasConnectAttribute(std::string_view connectString, std::string_view key);

// The text with the value of every PWD and Password attribute (any case)
// replaced by asterisks; for logs, messages, trace scopes and display names.
std::string MaskPassword(std::string_view text);

// The text without a leading "ODBC;" (case ignored).
std::string_view StripOdbcPrefix(std::string_view text);

} // namespace zelkor
