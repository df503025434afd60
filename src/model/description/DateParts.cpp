/*
 * Works out one part of a date and time, and the smallest and largest value that part can take for
 * a base column. ComputeDatePart starts from a single value, DatePartRange from the base column's
 * minimum and maximum day numbers. Both return false for a code they do not know and then leave
 * their outputs untouched. A sub-type added to one usually needs a matching case in the other, or
 * values and statistics disagree.
 */
#include "model/description/DateParts.h"

#include <algorithm>
#include <cmath>

#include "core/values/Numbers.h"
#include "db/DayNumbers.h"

namespace zelkor {

namespace {

// The remainder in C++ keeps the sign of n, so m is added before the second remainder: -1 with m =
// 7 gives -1, then 6.
int32_t PositiveModulo(int64_t n, int32_t m) { return static_cast<int32_t>(((n % m) + m) % m); }

// Day of the week counted from the metabase's first day: 1 .. 7.
int32_t WeekDayFromStart(int year, int month, int day, int32_t weekStartIndex) {
  // A DayOfWeek result of 1 gives (1 - 0 + 6) mod 7 + 1 = 1 for weekStartIndex 0, and (1 - 6 + 6)
  // mod 7 + 1 = 2 for weekStartIndex 6.
  return PositiveModulo(int64_t{DayOfWeek(year, month, day)} - weekStartIndex + 6, 7) + 1;
}

struct FixedRange {
  DatePartSubType subType;
  double min;
  double max;
};

// Parts whose range does not depend on the data. Hours run to 24, as stored
// ranges always have.
constexpr FixedRange kFixedRanges[] = {
    {DatePartSubType::Hour, 0, 24},     {DatePartSubType::Min, 0, 59},        {DatePartSubType::Sec, 0, 59},
    {DatePartSubType::DayOfWeek, 1, 7}, {DatePartSubType::DayOfYear, 1, 366}, {DatePartSubType::WeekOfYear, 1, 54},
    {DatePartSubType::Quarter, 1, 4},
};

} // namespace

SDate RoundDayNumberToDate(double dayNumber) {
  // Day numbers count from 1 January 2000, so the first limit is negative. Both limits are
  // computed once, on the first call.
  static const int32_t kFirstDay = DaysBetween(SDate(2000, 1, 1), SDate(1, 1, 1));
  static const int32_t kLastDay = DaysBetween(SDate(2000, 1, 1), SDate(9999, 12, 31));
  SDate date;
  return DayNumberToDate(date, std::clamp(RoundToInt(dayNumber), kFirstDay, kLastDay));
}

bool ComputeDatePart(DatePartSubType subType, const SDateTime& value, int32_t weekStartIndex, const SDate& rangeStart,
                     int32_t& part) {
  const int year = value.year;
  const int month = value.month;
  const int day = value.day;
  switch (subType) {
    case DatePartSubType::Year: part = year; return true;
    case DatePartSubType::Month: part = month; return true;
    case DatePartSubType::Day: part = day; return true;
    case DatePartSubType::Hour: part = value.hour; return true;
    case DatePartSubType::Min: part = value.minute; return true;
    case DatePartSubType::Sec: part = value.second; return true;
    case DatePartSubType::DayOfWeek: part = WeekDayFromStart(year, month, day, weekStartIndex); return true;
    // DayOfYear counts from 0, while the part counts from 1.
    case DatePartSubType::DayOfYear: part = DayOfYear(year, month, day) + 1; return true;
    case DatePartSubType::WeekOfYear:
      // The days of the first week that fall before 1 January are added, so weeks change on the
      // metabase's first day. If 1 January is the third weekday, day index 4 gives (2 + 4) / 7 + 1
      // = 1 and index 5 gives week 2. The largest result is (6 + 365) / 7 + 1 = 54, the end of the
      // fixed range.
      part = (WeekDayFromStart(year, 1, 1, weekStartIndex) - 1 + DayOfYear(year, month, day)) / 7 + 1;
      return true;
    // Integer division: month 3 gives 5 / 3 = 1, month 4 gives 6 / 3 = 2.
    case DatePartSubType::Quarter: part = (month + 2) / 3; return true;
    // The range's first day is 1; a date before rangeStart gives 0 or less.
    case DatePartSubType::DayOfRange: part = DaysBetween(rangeStart, value.Date()) + 1; return true;
    case DatePartSubType::MonthOfRange: part = MonthsBetween(rangeStart, value.Date()) + 1; return true;
    default: return false;
  }
}

bool DatePartRange(DatePartSubType subType, double baseMin, double baseMax, double& partMin, double& partMax) {
  for (const FixedRange& range : kFixedRanges) {
    if (range.subType == subType) {
      partMin = range.min;
      partMax = range.max;
      return true;
    }
  }
  const SDate first = RoundDayNumberToDate(baseMin);
  const SDate last = RoundDayNumberToDate(baseMax);
  const bool oneYear = first.year == last.year;
  switch (subType) {
    case DatePartSubType::Year:
      partMin = first.year;
      partMax = last.year;
      return true;
    case DatePartSubType::Month:
      // The months narrow only within one year: November to February of the next year holds months
      // 11, 12, 1 and 2, so the full 1 to 12 is given.
      partMin = oneYear ? first.month : 1;
      partMax = oneYear ? last.month : 12;
      return true;
    case DatePartSubType::Day: {
      // The same month number in two different years is not one month, hence the test of the year
      // too.
      const bool oneMonth = oneYear && first.month == last.month;
      partMin = oneMonth ? first.day : 1;
      partMax = oneMonth ? last.day : 31;
      return true;
    }
    case DatePartSubType::DayOfRange:
      // From the unrounded day numbers, as the range has always been given.
      partMin = 1;
      partMax = baseMax - baseMin + 1;
      return true;
    case DatePartSubType::MonthOfRange:
      partMin = 1;
      // The same formula as in ComputeDatePart, so the maximum is the part of the last date.
      partMax = MonthsBetween(first, last) + 1;
      return true;
    default: return false;
  }
}

} // namespace zelkor
