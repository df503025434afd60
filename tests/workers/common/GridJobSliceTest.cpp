/*
 * Checks how the sub-tasks 1 to n are shared out among numbered jobs: each job's slice is computed
 * on its own and compared as text, and a second test covers runs without a division and refused
 * parameters.
 */
#include "workers/common/GridJobSlice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zelkor {
namespace {

struct SliceCase {
  int32_t subCount;
  int32_t jobCount;
  // Expected slices of jobs 1..jobCount, "first-last"; empty slices "-".
  std::vector<std::string> slices;
};

std::string Text(const GridJobSlice& slice) {
  return slice.IsEmpty() ? "-" : std::to_string(slice.first) + "-" + std::to_string(slice.last);
}

TEST(GridJobSlice, JobsShareTheSubTasks) {
  // 9 over 4 goes 3, 3, 3 and nothing; 8 over 4 goes 3, 3, 2 and nothing. A count of 0 or -1 still
  // succeeds, with empty slices. The INT32_MAX row would show an overflow.
  const SliceCase cases[] = {
      {10, 4, {"1-3", "4-6", "7-9", "10-10"}}, {9, 4, {"1-3", "4-6", "7-9", "-"}},   {8, 4, {"1-3", "4-6", "7-8", "-"}},
      {3, 5, {"1-1", "2-2", "3-3", "-", "-"}}, {4, 4, {"1-1", "2-2", "3-3", "4-4"}}, {1, 1, {"1-1"}},
      {0, 3, {"-", "-", "-"}}, {-1, 2, {"-", "-"}},
      {INT32_MAX, 2, {"1-1073741824", "1073741825-2147483647"}},
  };
  for (const SliceCase& c : cases) {
    for (int32_t job = 1; job <= c.jobCount; ++job) {
      SCOPED_TRACE(std::to_string(c.subCount) + "/" + std::to_string(c.jobCount) + " job " + std::to_string(job));
      GridJobSlice slice;
      ASSERT_TRUE(ComputeGridJobSlice(c.subCount, c.jobCount, job, slice));
      EXPECT_TRUE(slice.divided);
      EXPECT_EQ(Text(slice), c.slices[job - 1]);
    }
  }
}

TEST(GridJobSlice, UndividedAndRefusedParameters) {
  GridJobSlice slice;
  ASSERT_TRUE(ComputeGridJobSlice(7, -1, -1, slice));
  EXPECT_EQ(Text(slice), "1-7");
  EXPECT_FALSE(slice.divided);
  // Without jobs, a missing count means one run, not an empty slice.
  ASSERT_TRUE(ComputeGridJobSlice(-1, -1, -1, slice));
  EXPECT_EQ(Text(slice), "1-1");
  EXPECT_FALSE(slice.divided);

  struct Refused {
    int32_t subCount, jobCount, jobIndex;
  };
  // The job index must lie within 1 to the job count, whatever the sub-task count is.
  for (const Refused& r : {Refused{10, 0, 1}, Refused{10, -2, 1}, Refused{10, 4, 5}, Refused{10, 4, 0},
                           Refused{4, 4, 9}, Refused{0, 0, 3}, Refused{-3, 4, 1}, Refused{INT32_MIN, 4, 4}}) {
    SCOPED_TRACE(std::to_string(r.subCount) + "/" + std::to_string(r.jobCount) + "/" + std::to_string(r.jobIndex));
    EXPECT_FALSE(ComputeGridJobSlice(r.subCount, r.jobCount, r.jobIndex, slice));
  }
}

} // namespace
} // namespace zelkor
