// The length limits of a cedent setting as the task description gave them,
// kept by the grid workers before a sub-task rewrites the setting's row.
#pragma once

#include <cstdint>

namespace zelkor {

struct SavedLengths {
  // -1 while none is stored.
  int32_t minLen = -1;
  int32_t maxLen = -1;

  bool IsSaved() const { return minLen != -1 || maxLen != -1; }
  int32_t MinOr(int32_t current) const { return IsSaved() ? minLen : current; }
  int32_t MaxOr(int32_t current) const { return IsSaved() ? maxLen : current; }
};

} // namespace zelkor
