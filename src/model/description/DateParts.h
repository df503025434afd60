// The parts of a date and time that date-part columns hold (year, month, day
// of week, day within the column's range ...), and the ranges their
// statistics give, computed from the base column's values without the
// database.
#pragma once

#include <cstdint>

#include "core/values/DateTime.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

// The day number's date, the day number rounded half away from zero to a
// whole day first. Day numbers beyond the years 1 to 9999 (a NaN gives day 0)
// are held at those years' ends, so no value makes the date arithmetic
// misbehave.
SDate RoundDayNumberToDate(double dayNumber);

// The value of the part `subType` of `value`. weekStartIndex is the
// metabase's first day of the week (0 Monday .. 6 Sunday); rangeStart is the
// base column's minimum date, used by DayOfRange and MonthOfRange. False for
// NotSet and any code outside Year..MonthOfRange: the value is then NULL.
[[nodiscard]] bool ComputeDatePart(DatePartSubType subType, const SDateTime& value, int32_t weekStartIndex,
                                   const SDate& rangeStart, int32_t& part);

// The ValueMin and ValueMax that a date part's statistics take from its base
// column's ValueMin and ValueMax (day numbers). False for NotSet and unknown
// codes, which keep their statistics.
[[nodiscard]] bool DatePartRange(DatePartSubType subType, double baseMin, double baseMax, double& partMin,
                                 double& partMax);

} // namespace zelkor
