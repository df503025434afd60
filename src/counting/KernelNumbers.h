// Integer helper of the statistics kernel: counts and marginals are summed in
// 64 bits and narrowed for the int results of the tables.
#pragma once

#include "core/values/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zelkor::kernel {

// Narrows a 64-bit count to int32, saturating instead of wrapping.
inline int32_t SaturateToInt32(int64_t x) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(x, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace zelkor::kernel
