// The value types of the metabase's code list, as the tests name them.
#pragma once

#include <cstdint>

namespace zelkor::test {

enum Kind : int32_t { Integer = 1, Float = 2, String = 3, Boolean = 4, DateTime = 5 };

} // namespace zelkor::test
