/*
 * Holds one double per category and derives range sums, extremes, step counts, variation and
 * cardinal statistics from them. Range operations pass their bounds through ResolveRange, which
 * turns percentages into indexes and cuts them to the stored values. Measures over the whole
 * histogram mostly build on GetSum, whose cached result must be invalidated by whatever changes a
 * value. Cardinal measures first check that the attribute fits the histogram. Numbered access goes
 * through tables whose order defines the ids.
 */
#include "counting/CCFCetnost.h"

#include "counting/KernelNumbers.h"
#include "counting/RangeNormalization.h"

#include <algorithm>
#include <cmath>

namespace zelkor {

namespace {

struct CFMeasureText {
  const char* name;
  const char* description;
};

// The position is the measure id, and GetValue keeps its functions in the same order, so a new
// measure needs an entry at the same place in both tables and a larger kValueCount. An entry left
// out would hold null pointers, from which no std::string may be built.
constexpr CFMeasureText kFrequencyTexts[CCFCetnost::kValueCount] = {
    {"Sum", "Sum of all frequencies from table"},
    {"Min", "The minimal value of all frequencies from table"},
    {"Max", "The maximal value of all frequencies from table"},
    {"v", "Variation ratio = 1-f(modal)"},
    {"NomVar", "Nominal variation (norm) = suma(f(i)*(1-f(i))) * K/(K-1)"},
    {"DorVar", "Discrete ordinary variation (norm) = 2*suma(F(i)*(1-F(i))* 2/(K-1)"},
    {"MedianIA", "Index (absolute <1;K>) of the median category"},
    {"MedianIR", "Index (relative <0;1>) of the median category"},
    {"StpsUp", "Number of increases in frequency between adjectant categories in histogram"},
    {"StpsDn", "Number of decreases in frequency between adjectant categories in histogram"},
    {"StpsUpC", "Maximal number of consecutive increases in frequency between adjectant categories in histogram"},
    {"StpsDnC", "Maximal number of consecutive decreases in frequency between adjectant categories in histogram"},
};

// Indexed by the same id as the function table in GetCardinalValue; the two orders must agree.
constexpr CFMeasureText kCardinalTexts[CCFCetnost::kCardinalValueCount] = {
    {"AvgA", "Arithmetic average of cardinal values"},
    {"AvgG", "Geometric average of cardinal values"},
    {"Var", "Variance of cardinal values"},
    {"StDev", "Standard deviation of cardinal values"},
    {"Skew", "Skewness of cardinal values"},
    {"Asym", "Asymetry coeficient of cardinal values"},
};

} // namespace

CCFCetnost::CCFCetnost(int32_t k) { SetSize(k); }

CCFCetnost::CCFCetnost(const std::vector<double>& values)
    : m_k(static_cast<int32_t>(values.size())), m_values(values) {}

// Keeps the invariant that there are K values for a positive K and none otherwise. A zero or
// negative K is still stored as given, and loops up to K then do not run.
void CCFCetnost::SetSize(int32_t k) {
  if (!m_values.empty() && k == m_k) {
    return;
  }
  m_k = k;
  m_values.assign(k > 0 ? static_cast<size_t>(k) : 0, 0.0);
  m_sumValid = false;
}

// Equal K implies equally many values, so one loop bound serves both sides. An unsized histogram
// (K = -1) differs from one of size 0 although neither holds values.
bool CCFCetnost::IsEqual(const CCFCetnost& other) const {
  if (m_k != other.m_k) {
    return false;
  }
  for (size_t i = 0; i < m_values.size(); ++i) {
    if (!DoublesEqual(m_values[i], other.m_values[i])) {
      return false;
    }
  }
  return true;
}

double CCFCetnost::GetValueAt(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(m_values.size()) ? m_values[index] : 0.0;
}

void CCFCetnost::SetValueAt(int32_t index, double value) {
  if (index >= 0 && index < static_cast<int32_t>(m_values.size())) {
    m_values[index] = value;
    m_sumValid = false;
  }
}

int32_t CCFCetnost::NormalizeIndex(int32_t v) const { return PercentBoundToIndex(v, m_k); }

// The sign of last alone decides. With bounds (-50, 3) nothing is converted, first stays negative
// and ResolveRange returns an empty range.
void CCFCetnost::NormalizeRange(int32_t& first, int32_t& last) const {
  if (last < 0) {
    first = NormalizeIndex(first);
    last = NormalizeIndex(last);
  }
}

// With 5 values, (2, 9) becomes (2, 4), while (7, 9) becomes (7, 4) and is empty. Every empty case
// returns the default range (0, -1), so callers can loop from first to last without a check, but
// must test IsEmpty before reading the value at first.
CCFCetnost::Range CCFCetnost::ResolveRange(int32_t first, int32_t last) const {
  NormalizeRange(first, last);
  const int32_t size = static_cast<int32_t>(m_values.size());
  Range range{first, std::min(last, size - 1)};
  return first < 0 || range.IsEmpty() ? Range{} : range;
}

int32_t CCFCetnost::RangeSize(int32_t first, int32_t last) const {
  const Range range = ResolveRange(first, last);
  return range.IsEmpty() ? 0 : range.last - range.first + 1;
}

double CCFCetnost::SumInRange(int32_t first, int32_t last) const {
  const Range range = ResolveRange(first, last);
  double sum = 0.0;
  for (int32_t i = range.first; i <= range.last; ++i) {
    sum += m_values[i];
  }
  return sum;
}

double CCFCetnost::MinInRange(int32_t first, int32_t last) const {
  const Range range = ResolveRange(first, last);
  if (range.IsEmpty()) {
    return 0.0;
  }
  // Starting from 0 would hide a smallest value above 0, so the first value of the range is the
  // start.
  double smallest = m_values[range.first];
  for (int32_t i = range.first; i <= range.last; ++i) {
    smallest = std::min(smallest, m_values[i]);
  }
  return smallest;
}

double CCFCetnost::MaxInRange(int32_t first, int32_t last) const {
  const Range range = ResolveRange(first, last);
  // The start at 0 means the result is never below 0, and an empty range needs no case of its own.
  double largest = 0.0;
  for (int32_t i = range.first; i <= range.last; ++i) {
    largest = std::max(largest, m_values[i]);
  }
  return largest;
}

// For the values 2, 3, 5 half the sum is 5; the running sum reaches it at the second category, so
// the result is 2. When all values are zero, half is 0 and the first category of the range is
// returned.
int32_t CCFCetnost::MedianIndex(int32_t first, int32_t last) const {
  // Converted here as well as in ResolveRange because the final return uses last; bounds that are
  // already indexes pass the second conversion unchanged.
  NormalizeRange(first, last);
  const Range range = ResolveRange(first, last);
  const double half = 0.5 * SumInRange(range.first, range.last);
  double running = 0.0;
  for (int32_t i = range.first; i <= range.last; ++i) {
    running += m_values[i];
    if (CompareDoubles(running, half) >= 0) {
      return i + 1;
    }
  }
  return last + 1;
}

// Subtracting 1 makes the first category 0, so with K = 4 a median in the third category gives
// 0.5. The divisor is the whole K even when the range covers only part of the histogram.
double CCFCetnost::MedianRelative(int32_t first, int32_t last) const {
  if (m_k <= 0) {
    return 0.0;
  }
  return (MedianIndex(first, last) - 1.0) / m_k;
}

// Shared by the four step functions. For 1, 3, 4, 2, 5 with kind Up and step 1 the qualifying
// moves are 1 to 3, 3 to 4 and 2 to 5: the count is 3 and the longest run is 2.
int32_t CCFCetnost::CountSteps(int32_t first, int32_t last, double step, bool longestRun, StepKind kind) const {
  const Range range = ResolveRange(first, last);
  int32_t count = 0;
  int32_t run = 0;
  int32_t longest = 0;
  // Starts one past first, so the category before the range is never compared; a range of one
  // category has no steps.
  for (int32_t i = range.first + 1; i <= range.last; ++i) {
    const double previous = m_values[i - 1];
    const double current = m_values[i];
    bool qualifies = false;
    switch (kind) {
      // The step is a minimum and is itself enough. With step 0, equal neighbours qualify as a
      // step up and also as a step down.
      case StepKind::Up: qualifies = CompareDoubles(current, previous + step) >= 0; break;
      case StepKind::Down: qualifies = CompareDoubles(current, previous - step) <= 0; break;
      case StepKind::UpRelative:
        // A rise from 50 to 55 is 0.1 and meets a step of 10. A previous value near zero never
        // qualifies, which also keeps the division defined.
        qualifies = !IsNearlyZero(previous) && CompareDoubles(current / previous - 1.0, step / 100.0) >= 0;
        break;
      case StepKind::DownRelative:
        // Here the step is compared undivided: a fall from 50 to 45 meets a step of 0.1.
        qualifies = !IsNearlyZero(previous) && CompareDoubles(1.0 - current / previous, step) >= 0;
        break;
    }
    // A pair that does not qualify ends the run, while count goes on over the whole range.
    run = qualifies ? run + 1 : 0;
    count += qualifies ? 1 : 0;
    longest = std::max(longest, run);
  }
  return longestRun ? longest : count;
}

int32_t CCFCetnost::StepsUp(int32_t first, int32_t last, double step, bool longestRun) const {
  return CountSteps(first, last, step, longestRun, StepKind::Up);
}

int32_t CCFCetnost::StepsDown(int32_t first, int32_t last, double step, bool longestRun) const {
  return CountSteps(first, last, step, longestRun, StepKind::Down);
}

int32_t CCFCetnost::StepsUpRelative(int32_t first, int32_t last, double step, bool longestRun) const {
  return CountSteps(first, last, step, longestRun, StepKind::UpRelative);
}

int32_t CCFCetnost::StepsDownRelative(int32_t first, int32_t last, double step, bool longestRun) const {
  return CountSteps(first, last, step, longestRun, StepKind::DownRelative);
}

double CCFCetnost::PatternDiffSumInRange(int32_t first, int32_t last, const CCFCetnost& pattern) const {
  // The range is resolved against this histogram only, so equal sizes are what keeps the indexing
  // of the pattern within bounds.
  if (pattern.m_values.size() != m_values.size()) {
    return kUndefinedValue;
  }
  const Range range = ResolveRange(first, last);
  double sum = 0.0;
  for (int32_t i = range.first; i <= range.last; ++i) {
    sum += std::fabs(m_values[i] - pattern.m_values[i]);
  }
  return sum;
}

double CCFCetnost::PatternDiffMinInRange(int32_t first, int32_t last, const CCFCetnost& pattern) const {
  if (pattern.m_values.size() != m_values.size()) {
    return kUndefinedValue;
  }
  const Range range = ResolveRange(first, last);
  if (range.IsEmpty()) {
    return 0.0;
  }
  // Seeded with a real difference, since absolute differences are never below 0 and a start at 0
  // would always win.
  double smallest = std::fabs(m_values[range.first] - pattern.m_values[range.first]);
  for (int32_t i = range.first; i <= range.last; ++i) {
    smallest = std::min(smallest, std::fabs(m_values[i] - pattern.m_values[i]));
  }
  return smallest;
}

double CCFCetnost::PatternDiffMaxInRange(int32_t first, int32_t last, const CCFCetnost& pattern) const {
  if (pattern.m_values.size() != m_values.size()) {
    return kUndefinedValue;
  }
  const Range range = ResolveRange(first, last);
  double largest = 0.0;
  for (int32_t i = range.first; i <= range.last; ++i) {
    largest = std::max(largest, std::fabs(m_values[i] - pattern.m_values[i]));
  }
  return largest;
}

// Sums once and then returns the cached value until SetValueAt or SetSize clears the flag. The
// cache is written inside a const method without locking, so concurrent first calls on one object
// need outside synchronisation.
double CCFCetnost::GetSum() const {
  if (!m_sumValid) {
    m_sum = 0.0;
    for (double value : m_values) {
      m_sum += value;
    }
    m_sumValid = true;
  }
  return m_sum;
}

double CCFCetnost::GetMin() const {
  return m_values.empty() ? 0.0 : *std::min_element(m_values.begin(), m_values.end());
}

// With no values the last bound is negative and is read as a percentage, but ResolveRange still
// finds nothing to read and the result is 0.
double CCFCetnost::GetMax() const { return MaxInRange(0, m_k - 1); }

double CCFCetnost::GetMedianRelative() const { return MedianRelative(0, m_k - 1); }

// The share outside the largest category: 2, 3, 5 gives 1 - 5/10 = 0.5.
double CCFCetnost::VariationRatio() const {
  const double n = GetSum();
  return n == 0.0 ? 0.0 : 1.0 - GetMax() / n;
}

// Uses that the sum of f(1-f) equals 1 minus the sum of f squared, as the shares add up to 1. Two
// categories of 5 each give (1 - 0.5) * 2 / 1 = 1; everything in one category gives 0. K = 1 is
// excluded because it would divide by zero.
double CCFCetnost::NominalVariation() const {
  const double n = GetSum();
  if (m_k <= 1 || n == 0.0) {
    return 0.0;
  }
  double squares = 0.0;
  for (double value : m_values) {
    squares += (value / n) * (value / n);
  }
  return (1.0 - squares) * m_k / (m_k - 1.0);
}

// Works on cumulative shares, so the order of the categories matters. The values 5, 0, 5 have
// cumulative shares 0.5, 0.5, 1 and give 4 * (0.25 + 0.25 + 0) / 2 = 1, the largest spread for
// counts.
double CCFCetnost::OrdinalVariation() const {
  const double n = GetSum();
  if (m_k <= 1 || n == 0.0) {
    return 0.0;
  }
  double cumulative = 0.0;
  double sum = 0.0;
  for (double value : m_values) {
    cumulative += value / n;
    sum += cumulative * (1.0 - cumulative);
  }
  return 4.0 * sum / (m_k - 1.0);
}

// The equal category count lets the cardinal measures use one index for both the stored values and
// the attribute's numbers.
bool CCFCetnost::HasCardinalValues(const CategoryNumericValues* attribute) const {
  return attribute && attribute->HasNumericCategories() && attribute->GetCategoryCount() == m_k;
}

// Weights each numeric value by its category's share: counts 1 and 3 at the values 10 and 20 give
// 2.5 + 15 = 17.5.
double CCFCetnost::CardinalAverage(const CategoryNumericValues* attribute) const {
  if (!HasCardinalValues(attribute)) {
    return kUndefinedValue;
  }
  const double n = GetSum();
  if (n == 0.0) {
    return 0.0;
  }
  double mean = 0.0;
  for (int32_t i = 0; i < m_k; ++i) {
    mean += m_values[i] / n * attribute->GetCategoryNumericValue(i);
  }
  return mean;
}

// Averages the logarithms by share and takes the exponential: equal counts at 2 and 8 give exp(ln
// 16 / 2) = 4. Occupied categories need positive values for the logarithm to be finite.
double CCFCetnost::GeometricAverage(const CategoryNumericValues* attribute) const {
  if (!HasCardinalValues(attribute)) {
    return kUndefinedValue;
  }
  const double n = GetSum();
  if (n == 0.0) {
    return 0.0;
  }
  double lnSum = 0.0;
  for (int32_t i = 0; i < m_k; ++i) {
    // An empty category adds nothing; its value's logarithm (perhaps of 0) is not taken.
    if (m_values[i] != 0.0) {
      lnSum += m_values[i] / n * std::log(attribute->GetCategoryNumericValue(i));
    }
  }
  return std::exp(lnSum);
}

// Divides by n, not n - 1. Counts 1 and 3 at 10 and 20 give 325 - 17.5 * 17.5 = 18.75.
double CCFCetnost::CardinalVariance(const CategoryNumericValues* attribute) const {
  if (!HasCardinalValues(attribute)) {
    return kUndefinedValue;
  }
  const double n = GetSum();
  if (n == 0.0) {
    return 0.0;
  }
  const double mean = CardinalAverage(attribute);
  double squares = 0.0;
  for (int32_t i = 0; i < m_k; ++i) {
    const double v = attribute->GetCategoryNumericValue(i);
    squares += m_values[i] / n * v * v;
  }
  // E[v^2] - m^2 may round just below zero for a single occupied value.
  return std::max(0.0, squares - mean * mean);
}

double CCFCetnost::CardinalStdDev(const CategoryNumericValues* attribute) const {
  return std::sqrt(CardinalVariance(attribute));
}

double CCFCetnost::CardinalSkewness(const CategoryNumericValues* attribute) const {
  if (!HasCardinalValues(attribute)) {
    return kUndefinedValue;
  }
  const double n = GetSum();
  const double deviation = CardinalStdDev(attribute);
  // The deviation is 0 when all rows share one value; returning here avoids dividing by its cube.
  if (n == 0.0 || deviation == 0.0) {
    return 0.0;
  }
  const double mean = CardinalAverage(attribute);
  double cubes = 0.0;
  for (int32_t i = 0; i < m_k; ++i) {
    const double centred = attribute->GetCategoryNumericValue(i) - mean;
    cubes += m_values[i] / n * centred * centred * centred;
  }
  // The third central moment over the cubed deviation. Counts 1 and 3 at 10 and 20 give -93.75 /
  // 81.19, about -1.15: negative because the longer tail lies below the mean.
  return cubes / (deviation * deviation * deviation);
}

// Weighs the rows above the mean against those below it; rows exactly at the mean count only in
// the divisor. Counts 1 and 3 at 10 and 20 have the mean 17.5 and give (3 - 1) / 4 = 0.5.
double CCFCetnost::CardinalAsymmetry(const CategoryNumericValues* attribute) const {
  if (!HasCardinalValues(attribute)) {
    return kUndefinedValue;
  }
  if (m_k == 0) {
    return 0.0;
  }
  const double mean = CardinalAverage(attribute);
  double balance = 0.0;
  for (int32_t i = 0; i < m_k; ++i) {
    const double v = attribute->GetCategoryNumericValue(i);
    balance += v > mean ? m_values[i] : v < mean ? -m_values[i] : 0.0;
  }
  return balance / GetSum();
}

double CCFCetnost::GetValue(int32_t id) const {
  using Measure = double (*)(const CCFCetnost&);
  // Lambdas without captures convert to plain function pointers, which lets measures with
  // different signatures share one constexpr table. The step measures pass -100 as the last bound,
  // a percentage that covers the whole histogram, and count changes of at least 1.
  static constexpr Measure kMeasures[kValueCount] = {
      [](const CCFCetnost& h) { return h.GetSum(); },
      [](const CCFCetnost& h) { return h.GetMin(); },
      [](const CCFCetnost& h) { return h.GetMax(); },
      [](const CCFCetnost& h) { return h.VariationRatio(); },
      [](const CCFCetnost& h) { return h.NominalVariation(); },
      [](const CCFCetnost& h) { return h.OrdinalVariation(); },
      [](const CCFCetnost& h) { return double(h.MedianIndex(0, h.m_k - 1)); },
      [](const CCFCetnost& h) { return h.MedianRelative(0, h.m_k - 1); },
      [](const CCFCetnost& h) { return double(h.StepsUp(0, -100, 1.0, false)); },
      [](const CCFCetnost& h) { return double(h.StepsDown(0, -100, 1.0, false)); },
      [](const CCFCetnost& h) { return double(h.StepsUp(0, -100, 1.0, true)); },
      [](const CCFCetnost& h) { return double(h.StepsDown(0, -100, 1.0, true)); },
  };
  return id >= 0 && id < kValueCount ? kMeasures[id](*this) : 0.0;
}

double CCFCetnost::GetCardinalValue(int32_t id, const CategoryNumericValues* attribute) const {
  using Measure = double (CCFCetnost::*)(const CategoryNumericValues*) const;
  static constexpr Measure kMeasures[kCardinalValueCount] = {
      &CCFCetnost::CardinalAverage, &CCFCetnost::GeometricAverage, &CCFCetnost::CardinalVariance,
      &CCFCetnost::CardinalStdDev,  &CCFCetnost::CardinalSkewness, &CCFCetnost::CardinalAsymmetry,
  };
  // The id is checked before the table is indexed; the check of the attribute is left to the
  // chosen measure.
  return id >= 0 && id < kCardinalValueCount ? (this->*kMeasures[id])(attribute) : 0.0;
}

std::string CCFCetnost::GetValueName(int32_t id) {
  return id >= 0 && id < kValueCount ? kFrequencyTexts[id].name : std::string();
}

std::string CCFCetnost::GetValueDescription(int32_t id) {
  return id >= 0 && id < kValueCount ? kFrequencyTexts[id].description : std::string();
}

std::string CCFCetnost::GetCardinalValueName(int32_t id) {
  return id >= 0 && id < kCardinalValueCount ? kCardinalTexts[id].name : std::string();
}

std::string CCFCetnost::GetCardinalValueDescription(int32_t id) {
  return id >= 0 && id < kCardinalValueCount ? kCardinalTexts[id].description : std::string();
}

// Total comes from the caller and need not equal GetSum, so the results may not add up to 100. A
// value of 50 with total 200 gives 25.
CCFCetnost CCFCetnost::MakeRelative(int32_t total) const {
  CCFCetnost result(m_k);
  if (total != 0) {
    for (size_t i = 0; i < m_values.size(); ++i) {
      // Writes past SetValueAt, which is fine only because the new result has no cached sum yet.
      // The factor 100.0 comes first, and the value is a double, so the division by the integer
      // total is not truncated.
      result.m_values[i] = m_values[i] * 100.0 / total;
    }
  }
  return result;
}

} // namespace zelkor
