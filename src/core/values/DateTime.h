// Calendar values without time zones: a date, a time of day and a date-time
// as small records, the Gregorian arithmetic the system needs, the current
// local date and time, an instant's calendar in the local zone or in UTC,
// their text forms, the day and month name lists and the millisecond tick
// count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelkor {

struct SDate {
  int16_t year = 1;
  uint8_t month = 1; // 1-12
  uint8_t day = 1;   // 1-31

  SDate() = default;
  SDate(int16_t year, uint8_t month, uint8_t day) : year(year), month(month), day(day) {}

  void SetDefault() { *this = SDate(); }
  void Assign(const SDate& other) { *this = other; }
  // The day before, across month and year ends.
  SDate PreviousDay() const;

  bool operator==(const SDate&) const = default;
};

struct STime {
  uint8_t hour = 0; // 0-23
  uint8_t minute = 0;
  uint8_t second = 0;

  STime() = default;
  STime(uint8_t hour, uint8_t minute, uint8_t second) : hour(hour), minute(minute), second(second) {}

  // "hh:mm:ss"; with a format, the format with that text in place of its "%s".
  std::string Format(std::string_view format = {}) const;

  bool operator==(const STime&) const = default;
};

struct SDateTime {
  int16_t year = 1;
  uint8_t month = 1;
  uint8_t day = 1;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;

  SDateTime() = default;
  SDateTime(int16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second)
      : year(year), month(month), day(day), hour(hour), minute(minute), second(second) {}

  void Set(int16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second) {
    *this = SDateTime(year, month, day, hour, minute, second);
  }
  void Assign(const SDateTime& other) { *this = other; }

  SDate Date() const { return SDate(year, month, day); }
  STime Time() const { return STime(hour, minute, second); }

  // "d.m.yyyy hh:mm:ss" (the date without leading zeros); with a format, the
  // format with that text in place of its "%s".
  std::string Format(std::string_view format = {}) const;
  // "yyyymmddhhmmss": a sortable stamp for file names.
  std::string FormatStamp() const;

  bool operator==(const SDateTime&) const = default;
};

// Results of CompareDateTimes besides 0.
constexpr int DateTimeLess = -1;
constexpr int DateTimeGreater = 1;

// Days of the month in the given year; 0 for month 0.
int DaysInMonth(int year, int month);
// 1 for Monday to 7 for Sunday.
int DayOfWeek(int year, int month, int day);
// 1 January gives 0.
int DayOfYear(int year, int month, int day);

int CompareDates(const SDate& a, const SDate& b);
int CompareTimes(const STime& a, const STime& b);
// The dates decide first, the times only for equal dates.
int CompareDateTimes(const SDateTime& a, const SDateTime& b);

// Whole months from a to b; days are ignored.
int32_t MonthsBetween(const SDate& a, const SDate& b);
// Signed days from a to b, negative when b is earlier.
int32_t DaysBetween(const SDate& a, const SDate& b);
// Minutes from a to b; seconds are ignored.
int32_t MinutesBetween(const STime& a, const STime& b);

// n may be negative. Inputs are not checked: a month outside 1-12 is the
// caller's to avoid.
SDate AddDaysToDate(const SDate& date, int32_t days);
SDateTime AddSecondsToDateTime(const SDateTime& dateTime, int32_t seconds);

// "d.m.yyyy" without leading zeros.
std::string FormatDateDMY(const SDate& date);
// A field of a date or time as "%02d": 7 gives "07", 12 "12".
std::string TwoDigitText(int value);

// The local date and time now. When the platform cannot convert the time,
// the date is 0.0.0 and the time fields are 255.
SDate GetCurrentDate();
STime GetCurrentTimeOfDay();
SDateTime GetCurrentDateTime();

// Seconds since 1970-01-01 00:00 UTC now: the same for every process on the
// machine, whatever its time zone.
int64_t GetSecondsSinceEpoch();
// The calendar of an instant (seconds since the epoch) in the process's
// local zone (its TZ setting), and in UTC, which no zone setting nor change
// to summer or winter time shifts. When the platform cannot convert it, the
// date is 0.0.0 and the time fields are 255.
SDateTime LocalDateTimeOf(int64_t secondsSinceEpoch);
SDateTime UTCDateTimeOf(int64_t secondsSinceEpoch);

// Milliseconds of a monotonic clock kept in 32 bits: it wraps after about
// 49.7 days, so elapsed times are differences taken modulo 2^32.
uint32_t GetTickCount();

// The five process-wide name lists, each a list separated by "\n". The
// frame owns the one instance; the utility start-up sets the Czech defaults,
// the user-interface start-up replaces them by the string-table texts.
struct DateNames {
  std::string dayNames; // Monday first
  std::string monthNames;
  std::string monthNamesLower;
  std::string monthNamesGenitive;
  std::string monthAbbreviations;

  void SetDefaults();
};

} // namespace zelkor
