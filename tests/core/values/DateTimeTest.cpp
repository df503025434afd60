/*
 * Checks the calendar arithmetic, the comparisons and the text forms of SDate, STime and
 * SDateTime, and the defaults that InitUtilities sets up. The tables centre on leap years and on
 * steps across the end of a day, month or year. Dates are also formatted for the trace messages,
 * so a failing row names its date.
 */
#include "core/values/DateTime.h"

#include <gtest/gtest.h>

#include "core/files/AppLog.h"
#include "core/process/SharedConstants.h"
#include "core/process/UtilityStartup.h"

namespace zelkor {
namespace {

TEST(DateTimeTest, CalendarFunctions) {
  struct Case {
    int year, month, day;
    // Weekdays run from 1 for Monday to 7 for Sunday. The day of the year starts at 0, so 31
    // December is 364, or 365 in a leap year.
    int daysInMonth, dayOfWeek, dayOfYear;
  };
  const Case cases[] = {
      {2000, 2, 1, 29, 2, 31},                                                      // divisible by 400: leap
      {1900, 2, 1, 28, 4, 31},                                                      // divisible by 100 only: not leap
      {2024, 2, 29, 29, 4, 59},   {2023, 2, 28, 28, 2, 58}, {2024, 1, 1, 31, 1, 0}, // Monday
      {2023, 12, 31, 31, 7, 364},                                                   // Sunday
      {2024, 3, 1, 31, 5, 60},    {2023, 3, 1, 31, 3, 59},  {2024, 12, 31, 31, 2, 365},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        FormatDateDMY(SDate(static_cast<int16_t>(c.year), static_cast<uint8_t>(c.month), static_cast<uint8_t>(c.day))));
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.daysInMonth);
    EXPECT_EQ(DayOfWeek(c.year, c.month, c.day), c.dayOfWeek);
    EXPECT_EQ(DayOfYear(c.year, c.month, c.day), c.dayOfYear);
  }
  // There is no month 0, and the result is 0 days.
  EXPECT_EQ(DaysInMonth(2024, 0), 0);
}

// Months are counted from year and month alone, without the day: 31 January to 1 March is 30 days
// but 2 months. Both results turn negative when the dates are swapped.
TEST(DateTimeTest, DaysAndMonthsBetween) {
  struct Case {
    SDate a, b;
    int32_t days, months;
  };
  const Case cases[] = {
      {{2024, 1, 31}, {2024, 3, 1}, 30, 2},  {{2024, 3, 1}, {2024, 1, 31}, -30, -2},
      {{2023, 11, 30}, {2024, 1, 1}, 32, 2}, {{2023, 1, 1}, {2024, 1, 1}, 365, 12},
      {{2024, 1, 1}, {2025, 1, 1}, 366, 12}, {{2000, 1, 1}, {2000, 1, 1}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatDateDMY(c.a) + " -> " + FormatDateDMY(c.b));
    EXPECT_EQ(DaysBetween(c.a, c.b), c.days);
    EXPECT_EQ(MonthsBetween(c.a, c.b), c.months);
  }
}

