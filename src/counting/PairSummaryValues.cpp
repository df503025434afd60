/*
 * Turns a row number into a value, name or description of a table pair. Row numbers are split by
 * division and remainder: the quotient picks the source type, the remainder the measure or
 * reduction. The four-fold rows first set row 0 apart and count the rest from i - 1. Names,
 * descriptions and computations sit in parallel arrays indexed the same way, so reordering one
 * means reordering its partners.
 */
#include "counting/PairSummaryValues.h"

namespace zelkor {

namespace {

// Must follow the order of the caller's CombiningSources, since both are indexed by (i - 1) / 4.
constexpr std::array<std::string_view, 3> kFourFoldNamePrefixes{"Df-", "R-", "H-"};
constexpr std::array<std::string_view, 4> kFourFoldNameMeasures{"Conf", "DFUI", "FUE", "Avg"};
constexpr std::array<std::string_view, 3> kFourFoldDescriptionPrefixes{
    "Difference of values of ", "Ratio of values of ", "Higher of ratios of values of "};
constexpr std::array<std::string_view, 4> kFourFoldDescriptionMeasures{"Confidence", "D-Confidence", "E-Confidence",
                                                                       "Average Difference"};

using PairMeasure = double (FTCetnostPair::*)(PairSourceType) const;
// Same order as kFourFoldNameMeasures and kFourFoldDescriptionMeasures; a new measure also changes
// the divisor 4 and kFourFoldPairSummaryCount.
constexpr std::array<PairMeasure, 4> kFourFoldMeasures{
    &FTCetnostPair::EvalConfidence, &FTCetnostPair::EvalDConfidence, &FTCetnostPair::EvalEConfidence,
    &FTCetnostPair::EvalAverageDifference};

bool IsFourFoldRow(int32_t i) { return i >= 0 && i < kFourFoldPairSummaryCount; }

constexpr std::array<std::string_view, 3> kSetNamePrefixes{"DA", "D%", "RA"};
// The position is the reduction code that SetPairSummaryValue tests: 0 sum, 1 minimum, 2 maximum.
constexpr std::array<std::string_view, 3> kSetNameReductions{"-Sum", "-Min", "-Max"};
constexpr std::array<std::string_view, kSetPairSummaryCount> kSetDescriptions{
    "Sum of absolute differences of all frequencies between first and second set",
    "Minimal absolute difference of corresponding frequencies from first and second set",
    "Maximal absolute difference of corresponding frequencies from first and second set",
    "Sum of differences of relative frequencies between first and second set",
    "Minimal difference of relative frequencies from first and second set",
    "Maximal difference of relative frequencies from first and second set",
    "Sum of ratios of absolute frequencies between first and second set",
    "Minimal ratio of absolute frequencies from first and second set",
    "Maximal ratio of absolute frequencies from first and second set",
};
constexpr std::array<PairSourceType, 3> kSetSources{SDQuantifierSourceType::DiffAbs, SDQuantifierSourceType::DiffRel,
                                                    SDQuantifierSourceType::ValRation};

} // namespace

double FourFoldPairSummaryValue(const FTCetnostPair& pair, const CombiningSources& sources, int32_t i) {
  if (!IsFourFoldRow(i))
    return 0.0;
  if (i == 0) {
    const CFTCetnost table = pair.GetAbsDifferenceTable();
    // Casting the first cell makes the whole sum run in double. Absolute differences of 10, 10, 20
    // and 0 percent give 0.4.
    return (static_cast<double>(table.a) + table.b + table.c + table.d) / 100.0;
  }
  // For i = 7, 6 % 4 = 2 picks EvalEConfidence and 6 / 4 = 1 picks the second source, matching the
  // name R-FUE.
  return (pair.*kFourFoldMeasures[(i - 1) % 4])(sources[(i - 1) / 4]);
}

std::string FourFoldPairSummaryName(int32_t i) {
  if (!IsFourFoldRow(i))
    return {};
  if (i == 0)
    return "D%-Sum";
  return std::string(kFourFoldNamePrefixes[(i - 1) / 4]) + std::string(kFourFoldNameMeasures[(i - 1) % 4]);
}

std::string FourFoldPairSummaryDescription(int32_t i, std::string_view firstDescription) {
  if (!IsFourFoldRow(i))
    return {};
  if (i == 0)
    return std::string(firstDescription);
  return std::string(kFourFoldDescriptionPrefixes[(i - 1) / 4]) +
         std::string(kFourFoldDescriptionMeasures[(i - 1) % 4]);
}

// A rejected i leaves row as the caller set it.
bool SetPairSummaryRowOf(int32_t i, SetPairSummaryRow& row) {
  if (i < 0 || i >= kSetPairSummaryCount)
    return false;
  // For i = 5, 5 / 3 = 1 gives DiffRel and 5 % 3 = 2 the maximum, which SetPairSummaryName calls
  // D%-Max.
  row = {kSetSources[i / 3], i % 3};
  return true;
}

std::string SetPairSummaryName(int32_t i) {
  if (i < 0 || i >= kSetPairSummaryCount)
    return {};
  return std::string(kSetNamePrefixes[i / 3]) + std::string(kSetNameReductions[i % 3]);
}

std::string SetPairSummaryDescription(int32_t i) {
  return i < 0 || i >= kSetPairSummaryCount ? std::string() : std::string(kSetDescriptions[i]);
}

} // namespace zelkor
