#include "db/DayNumbers.h"

namespace zelkor {

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and
// back; exact for every year, in whole 400-year eras.
constexpr int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

SDate CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const int64_t year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2);
  return SDate{static_cast<int16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day)};
}

constexpr int64_t kBaseDay = DaysFromCivil(2000, 1, 1);

} // namespace

double DateTimeToDayNumber(const SDateTime& value) {
  const int64_t days = DaysFromCivil(value.year, value.month, value.day) - kBaseDay;
  return static_cast<double>(days) + (value.hour * 3600.0 + value.minute * 60.0 + value.second) / 86400.0;
}

SDate& DayNumberToDate(SDate& date, int32_t days) {
  date = CivilFromDays(kBaseDay + days);
  return date;
}

} // namespace zelkor
