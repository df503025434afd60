// The names of the system's programs by module number.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

// The module's name; "QZ Module" for a number the system does not know.
std::string GetModuleNameByType(int32_t moduleNumber);

} // namespace zelkor
