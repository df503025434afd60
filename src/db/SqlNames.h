// The check of identifiers that come from data or files before they name a
// new table or column in a statement.
#pragma once

#include <span>
#include <string_view>

namespace zelkor {

// True when the name starts with an ASCII letter, goes on with ASCII
// letters, digits, '_' and '.', and is no reserved word (case ignored).
bool IsValidSQLName(std::string_view name);

// The reserved words, in their stored order.
std::span<const std::string_view> GetReservedSQLWords();

} // namespace zelkor