TEST(DateTimeTest, AddDaysCrossesMonthsAndYears) {
  struct Case {
    SDate date;
    int32_t days;
    SDate expected;
  };
  // The long steps test the leap-year count. The year 2000 has 366 days, so 366 + 364 ends on the
  // last day of 2001. The hundred years from 1900 hold 24 leap days, as 1900 has none, which makes
  // 36500 + 24 = 36524.
  const Case cases[] = {
      {{2024, 1, 31}, 29, {2024, 2, 29}},   {{2024, 3, 1}, -1, {2024, 2, 29}},
      {{2023, 12, 31}, 1, {2024, 1, 1}},    {{2024, 1, 1}, -1, {2023, 12, 31}},
      {{2024, 1, 15}, 0, {2024, 1, 15}},    {{2000, 1, 1}, 366 + 364, {2001, 12, 31}},
      {{2000, 1, 1}, -36524, {1900, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatDateDMY(c.date) + " + " + std::to_string(c.days));
    EXPECT_EQ(AddDaysToDate(c.date, c.days), c.expected);
    // DaysBetween has to give back the number of days that was added.
    EXPECT_EQ(DaysBetween(c.date, c.expected), c.days);
  }
  EXPECT_EQ(SDate(2024, 3, 1).PreviousDay(), SDate(2024, 2, 29));
  EXPECT_EQ(SDate(2024, 1, 1).PreviousDay(), SDate(2023, 12, 31));
  EXPECT_EQ(SDate(2024, 1, 2).PreviousDay(), SDate(2024, 1, 1));
}

TEST(DateTimeTest, AddSecondsCarriesIntoTheDate) {
  struct Case {
    SDateTime start;
    int32_t seconds;
    SDateTime expected;
  };
  // A step may cover more than one day: -90000 seconds is one day and one hour back, so midnight
  // on 1 January becomes 23:00 on 30 December.
  const Case cases[] = {
      {{2023, 12, 31, 23, 59, 59}, 1, {2024, 1, 1, 0, 0, 0}},
      {{2024, 1, 1, 0, 0, 0}, -1, {2023, 12, 31, 23, 59, 59}},
      {{2024, 1, 1, 0, 0, 0}, -90000, {2023, 12, 30, 23, 0, 0}},
      {{2024, 2, 28, 12, 30, 30}, 86400 + 3600 + 61, {2024, 2, 29, 13, 31, 31}},
      {{2024, 3, 1, 0, 0, 5}, -15, {2024, 2, 29, 23, 59, 50}},
      {{2024, 3, 1, 10, 0, 0}, 0, {2024, 3, 1, 10, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start.Format() + " + " + std::to_string(c.seconds));
    EXPECT_EQ(AddSecondsToDateTime(c.start, c.seconds).Format(), c.expected.Format());
  }
}

TEST(DateTimeTest, Comparisons) {
  EXPECT_EQ(CompareDates({2024, 1, 2}, {2024, 1, 1}), 1);
  EXPECT_EQ(CompareDates({2023, 12, 31}, {2024, 1, 1}), -1);
  EXPECT_EQ(CompareDates({2024, 5, 5}, {2024, 5, 5}), 0);
  EXPECT_EQ(CompareTimes({10, 0, 0}, {9, 59, 59}), 1);
  EXPECT_EQ(CompareTimes({9, 0, 1}, {9, 0, 2}), -1);
  // The date decides before the time.
  EXPECT_EQ(CompareDateTimes({2024, 1, 1, 23, 0, 0}, {2024, 1, 2, 0, 0, 0}), DateTimeLess);
  EXPECT_EQ(CompareDateTimes({2024, 1, 2, 0, 0, 1}, {2024, 1, 2, 0, 0, 0}), DateTimeGreater);
  EXPECT_EQ(CompareDateTimes({2024, 1, 2, 0, 0, 0}, {2024, 1, 2, 0, 0, 0}), 0);
  // Seconds are left out: a little over 89 minutes pass from 10:30:59 to 12:00:00, but counting
  // from 10:30 gives 90.
  EXPECT_EQ(MinutesBetween({10, 30, 59}, {12, 0, 0}), 90);
}

TEST(DateTimeTest, TextForms) {
  SDateTime stamp(2024, 3, 5, 14, 2, 3);
  EXPECT_EQ(stamp.Format(), "5.3.2024 14:02:03");
  EXPECT_EQ(stamp.FormatStamp(), "20240305140203");
  // The whole date and time replaces %s, and %% stands for a single percent sign.
  EXPECT_EQ(stamp.Format("Date: %s (%%)"), "Date: 5.3.2024 14:02:03 (%)");
  EXPECT_EQ(FormatDateDMY(stamp.Date()), "5.3.2024");
  EXPECT_EQ(stamp.Time().Format(), "14:02:03");
  EXPECT_EQ(STime(7, 5, 0).Format("at %s"), "at 07:05:00");
  EXPECT_EQ(SDateTime().Format(), "1.1.1 00:00:00");
  // The stamp pads every part, the year to four digits, so it keeps its 14 characters even for the
  // year 987. Format leaves the day, month and year unpadded.
  EXPECT_EQ(SDateTime(987, 1, 2, 3, 4, 5).FormatStamp(), "09870102030405");
}

TEST(DateTimeTest, UtilityStartupSetsCzechDefaults) {
  SharedConstants constants;
  DateNames names;
  // Fills both objects and also sets the program name in the process-wide log settings, which is
  // checked below.
  InitUtilities(constants, names);
  EXPECT_EQ(constants.YesNoText(true), "Ano");
  EXPECT_EQ(AppLog::Process().Settings().programFileName, "core_tests");
  // The names are held in one text with line breaks between them, so the first ends at the first
  // break and the last begins after the final one.
  EXPECT_EQ(names.dayNames.substr(0, names.dayNames.find('\n')), "Pondělí");
  EXPECT_EQ(names.monthNamesGenitive.substr(names.monthNamesGenitive.rfind('\n') + 1), "prosince");
  // With three letters and one separator for each month, the fifth entry begins at 4 * 4 = 16.
  EXPECT_EQ(names.monthAbbreviations.substr(16, 3), "Mai");
}

} // namespace
} // namespace zelkor
