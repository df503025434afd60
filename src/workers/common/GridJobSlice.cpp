#include "workers/common/GridJobSlice.h"

namespace zelkor {

bool ComputeGridJobSlice(int32_t subCount, int32_t jobCount, int32_t jobIndex, GridJobSlice& slice) {
  slice = GridJobSlice{};
  if (subCount != -1 && jobIndex == -1) {
    slice.first = 1;
    slice.last = subCount;
    return true;
  }
  if (subCount == -1 && jobCount == -1 && jobIndex == -1) {
    // No job parameters: one sub-task, the divider's first.
    slice.first = slice.last = 1;
    return true;
  }
  slice.divided = true;
  // A count below -1 is no pooler's: cut as a count it would hand every
  // job sub-tasks that are not its own.
  if (jobCount <= 0 || jobIndex < 1 || jobIndex > jobCount || subCount < -1)
    return false;
  if (subCount == jobCount) {
    slice.first = slice.last = jobIndex;
    return true;
  }
  // 64-bit: a pooler's large counts must not wrap into a foreign slice.
  const int64_t per = int64_t{subCount} / jobCount + 1;
  const int64_t first = (int64_t{jobIndex} - 1) * per + 1;
  int64_t last = first + per - 1;
  if (first > subCount)
    last = -1;
  else if (jobIndex == jobCount || last > subCount)
    last = subCount;
  slice.first = static_cast<int32_t>(first > subCount ? int64_t{subCount} + 1 : first);
  slice.last = static_cast<int32_t>(last);
  return true;
}

} // namespace zelkor
