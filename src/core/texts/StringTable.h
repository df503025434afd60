// The program's string table: the texts the code refers to by number,
// compiled in.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zelkor {

// The text of the identifier; empty when the table has none.
std::string_view LoadResourceString(uint32_t id);
bool HasResourceString(uint32_t id);
// Line `index` (0-based) of a text of several lines; empty past its last line.
std::string_view LoadResourceStringLine(uint32_t id, int32_t index);
// The text with each "%s" replaced by the next argument, in order; a "%s"
// past the last argument stays.
std::string FillIn(std::string_view format, std::initializer_list<std::string_view> arguments);

} // namespace zelkor
