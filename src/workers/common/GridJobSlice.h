// The slice of sub-task numbers (1-based, inclusive) that one grid job of a
// divided task runs, worked out from the pooler's job parameters.
#pragma once

#include <cstdint>

namespace zelkor {

struct GridJobSlice {
  int32_t first = 1;
  int32_t last = -1;
  // The task was cut among several jobs (the job-info log line applies).
  bool divided = false;

  bool IsEmpty() const { return first > last; }
};

// subCount, jobCount and jobIndex as given on the command line (-1 when not
// given). All -1 gives the single slice 1..-1 read as "run once, as
// loaded"; the caller tells that case apart. False when the parameters
// cannot make a slice: a job count of 0 or below, a job index outside
// 1..jobCount, or a sub-task count below -1, while dividing. A job of an
// evenly cut task, and every job of a count of 0 or -1, gets an empty
// slice (true, IsEmpty()).
[[nodiscard]] bool ComputeGridJobSlice(int32_t subCount, int32_t jobCount, int32_t jobIndex, GridJobSlice& slice);

} // namespace zelkor
