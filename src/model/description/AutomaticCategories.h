// The arithmetic of the automatic category methods, apart from the rows
// they write: the bounds of equal-width intervals over integers and over
// reals, the choice of the most frequent values, the walk that cuts values
// into groups of about equal frequency, and the built-in names the methods
// give in each language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

// Bounds and bracket IDs (1 includes the border value, 2 leaves it out)
// of one interval to be made.
template <typename Number>
struct PlannedInterval {
  Number from{};
  Number to{};
  int32_t leftBracketID = 1;
  int32_t rightBracketID = 1;
};

// Equal-width intervals over integers from `low` to `high`. The step is
// the length truncated toward zero, or, for a length below 1, the smallest
// step that lets `count` steps reach `high`. Intervals are given one at a
// time, since a narrow step over a wide range makes more of them than any
// attribute may hold.
class EquidistantIntegers {
public:
  // The length and count must not be negative (callers refuse them).
  EquidistantIntegers(int32_t low, int32_t high, double length, int32_t count, bool closeLeft);
  int64_t GetStep() const { return m_step; }
  int64_t GetCount() const { return m_count; }
  PlannedInterval<int32_t> At(int64_t k) const;

private:
  int64_t m_low;
  int64_t m_step = 0;
  int64_t m_count = 0;
  bool m_closeLeft;
};

// Equal-width intervals over reals from `low` to `high`; the widths are
// computed partly in single precision. With a length of 0 and a count the
// width is that which lets `count` steps reach `high`.
class EquidistantReals {
public:
  EquidistantReals(double low, double high, double length, int32_t count, bool closeLeft);
  // The width used, as the activity row reports it.
  double GetLength() const { return m_length; }
  int64_t GetCount() const { return m_count; }
  PlannedInterval<double> At(int64_t k) const;

private:
  double m_low;
  double m_high;
  double m_length;
  int64_t m_count = 0;
  bool m_closeLeft;
};

// One candidate of the enumeration method: its row count, and whether it
// may be chosen at all (not NULL, not in the X-category).
struct ValueCount {
  uint32_t count = 0;
  bool eligible = true;
};
// The positions of at most `countMax` eligible values whose counts lie
// within the bounds (0: no bound), most frequent first; among equal counts
// the later value stands first and is the one kept at the cut.
std::vector<size_t> SelectMostFrequent(const std::vector<ValueCount>& values, int32_t countMax, uint32_t frequencyMin,
                                       uint32_t frequencyMax);

// One group of the equifrequency walk: the kept values [first, end).
struct FrequencyGroup {
  size_t first = 0;
  size_t end = 0;
};
// Cuts the kept values (their counts, in value order) into at most
// `categoryCount` (at least 1) groups of about equal frequency; every
// group holds at least one value, the last takes all that remain.
std::vector<FrequencyGroup> SplitEquifrequent(const std::vector<uint32_t>& counts, int32_t categoryCount);

// The k-th piece of a '|'-separated text; empty for a negative k or one
// beyond the last separator.
std::string_view NamePiece(std::string_view names, int64_t k);
// Built-in names, chosen by the language (taken modulo 3: 0 English,
// 1 Czech, 2 Czech without diacritics); UTF-8.
std::string_view OthersCategoryName(int32_t languageType);
std::string_view MonthNames(int32_t languageType);
std::string_view WeekdayNames(int32_t languageType);
// The names for 2 to 7 groups of about equal frequency; empty otherwise.
std::string_view EquifrequencyNames(int32_t languageType, int32_t categoryCount);
// Where the weekday `dayOfWeek` (1 is the first day the column counts)
// stands in the weekday names when the week starts at `weekStartIndex`
// (0 Monday).
int32_t WeekdayNameIndex(int32_t weekStartIndex, int32_t dayOfWeek);

} // namespace zelkor
