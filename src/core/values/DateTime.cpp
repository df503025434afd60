/*
 * Does calendar arithmetic on dates and times, compares them, prints them and reads the clock. Day
 * arithmetic walks month by month with StepMonthBack or StepMonthForward and DaysInMonth; second
 * arithmetic carries or borrows up to whole days, which go to AddDaysToDate. Clock readings pass
 * through LocalDateTimeOf or UTCDateTimeOf to DateTimeOfCalendar, which also makes the marker for
 * a failed conversion. Comparisons go field by field from the largest unit down.
 */
#include "core/values/DateTime.h"

#include <cstdio>
#include <ctime>

namespace zelkor {
namespace {

constexpr int kDaysPerMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int64_t kSecondsPerDay = 86400;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The given format with the text in place of its first "%s"; "%%" stands for
// a percent sign, every other character is copied.
std::string PutIntoFormat(std::string_view format, std::string_view text) {
  if (format.empty())
    return std::string(text);
  std::string result;
  bool textPlaced = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      char next = format[i + 1];
      if (next == '%') {
        result += '%';
        ++i;
        continue;
      }
      if (next == 's') {
        // Only the first "%s" takes the text; later ones are left out of the result.
        if (!textPlaced)
          result += text;
        textPlaced = true;
        ++i;
        continue;
      }
    }
    result += format[i];
  }
  return result;
}

void StepMonthBack(int& year, int& month) {
  if (--month < 1) {
    month = 12;
    --year;
  }
}

void StepMonthForward(int& year, int& month) {
  if (++month > 12) {
    month = 1;
    ++year;
  }
}

// The broken-down time's fields; the marker of a failed conversion when it
// did not convert.
SDateTime DateTimeOfCalendar(const std::tm* converted, const std::tm& fields) {
  if (converted == nullptr)
    return SDateTime(0, 0, 0, 255, 255, 255);
  return SDateTime(static_cast<int16_t>(fields.tm_year + 1900), static_cast<uint8_t>(fields.tm_mon + 1),
                   static_cast<uint8_t>(fields.tm_mday), static_cast<uint8_t>(fields.tm_hour),
                   static_cast<uint8_t>(fields.tm_min), static_cast<uint8_t>(fields.tm_sec));
}

} // namespace

SDate SDate::PreviousDay() const {
  if (day > 1)
    return SDate(year, month, static_cast<uint8_t>(day - 1));
  int y = year;
  int m = month;
  StepMonthBack(y, m);
  return SDate(static_cast<int16_t>(y), static_cast<uint8_t>(m), static_cast<uint8_t>(DaysInMonth(y, m)));
}

std::string STime::Format(std::string_view format) const {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
  return PutIntoFormat(format, text);
}

std::string SDateTime::Format(std::string_view format) const {
  char text[48];
  std::snprintf(text, sizeof text, "%d.%d.%d %02d:%02d:%02d", day, month, year, hour, minute, second);
  return PutIntoFormat(format, text);
}

std::string SDateTime::FormatStamp() const {
  char text[48];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute, second);
  return text;
}

int DaysInMonth(int year, int month) {
  if (month < 0 || month > 12)
    return 0;
  if (month == 2 && IsLeapYear(year))
    return 29;
  return kDaysPerMonth[month];
}

int DayOfWeek(int year, int month, int day) {
  int m = month;
  int y = year;
  // The formula counts March as month 1, so January and February become months 11 and 12 of the
  // year before, and the leap day falls at the year's end.
  if (m < 3) {
    m += 10;
    --y;
  } else {
    m -= 2;
  }
  int c = y / 100;
  int r = y % 100;
  // 1.1.2024 has m 11, c 20 and r 23: 1 + 28 + 5 + 5 + 23 - 40 is 22, and 22 % 7 is 1, Monday.
  int w = (day + (26 * m - 2) / 10 + r / 4 + c / 4 + r - 2 * c) % 7;
  // Sunday leaves 0, and the remainder is negative when -2 * c pulls the sum below 0; adding 7
  // brings both into 1-7.
  if (w < 1)
    w += 7;
  return w;
}

int DayOfYear(int year, int month, int day) {
  int days = day - 1;
  for (int m = 1; m < month; ++m)
    days += DaysInMonth(year, m);
  return days;
}

