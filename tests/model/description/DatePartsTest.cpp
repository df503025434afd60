/*
 * Checks three things about calendar dates: the number each date part yields, the range a part can
 * span given the smallest and largest value of its base column, and the rounding of a day number
 * to a date. Day numbers tie the tests together: day 0 is 2000-01-01 and the fraction is the time
 * of day. Each test walks a table of cases under a trace naming the case, so a failure points at
 * its row.
 */
#include "model/description/DateParts.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "db/DayNumbers.h"

namespace zelkor {
namespace {

using P = DatePartSubType;

// One date, the part asked of it and the answer. An empty expected value means that
// ComputeDatePart must return false.
struct PartCase {
  SDateTime value;
  P subType;
  // 0 starts the week on Monday and 6 on Sunday: Sunday 2023-12-31 is day 7 with 0 and day 1 with
  // 6.
  int32_t weekStartIndex;
  SDate rangeStart;
  std::optional<int32_t> expected;
};

TEST(DateParts, ValuesOfEveryPart) {
  const SDate start(2020, 3, 15);
  // The minimum 2020-03-15 12:00 rounds up to the next day, so the rows of
  // the first day fall before the range.
  const SDate startAtNoon = RoundDayNumberToDate(DateTimeToDayNumber(SDateTime(2020, 3, 15, 12, 0, 0)));
  // Parts of a range count from 1 at the range start. MonthOfRange goes by calendar months: from
  // 2020-03, January 2021 is 12 - 2 + 1 = 11, whatever the day.
  const PartCase kCases[] = {
      {{2024, 2, 29, 23, 58, 59}, P::Year, 0, start, 2024},
      {{2024, 2, 29, 23, 58, 59}, P::Month, 0, start, 2},
      {{2024, 2, 29, 23, 58, 59}, P::Day, 0, start, 29},
      {{2024, 2, 29, 23, 58, 59}, P::Hour, 0, start, 23},
      {{2024, 2, 29, 23, 58, 59}, P::Min, 0, start, 58},
      {{2024, 2, 29, 23, 58, 59}, P::Sec, 0, start, 59},
      {{2024, 1, 1, 0, 0, 0}, P::DayOfWeek, 0, start, 1},   // Monday
      {{2023, 12, 31, 0, 0, 0}, P::DayOfWeek, 0, start, 7}, // Sunday
      {{2023, 12, 31, 0, 0, 0}, P::DayOfWeek, 6, start, 1},
      {{2024, 1, 1, 0, 0, 0}, P::DayOfWeek, 6, start, 2},
      {{2024, 1, 7, 0, 0, 0}, P::WeekOfYear, 0, start, 1},
      {{2024, 1, 8, 0, 0, 0}, P::WeekOfYear, 0, start, 2},
      {{2024, 1, 7, 0, 0, 0}, P::WeekOfYear, 6, start, 2}, // a week starting on Sunday
      {{2024, 12, 31, 0, 0, 0}, P::DayOfYear, 0, start, 366},
      {{2023, 12, 31, 0, 0, 0}, P::DayOfYear, 0, start, 365},
      {{2024, 3, 31, 0, 0, 0}, P::Quarter, 0, start, 1},
      {{2024, 4, 1, 0, 0, 0}, P::Quarter, 0, start, 2},
      {{2024, 12, 1, 0, 0, 0}, P::Quarter, 0, start, 4},
      {{2020, 3, 15, 0, 0, 0}, P::DayOfRange, 0, start, 1},
      {{2020, 3, 16, 23, 0, 0}, P::DayOfRange, 0, start, 2},
      {{2020, 3, 31, 0, 0, 0}, P::MonthOfRange, 0, start, 1},
      {{2021, 1, 1, 0, 0, 0}, P::MonthOfRange, 0, start, 11},
      {{2020, 3, 15, 8, 0, 0}, P::DayOfRange, 0, startAtNoon, 0},
      {{2020, 3, 16, 8, 0, 0}, P::DayOfRange, 0, startAtNoon, 1},
      {{2024, 1, 1, 0, 0, 0}, P::NotSet, 0, start, std::nullopt},
      {{2024, 1, 1, 0, 0, 0}, static_cast<P>(14), 0, start, std::nullopt},
  };
  for (const PartCase& c : kCases) {
    SCOPED_TRACE(c.value.Format() + " part " + std::to_string(static_cast<int>(c.subType)) + " week start " +
                 std::to_string(c.weekStartIndex));
    // No case expects -99, so a call that returns true without writing the part fails the
    // comparison below.
    int32_t part = -99;
    ASSERT_EQ(ComputeDatePart(c.subType, c.value, c.weekStartIndex, c.rangeStart, part), c.expected.has_value());
    if (c.expected) {
      EXPECT_EQ(part, *c.expected);
    }
  }
}

// Month and Day narrow to the actual values only when both ends share the year, or the year and
// month. Across a new year, November to February could hold any month, so the full 1 to 12 is
// expected.
TEST(DateParts, RangesFromTheBaseColumnsStatistics) {
  const double nov2023 = DateTimeToDayNumber(SDateTime(2023, 11, 20, 0, 0, 0));
  const double feb2024 = DateTimeToDayNumber(SDateTime(2024, 2, 10, 0, 0, 0));
  const double feb2024Later = DateTimeToDayNumber(SDateTime(2024, 2, 25, 6, 0, 0));
  // For DayOfRange the maximum is 15.25 days from 10 February 00:00 to 25 February 06:00, plus 1,
  // giving 16.25.
  const struct {
    P subType;
    double baseMin, baseMax;
    double min, max;
  } kCases[] = {
      {P::Year, nov2023, feb2024, 2023, 2024},          {P::Month, nov2023, feb2024, 1, 12},
      {P::Month, feb2024, feb2024Later, 2, 2},          {P::Day, nov2023, feb2024, 1, 31},
      {P::Day, feb2024, feb2024Later, 10, 25},          {P::Hour, feb2024, feb2024Later, 0, 24},
      {P::Min, feb2024, feb2024Later, 0, 59},           {P::Sec, feb2024, feb2024Later, 0, 59},
      {P::DayOfWeek, feb2024, feb2024Later, 1, 7},      {P::DayOfYear, feb2024, feb2024Later, 1, 366},
      {P::WeekOfYear, feb2024, feb2024Later, 1, 54},    {P::Quarter, feb2024, feb2024Later, 1, 4},
      {P::DayOfRange, feb2024, feb2024Later, 1, 16.25}, // the unrounded span
      {P::MonthOfRange, nov2023, feb2024, 1, 4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.subType));
    double min = -99;
    double max = -99;
    ASSERT_TRUE(DatePartRange(c.subType, c.baseMin, c.baseMax, min, max));
    EXPECT_EQ(min, c.min);
    EXPECT_EQ(max, c.max);
  }
  double min = -99;
  double max = -99;
  // A part that is not set has no range, and the output must keep what the caller put there.
  EXPECT_FALSE(DatePartRange(P::NotSet, nov2023, feb2024, min, max));
  EXPECT_EQ(min, -99);
}

// The case -0.5 tells the rounding apart from adding a half and taking the floor, which would give
// 2000-01-01 and not 1999-12-31. Values beyond the calendar, infinities included, stop at its
// first or last day, while NaN becomes day 0.
TEST(DateParts, DayNumbersRoundHalfAwayFromZeroAndStayWithinTheCalendar) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double dayNumber;
    SDate date;
  } kCases[] = {
      {0.49, {2000, 1, 1}},  {0.5, {2000, 1, 2}},     {-0.5, {1999, 12, 31}},
      {-0.49, {2000, 1, 1}}, {1e300, {9999, 12, 31}}, {inf, {9999, 12, 31}},
      {-inf, {1, 1, 1}},     {nan, {2000, 1, 1}},     {999999999, {9999, 12, 31}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.dayNumber);
    EXPECT_EQ(RoundDayNumberToDate(c.dayNumber), c.date);
  }
}

} // namespace
} // namespace zelkor
