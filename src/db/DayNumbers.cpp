/*
 * Converts date-times to day numbers and whole days back to dates, from one base date.
 */
#include "db/DayNumbers.h"

namespace zelkor {

namespace {

SDate BaseDate() { return SDate(2000, 1, 1); }

} // namespace

double DateTimeToDayNumber(const SDateTime& value) {
  const int32_t days = DaysBetween(BaseDate(), value.Date());
  // 1999-12-31 18:00 gives -1 + 64800 / 86400 = -0.25: the time counts forward before the base
  // too.
  return static_cast<double>(days) + (value.hour * 3600.0 + value.minute * 60.0 + value.second) / 86400.0;
}

SDate& DayNumberToDate(SDate& date, int32_t days) {
  date = AddDaysToDate(BaseDate(), days);
  return date;
}

} // namespace zelkor