namespace {
int CompareFields(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
} // namespace

int CompareDates(const SDate& a, const SDate& b) {
  if (int c = CompareFields(a.year, b.year))
    return c;
  if (int c = CompareFields(a.month, b.month))
    return c;
  return CompareFields(a.day, b.day);
}

int CompareTimes(const STime& a, const STime& b) {
  if (int c = CompareFields(a.hour, b.hour))
    return c;
  if (int c = CompareFields(a.minute, b.minute))
    return c;
  return CompareFields(a.second, b.second);
}

int CompareDateTimes(const SDateTime& a, const SDateTime& b) {
  if (int c = CompareDates(a.Date(), b.Date()))
    return c;
  return CompareTimes(a.Time(), b.Time());
}

int32_t MonthsBetween(const SDate& a, const SDate& b) { return (b.year - a.year) * 12 + b.month - a.month; }

int32_t DaysBetween(const SDate& a, const SDate& b) {
  if (CompareDates(b, a) < 0)
    return -DaysBetween(b, a);
  // The day difference may start negative; adding the lengths of the months from a's up to, but
  // not including, b's corrects it. 30.1.2024 to 1.3.2024: -29 + 31 + 29 is 31.
  int32_t days = b.day - a.day;
  int y = a.year;
  int m = a.month;
  while (y < b.year || (y == b.year && m < b.month)) {
    days += DaysInMonth(y, m);
    StepMonthForward(y, m);
  }
  return days;
}

int32_t MinutesBetween(const STime& a, const STime& b) { return (b.hour - a.hour) * 60 + b.minute - a.minute; }

SDate AddDaysToDate(const SDate& date, int32_t days) {
  int y = date.year;
  int m = date.month;
  int64_t d = int64_t{date.day} + days;
  if (d <= 0) {
    // Day 0 is the last day of the month before, so the step comes first and the length added is
    // that of the month entered.
    while (d <= 0) {
      StepMonthBack(y, m);
      d += DaysInMonth(y, m);
    }
  } else {
    // Here the length of the month being left is taken off before the step: 31.1.2024 plus 30 days
    // runs 61, 30, 1 and ends on 1.3.2024.
    while (d > DaysInMonth(y, m)) {
      d -= DaysInMonth(y, m);
      StepMonthForward(y, m);
    }
  }
  return SDate(static_cast<int16_t>(y), static_cast<uint8_t>(m), static_cast<uint8_t>(d));
}

SDateTime AddSecondsToDateTime(const SDateTime& dateTime, int32_t seconds) {
  SDateTime result = dateTime;
  if (seconds >= 0) {
    // Each unit carries into the next: 23:59:50 plus 15 seconds gives second 65, minute 60 and
    // hour 24, which is 00:00:05 one day later.
    int64_t second = int64_t{dateTime.second} + seconds;
    int64_t minute = dateTime.minute + second / 60;
    int64_t hour = dateTime.hour + minute / 60;
    SDate date = AddDaysToDate(dateTime.Date(), static_cast<int32_t>(hour / 24));
    result = SDateTime(date.year, date.month, date.day, static_cast<uint8_t>(hour % 24),
                       static_cast<uint8_t>(minute % 60), static_cast<uint8_t>(second % 60));
    return result;
  }
  // Widened before the sign changes, because the smallest int32_t has no positive counterpart in
  // 32 bits.
  int64_t back = -int64_t{seconds};
  // Whole days go first; the rest is under a day, so each field below borrows at most once.
  SDate date = AddDaysToDate(dateTime.Date(), static_cast<int32_t>(-(back / kSecondsPerDay)));
  int64_t rest = back % kSecondsPerDay;
  int second = dateTime.second - static_cast<int>(rest % 60);
  int minute = dateTime.minute - static_cast<int>(rest / 60 % 60);
  int hour = dateTime.hour - static_cast<int>(rest / 3600);
  // Borrowing runs from the seconds up, as each step may push the next field below 0: 00:00:05
  // less 10 seconds ends at 23:59:55 of the previous day.
  if (second < 0) {
    second += 60;
    --minute;
  }
  if (minute < 0) {
    minute += 60;
    --hour;
  }
  if (hour < 0) {
    hour += 24;
    date = date.PreviousDay();
  }
  return SDateTime(date.year, date.month, date.day, static_cast<uint8_t>(hour), static_cast<uint8_t>(minute),
                   static_cast<uint8_t>(second));
}

std::string FormatDateDMY(const SDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d.%d", date.day, date.month, date.year);
  return text;
}

std::string TwoDigitText(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

SDateTime GetCurrentDateTime() {
  const std::time_t now = std::time(nullptr);
  // -1 means failure here, but LocalDateTimeOf would read it as the second before the epoch.
  if (now == static_cast<std::time_t>(-1))
    return DateTimeOfCalendar(nullptr, {});
  return LocalDateTimeOf(now);
}

int64_t GetSecondsSinceEpoch() { return static_cast<int64_t>(std::time(nullptr)); }

SDateTime LocalDateTimeOf(int64_t secondsSinceEpoch) {
  const auto instant = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm fields{};
  return DateTimeOfCalendar(::localtime_r(&instant, &fields), fields);
}

SDateTime UTCDateTimeOf(int64_t secondsSinceEpoch) {
  const auto instant = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm fields{};
  return DateTimeOfCalendar(::gmtime_r(&instant, &fields), fields);
}

// Separate calls of this and GetCurrentTimeOfDay can fall on either side of midnight; a date and
// time that belong together need one GetCurrentDateTime.
SDate GetCurrentDate() { return GetCurrentDateTime().Date(); }

STime GetCurrentTimeOfDay() { return GetCurrentDateTime().Time(); }

uint32_t GetTickCount() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  // Dropping the high bits makes the wrap: from 4294967290 to 10 is 16 ms in uint32_t arithmetic.
  return static_cast<uint32_t>(ms);
}

void DateNames::SetDefaults() {
  // An entry's place in its list is its number, with Monday first as in DayOfWeek and months from
  // January. No "\n" follows the last entry, since it would add an empty one.
  dayNames = "Pondělí\nÚterý\nStředa\nČtvrtek\nPátek\nSobota\nNeděle";
  monthNames = "Leden\nÚnor\nBřezen\nDuben\nKvěten\nČerven\nČervenec\nSrpen\nZáří\nŘíjen\nListopad\nProsinec";
  monthNamesLower = "leden\núnor\nbřezen\nduben\nkvěten\nčerven\nčervenec\nsrpen\nzáří\nříjen\nlistopad\nprosinec";
  monthNamesGenitive = "ledna\núnora\nbřezna\ndubna\nkvětna\nčervna\nčervence\nsrpna\nzáří\nříjna\nlistopadu\nprosince";
  monthAbbreviations = "Jan\nFeb\nMar\nApr\nMai\nJun\nJul\nAug\nSep\nOct\nNov\nDec";
}

} // namespace zelkor
