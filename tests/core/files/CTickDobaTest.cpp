/*
 * Checks that a uint32_t millisecond count prints as hours, minutes, seconds and milliseconds,
 * with hours running past 24 instead of becoming days: 90000000 ms gives 25:00:00.000.
 */
#include "core/files/CTickDoba.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zelkor {
namespace {

TEST(CTickDobaTest, DurationTextsCountHoursPastADay) {
  const struct {
    uint32_t ms;
    const char* text;
  } cases[] = {
      {0, "00:00:00.000 (0 ms)"},
      {3723004, "01:02:03.004 (3723004 ms)"},
      {90000000, "25:00:00.000 (90000000 ms)"},
      {UINT32_MAX, "1193:02:47.295 (4294967295 ms)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDurationMs(c.ms), c.text) << c.ms;
}

} // namespace
} // namespace zelkor
