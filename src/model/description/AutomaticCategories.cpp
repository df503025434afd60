/*
 * Computes interval bounds, picks frequent values, cuts value counts into groups and looks up
 * built-in names, all from its arguments alone. The two interval classes fix their step and count
 * in the constructor and work out single intervals in At, which expects k from 0 to GetCount() -
 * 1. The name functions return views into constant tables, so nothing has to be freed.
 */
#include "model/description/AutomaticCategories.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/values/Numbers.h"

namespace zelkor {

namespace {

// The remainder keeps the sign in C++: -1 % 3 is -1 and becomes 2 here, so the result is a valid
// index into the name tables.
int32_t Language(int32_t languageType) {
  const int32_t language = languageType % 3;
  return language < 0 ? language + 3 : language;
}

using LanguageNames = std::array<std::string_view, 3>;

constexpr LanguageNames kOthers{"Others", "Ostatní", "Ostatni"};
constexpr LanguageNames kMonths{
    "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec",
    "leden|únor|březen|duben|květen|červen|červenec|srpen|září|říjen|listopad|prosinec",
    "leden|unor|brezen|duben|kveten|cerven|cervenec|srpen|zari|rijen|listopad|prosinec",
};
constexpr LanguageNames kWeekdays{"Mon|Tue|Wed|Thu|Fri|Sat|Sun", "Po|Út|St|Čt|Pá|So|Ne", "Po|Ut|St|Ct|Pa|So|Ne"};
// For 2, 3, ... 7 groups.
constexpr std::array<LanguageNames, 6> kEquifrequency{{
    {"lower|higher", "nižší|vyšší", "nizsi|vyssi"},
    {"low|avg|high", "nižší|průměr|vyšší", "nizsi|prumer|vyssi"},
    {"very low|lower|higher|very high", "nejnižší|podprůměr|nadprůměr|nejvyšší",
     "nejnizsi|podprumer|nadprumer|nejvyssi"},
    {"very low|lower|avg|higher|very high", "nejnižší|nižší|průměr|vyšší|nejvyšší",
     "nejnizsi|nizsi|prumer|vyssi|nejvyssi"},
    {"extra low|very low|lower|higher|very high|extra high", "nejnižší|nižší|podprůměr|nadprůměr|vyšší|nejvyšší",
     "nejnizsi|nizsi|podprumer|nadprumer|vyssi|nejvyssi"},
    {"extra low|very low|lower|avg|higher|very high|extra high",
     "nejnižší|nižší|podprůměr|průměr|nadprůměr|vyšší|nejvyšší", "nejnizsi|nizsi|podprumer|prumer|nadprumer|vyssi|nejvyssi"},
}};

constexpr int32_t kSharp = 1;
constexpr int32_t kRound = 2;

double Single(double x) { return static_cast<double>(static_cast<float>(x)); }

} // namespace

EquidistantIntegers::EquidistantIntegers(int32_t low, int32_t high, double length, int32_t count, bool closeLeft)
    : m_low(low), m_closeLeft(closeLeft) {
  const int64_t span = int64_t{high} - low;
  m_step = static_cast<int64_t>(std::trunc(length));
  // With low 0, high 10 and count 3, span / count gives 3, but 3 * 3 = 9 falls short of 10. The
  // step grows to 4, and the rounded-up division below then counts 3 intervals.
  if (m_step == 0 && count != 0) {
    m_step = span / count;
    while (m_step >= 0 && m_low + count * m_step < high)
      ++m_step;
  }
  // The count stays 0 without a usable step or when high does not exceed low.
  if (m_step <= 0 || span <= 0)
    return;
  m_count = span / m_step + (span % m_step != 0 ? 1 : 0);
}

PlannedInterval<int32_t> EquidistantIntegers::At(int64_t k) const {
  const int64_t lower = m_low + k * m_step;
  const int64_t upper = lower + m_step;
  const bool notLast = k < m_count - 1;
  // With closeLeft, low 0 and step 4, the intervals run 0 to 3, then 4 to 7: the shared bound goes
  // to the later one. The last interval keeps its full upper bound.
  const int64_t end = m_closeLeft && upper - 1 >= lower && notLast ? 1 : 0;
  PlannedInterval<int32_t> interval;
  interval.from = static_cast<int32_t>(lower);
  // The last upper bound may pass the largest integer: it is kept there.
  interval.to = static_cast<int32_t>(std::min<int64_t>(upper - end, INT32_MAX));
  // Without closeLeft a lower bound is left out because the interval before includes it; the first
  // has none before it and so includes low.
  interval.leftBracketID = m_closeLeft || k == 0 ? kSharp : kRound;
  interval.rightBracketID = end == 0 && m_closeLeft && notLast ? kRound : kSharp;
  return interval;
}

EquidistantReals::EquidistantReals(double low, double high, double length, int32_t count, bool closeLeft)
    : m_low(low), m_high(high), m_length(length), m_closeLeft(closeLeft) {
  const double singleLow = Single(low);
  const double singleHigh = Single(high);
  double reach = singleHigh;
  // The derived width is checked in single precision and grows by 0.001 until `count` steps reach
  // high. Equal bounds would give a width of 0, so 1.0 is used instead.
  if (DoublesEqual(m_length, 0) && count != 0) {
    m_length = (singleHigh - singleLow) / count;
    if (IsNearlyZero(m_length))
      m_length = 1.0;
    reach = Single(count * m_length + singleLow);
    while (CompareDoubles(reach, singleHigh) < 0) {
      m_length += 0.001;
      reach = Single(m_length * count + singleLow);
    }
  }
  if (DoublesEqual(m_length, 0) || m_length < 0)
    return;
  // With a given length, reach is simply high: 0 to 10 at length 3 gives ceil(3.33) = 4 intervals.
  m_count = static_cast<int64_t>(std::ceil(Single((reach - singleLow) / m_length)));
  m_count = std::max<int64_t>(m_count, 0);
}

PlannedInterval<double> EquidistantReals::At(int64_t k) const {
  PlannedInterval<double> interval;
  // The float nearest to low may lie below it; starting at the smaller of the two keeps both
  // inside the first interval.
  interval.from = k == 0 ? std::min(m_low, Single(m_low)) : m_low + k * m_length;
  interval.to = m_low + (k + 1) * m_length;
  const bool notLast = k < m_count - 1;
  // Rounding in the count can leave the last bound short of high, so it is pulled up to cover it.
  if (!notLast && interval.to < m_high)
    interval.to = m_high;
  interval.leftBracketID = m_closeLeft || k == 0 ? kSharp : kRound;
  interval.rightBracketID = m_closeLeft && notLast ? kRound : kSharp;
  return interval;
}

// Keeps a list sorted by falling count while walking the values once. Counts 5, 7, 5 with countMax
// 2 give positions 1 and 2: the later 5 goes in before the earlier one, which is then cut off.
std::vector<size_t> SelectMostFrequent(const std::vector<ValueCount>& values, int32_t countMax, uint32_t frequencyMin,
                                       uint32_t frequencyMax) {
  struct Choice {
    uint32_t count;
    size_t position;
  };
  std::vector<Choice> chosen;
  // A countMax of 0 or less gives limit 0, and every value is then passed over.
  const size_t limit = countMax > 0 ? static_cast<size_t>(countMax) : 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const ValueCount& value = values[i];
    if (!value.eligible || (frequencyMin != 0 && value.count < frequencyMin) ||
        (frequencyMax != 0 && value.count > frequencyMax))
      continue;
    // First place among equal counts: the later value goes before them.
    const auto place = std::lower_bound(chosen.begin(), chosen.end(), value.count,
                                        [](const Choice& choice, uint32_t count) { return choice.count > count; });
    if (static_cast<size_t>(place - chosen.begin()) >= limit)
      continue;
    chosen.insert(place, Choice{value.count, i});
    if (chosen.size() > limit)
      chosen.resize(limit);
  }
  std::vector<size_t> positions;
  for (const Choice& choice : chosen)
    positions.push_back(choice.position);
  return positions;
}

