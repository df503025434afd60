// The day number in which date-time values are stored: days from 1 January
// 2000 (negative before it) plus the time of day as a fraction of a day.
#pragma once

#include <cstdint>

#include "core/values/DateTime.h"

namespace zelkor {

// Signed days of the Gregorian calendar from 2000-01-01 to the date, plus
// (hour * 3600 + minute * 60 + second) / 86400.
double DateTimeToDayNumber(const SDateTime& value);

// Sets the date to 2000-01-01 plus the given whole days and returns it.
SDate& DayNumberToDate(SDate& date, int32_t days);

} // namespace zelkor
