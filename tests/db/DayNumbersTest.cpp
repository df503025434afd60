/*
 * Checks the conversion between calendar dates and day numbers, where 1 January 2000 is day 0 and
 * the time of day is the fraction. Fixed examples pin the zero point, the sign and the leap years
 * first. A sweep then turns whole numbers into dates and back, so the two functions are tested
 * against each other.
 */
#include "db/DayNumbers.h"

#include <gtest/gtest.h>

namespace zelkor {
namespace {

TEST(DayNumbers, CountDaysFromTheFirstOfJanuary2000WithTheTimeAsFraction) {
  struct Case {
    SDateTime when;
    double dayNumber;
  };
  // Days before 2000 are negative while the time still counts forward: 1999-12-31 18:00 is -1 +
  // 0.75 = -0.25.
  const Case kCases[] = {
      {{2000, 1, 1, 0, 0, 0}, 0.0},      {{2000, 1, 2, 12, 0, 0}, 1.5},
      {{1999, 12, 31, 0, 0, 0}, -1.0},   {{1999, 12, 31, 18, 0, 0}, -0.25},
      {{2000, 3, 1, 0, 0, 0}, 60.0},     // 2000 is a leap year
      {{1900, 3, 1, 0, 0, 0}, -36465.0}, // 1900 is not
      {{2024, 2, 29, 6, 0, 0}, 8825.25}, {{2001, 1, 1, 0, 0, 1}, 366.0 + 1.0 / 86400.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.when.year) + "-" + std::to_string(c.when.month) + "-" + std::to_string(c.when.day));
    EXPECT_DOUBLE_EQ(DateTimeToDayNumber(c.when), c.dayNumber);
  }
}

TEST(DayNumbers, WholeDaysGoBackToTheirDate) {
  SDate date;
  // The function fills the date passed in and returns a reference to that same object.
  EXPECT_EQ(&DayNumberToDate(date, 366), &date);
  EXPECT_EQ(date.year, 2001);
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 1);
  DayNumberToDate(date, -36465);
  EXPECT_EQ(date.year, 1900);
  EXPECT_EQ(date.month, 3);
  EXPECT_EQ(date.day, 1);
  // Every 97th day over about four hundred years each way.
  for (int32_t days = -150000; days <= 150000; days += 97) {
    DayNumberToDate(date, days);
    const SDateTime midnight{date.year, date.month, date.day, 0, 0, 0};
    ASSERT_EQ(DateTimeToDayNumber(midnight), days) << days;
  }
}

} // namespace
} // namespace zelkor