std::vector<FrequencyGroup> SplitEquifrequent(const std::vector<uint32_t>& counts, int32_t categoryCount) {
  std::vector<FrequencyGroup> groups;
  if (categoryCount < 1)
    return groups;
  uint64_t total = 0;
  for (uint32_t count : counts)
    total += count;
  const double target = static_cast<double>(total) / categoryCount;
  uint64_t sum = 0;
  int32_t remaining = categoryCount;
  size_t next = 0;
  while (next < counts.size()) {
    --remaining;
    FrequencyGroup group{next, next};
    // Goals are cumulative, so a group that came out too large makes the following ones smaller. A
    // total of 10 in 3 groups has the goals 3, 7 and 10.
    const double goal = std::floor(static_cast<double>(groups.size() + 1) * target + 0.5);
    // The first value of a group is taken whatever its count, so each pass advances; the last
    // group allowed takes all the rest. Counts 5, 1, 1, 3 in 2 groups give {5} and {1, 1, 3}.
    while (next < counts.size() &&
           (static_cast<double>(sum + counts[next]) < goal || next == group.first || remaining <= 0))
      sum += counts[next++];
    group.end = next;
    groups.push_back(group);
  }
  return groups;
}

std::string_view NamePiece(std::string_view names, int64_t k) {
  if (k < 0)
    return {};
  size_t start = 0;
  for (int64_t piece = 0; piece < k; ++piece) {
    const size_t separator = names.find('|', start);
    if (separator == std::string_view::npos)
      return {};
    start = separator + 1;
  }
  // For "Mon|Tue|Wed" and k = 1, start is 4 and the next separator is at 7, which gives "Tue".
  const size_t end = names.find('|', start);
  return names.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string_view OthersCategoryName(int32_t languageType) { return kOthers[Language(languageType)]; }

std::string_view MonthNames(int32_t languageType) { return kMonths[Language(languageType)]; }

std::string_view WeekdayNames(int32_t languageType) { return kWeekdays[Language(languageType)]; }

std::string_view EquifrequencyNames(int32_t languageType, int32_t categoryCount) {
  if (categoryCount < 2 || categoryCount > 7)
    return {};
  return kEquifrequency[categoryCount - 2][Language(languageType)];
}

int32_t WeekdayNameIndex(int32_t weekStartIndex, int32_t dayOfWeek) {
  // Widened so the sum cannot overflow. With a week starting at 6, day 1 gives index 6 and day 2
  // wraps round to 0.
  const int64_t index = (int64_t{weekStartIndex} + dayOfWeek - 1) % 7;
  return static_cast<int32_t>(index < 0 ? index + 7 : index);
}

} // namespace zelkor
