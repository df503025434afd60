/*
 * Computes the number a 4ft quantifier setting yields on a four-fold table, and the least
 * a-frequency that setting can accept. The type id drives everything: ComputeFTQuantifierValue
 * tries the kernel's quantifier classes, then the plain counts, then two tables that pair a type
 * with a small function. The types that compare with a reference histogram go through
 * ComputeFreqDiffValue instead, which takes the histogram and category row count already worked
 * out by its caller. Inputs arrive by value or const reference and nothing is kept here between
 * calls.
 */
#include "tasks/FTQuantifierValue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/values/Numbers.h"
#include "counting/CQZKvantifikator.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"

namespace zelkor {

namespace {

using FTQ = QuantifierType;

template <class Enum>
constexpr int32_t FTQId(Enum value) {
  return static_cast<int32_t>(value);
}

// The types computed by a quantifier class of the statistics kernel.
constexpr FTQ kClassTypes[] = {
    FTQ::PImplication, FTQ::LowerCriticalImplication, FTQ::UpperCriticalImplication, FTQ::DoublePImplication,
    FTQ::DoubleLowerCriticalImplication, FTQ::DoubleUpperCriticalImplication, FTQ::PEquivalence,
    FTQ::LowerCriticalEquivalence, FTQ::UpperCriticalEquivalence, FTQ::Fisher, FTQ::ChiSq, FTQ::Support};

// The frequency types: a count of the table divided by the normaliser.
struct FrequencyType {
  FTQ type;
  double (*count)(const CFTCetnost& t);
};
// Sums of two cells are widened to 64 bits before the addition, so two large 32-bit counts cannot
// overflow. The division by the normaliser happens in ComputeFTQuantifierValue.
constexpr FrequencyType kFrequencyTypes[] = {
    {FTQ::afrequency, [](const CFTCetnost& t) { return double(t.a); }},
    {FTQ::bfrequency, [](const CFTCetnost& t) { return double(t.b); }},
    {FTQ::cfrequency, [](const CFTCetnost& t) { return double(t.c); }},
    {FTQ::dfrequency, [](const CFTCetnost& t) { return double(t.d); }},
    {FTQ::rfrequency, [](const CFTCetnost& t) { return double(t.R()); }},
    {FTQ::sfrequency, [](const CFTCetnost& t) { return double(int64_t(t.c) + t.d); }},
    {FTQ::kfrequency, [](const CFTCetnost& t) { return double(t.K()); }},
    {FTQ::lfrequency, [](const CFTCetnost& t) { return double(int64_t(t.b) + t.d); }},
    {FTQ::Sum, [](const CFTCetnost& t) { return double(t.N()); }},
    {FTQ::Min, [](const CFTCetnost& t) { return double(t.GetMin()); }},
    {FTQ::Max, [](const CFTCetnost& t) { return double(t.GetMax()); }},
    {FTQ::adfrequency, [](const CFTCetnost& t) { return double(int64_t(t.a) + t.d); }},
    {FTQ::bcfrequency, [](const CFTCetnost& t) { return double(int64_t(t.b) + t.c); }},
};

// The types of a closed formula over the table.
struct FormulaType {
  FTQ type;
  double (*value)(const CFTCetnost& t);
};
// Each entry handles its own zero denominator. With a=40, b=10, c=20, d=30, SimpleDeviation gives
// 1200 / 200 = 6; with b or c at 0 it gives 0.
constexpr FormulaType kFormulaTypes[] = {
    {FTQ::SimpleDeviation,
     [](const CFTCetnost& t) { return t.b == 0 || t.c == 0 ? 0.0 : (double(t.a) * t.d) / (double(t.b) * t.c); }},
    {FTQ::EQ, [](const CFTCetnost& t) { return t.R() == 0 ? 0.0 : double(t.b) / double(t.R()); }},
    {FTQ::AboveAverage, [](const CFTCetnost& t) { return t.AboveAverage(); }},
    {FTQ::BelowAverage, [](const CFTCetnost& t) { return t.BelowAverage(); }},
    {FTQ::AverageDifference, [](const CFTCetnost& t) { return t.AverageDifference(); }},
    {FTQ::OAD, [](const CFTCetnost& t) { return t.OutsideAverage(); }},
    {FTQ::ParaSeparation,
     [](const CFTCetnost& t) {
       const double bc = double(t.b) + t.c;
       return t.a == 0 ? bc + t.d : bc / t.a - 1.0;
     }},
};

bool IsClassType(int32_t typeID) {
  return std::any_of(std::begin(kClassTypes), std::end(kClassTypes), [&](FTQ t) { return FTQId(t) == typeID; });
}

// Builds a fresh quantifier for each call and must prepare it for the table size before computing.
// An id without a class, a size beyond 32 bits or a failed preparation all end in the undefined
// value.
double ClassValue(const FTQuantifierParams& params, const CFTCetnost& table) {
  const std::unique_ptr<CQZKvantifikator> quantifier = CreateFTQuantifier(FTQ(params.typeID), 0, params.paramP);
  // The shared ln k! table must reach the table's own total even when the
  // matrix reports fewer rows (a filtered or changed matrix).
  const int64_t size = std::max<int64_t>(params.rows, table.N());
  // The range test comes before the cast to 32 bits, which would otherwise cut the size.
  if (quantifier == nullptr || size > std::numeric_limits<int32_t>::max() ||
      !quantifier->Prepare(static_cast<int32_t>(size)))
    return kUndefinedValue;
  return quantifier->Compute(table);
}

double CountValue(const FTQuantifierParams& params, const CFTCetnost& table) {
  if (!params.paramRelativ)
    return table.a;
  return table.Support();
}

// Confidence a/(a+b); the caller has checked a+b.
double Confidence(const CFTCetnost& table) { return double(table.a) / double(table.R()); }

} // namespace

// A range test, so it holds only while these enumerators stay contiguous, from FreqDiffVal to
// FreqDiffCatRatio.
bool IsFreqDiffType(int32_t typeID) { return typeID >= FTQId(FTQ::FreqDiffVal) && typeID <= FTQId(FTQ::FreqDiffCatRatio); }

double FTValueNormaliser(const FTQuantifierParams& params, const CFTCetnost& table) {
  switch (params.valueTypeID) {
    case kFTValueRelCondition: return double(table.N()) / 100.0;
    case kFTValueRelAll: return double(params.rows) / 100.0;
    case kFTValueRelFrequencyMax: return double(table.GetMax()) / 100.0;
    default: return 1.0;
  }
}

double ComputeFTQuantifierValue(const FTQuantifierParams& params, const CFTCetnost& table) {
  const int32_t t = params.typeID;
  if (IsClassType(t))
    return ClassValue(params, table);
  if (t == FTQId(FTQ::BASE) || t == FTQId(FTQ::CEIL))
    return CountValue(params, table);
  for (const FormulaType& formula : kFormulaTypes)
    if (FTQId(formula.type) == t)
      return formula.value(table);
  for (const FrequencyType& frequency : kFrequencyTypes) {
    if (FTQId(frequency.type) == t) {
      // Dividing by a hundredth of the total gives a percentage: a=30 with n=200 is 30 / 2 = 15.
      // The normaliser is 0 for an empty table or matrix, hence the test before dividing.
      const double x = FTValueNormaliser(params, table);
      return x == 0.0 ? kUndefinedValue : frequency.count(table) / x;
    }
  }
  return 0.0;
}

CCFCetnost NormalizeReferenceHistogram(const CCFCetnost& histogram) {
  // The divisor is the truncated sum, so the results need not add up to 100: values 1.5 and 1 sum
  // to 2.5, are divided by 2 and become 75 and 50. A sum below 1 counts as zero.
  const int32_t sum = TruncToInt32(histogram.GetSum());
  CCFCetnost normalised(histogram.GetK());
  if (sum == 0)
    return normalised;
  for (int32_t i = 0; i < histogram.GetK(); ++i)
    normalised.SetValueAt(i, histogram.GetValueAt(i) * 100.0 / sum);
  return normalised;
}

double ComputeFreqDiffValue(const FTQuantifierParams& params, const CFTCetnost& table, int32_t index,
                            const CCFCetnost& reference, std::optional<int64_t> categoryRows) {
  const int32_t t = params.typeID;
  if (!IsFreqDiffType(t))
    return 0.0;
  // Relies on the category types being the last ones of the range. They need the row count, so its
  // absence is settled before the optional is read below.
  const bool categoryBased = t >= FTQId(FTQ::FreqDiffCat);
  if (categoryBased && !categoryRows.has_value())
    return 0.0;
  if (index < 0 || index >= reference.GetK() || (categoryBased && *categoryRows < 0))
    return kUndefinedValue;
  const double h = reference.GetValueAt(index);
  if (t == FTQId(FTQ::FreqDiffVal))
    return h - table.a;
  if (!categoryBased) {
    // Must precede Confidence, which divides by a+b.
    if (table.R() == 0)
      return 0.0;
    const double sum = reference.GetSum();
    // Without normalising, h=20 in a histogram summing to 80 gives r = 0.25; against a=30, b=70
    // the difference is 0.25 - 0.3 = -0.05.
    const double r = params.patternNormalize ? h : (sum == 0.0 ? kUndefinedValue : h / sum);
    const double confidence = Confidence(table);
    if (t == FTQId(FTQ::FreqDiffRel))
      return r - confidence;
    if (t == FTQId(FTQ::FreqDiffRelAbs))
      return std::fabs(r - confidence);
    return IsNearlyZero(confidence) ? 0.0 : r / confidence;
  }
  const double f = static_cast<double>(*categoryRows);
  if (f == 0.0)
    return 0.0;
  // Both counts are taken relative to the category's rows: h=50, a=30 and 200 rows give 0.25 -
  // 0.15 = 0.1 for the difference, and about 1.67 for the ratio.
  const double share = table.a / f;
  if (t == FTQId(FTQ::FreqDiffCat))
    return h / f - share;
  if (t == FTQId(FTQ::FreqDiffCatAbs))
    return std::fabs(h / f - share);
  return IsNearlyZero(share) ? 0.0 : (h / f) / share;
}

int32_t TruncToInt32(double value) {
  // NaN fails every comparison, so it would slip past both bounds to the cast, which is undefined
  // for values that do not fit.
  if (std::isnan(value))
    return 0;
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int32_t ComputeFTMinBase(const FTQuantifierParams& params) {
  const int32_t t = params.typeID;
  if (t == FTQId(FTQ::Support))
    return TruncToInt32(params.rows * params.paramP);
  // The relative base rounds up: 1001 rows at 5 percent are 50.05, so at least 51 rows are needed.
  if (t == FTQId(FTQ::BASE))
    return params.paramRelativ ? TruncToInt32(std::ceil(params.rows * params.paramBeta / 100.0))
                               : TruncToInt32(params.paramAlfa);
  // A lower bound on the smallest cell also bounds a, which is why Min counts here beside
  // afrequency.
  if (t != FTQId(FTQ::afrequency) && t != FTQId(FTQ::Min))
    return 0;
  // Only comparisons that bound the value from below imply a least frequency.
  const bool greater = params.compareTypeID == FTQId(CompareType::Greater);
  if (!greater && params.compareTypeID != FTQId(CompareType::GreaterOrEqual))
    return 0;
  int32_t base = 0;
  if (params.valueTypeID == kFTValueRelAll)
    base = TruncToInt32(params.rows * params.valuePar / 100.0);
  else if (params.valueTypeID == kFTValueAbs)
    base = TruncToInt32(params.valuePar);
  // A strict comparison needs one more: over 10 percent of 250 rows means base 25, then 26. The
  // limit test keeps a saturated base from overflowing.
  if (greater && base < std::numeric_limits<int32_t>::max())
    ++base;
  return base;
}

} // namespace zelkor
