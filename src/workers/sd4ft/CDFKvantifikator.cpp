/*
 * Turns a setting's type, mode and units into a value, a threshold and a yes or no for a pair of
 * four-fold tables. CreateDFQuantifier picks the evaluator class by the kind of the type; Evaluate
 * then computes the threshold, takes the value or values through the virtual GetValue and compares
 * them. The same columns also give a minimal frequency, which the run uses to prune cedents before
 * tables are counted. The evaluators hold no state beyond their copied columns.
 */
#include "workers/sd4ft/CDFKvantifikator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/values/Numbers.h"
#include "schema/system/BuiltInRows.h"
#include "tasks/SDQuantifierValue.h"
#include "workers/sd4ft/CDFDFQuantifierSettings.h"

namespace zelkor {

namespace {

constexpr int32_t kTypeSum = 1;
constexpr int32_t kTypeMin = 2;
constexpr int32_t kTypeMax = 3;
constexpr int32_t kTypeFirstCell = 20; // "a (BASE)"
constexpr int32_t kTypeLastCell = 27;
constexpr int32_t kTypeLast = 29;

constexpr int32_t kUnitsCondition = 1;
constexpr int32_t kUnitsAll = 2;
constexpr int32_t kUnitsMax = 3;
// CDFDFQuantifierSettings::CheckGenerovani tests for this unit as a bare 4, so the two have to
// change together.
constexpr int32_t kUnitsAbs = 4;

// Row and column of the table cell read by types 20 ("a") to 27 ("l").
constexpr int32_t kCellOfType[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {1, 2}, {2, 0}, {2, 1}};

struct DFMeasure {
  int32_t typeID;
  double (FTCetnostPair::*measure)(PairSourceType) const;
};

// A Function type without an entry here evaluates as undefined, for example 7 or 19. To compute
// one, add its ID with a measure that takes the table's source.
constexpr DFMeasure kFunctionMeasures[] = {
    {4, &FTCetnostPair::EvalConfidence},
    {5, &FTCetnostPair::EvalAboveAverage},
    {6, &FTCetnostPair::EvalBelowAverage},
    {9, &FTCetnostPair::EvalDConfidence},
    {12, &FTCetnostPair::EvalEConfidence},
    {28, &FTCetnostPair::EvalAverageDifference},
    {29, &FTCetnostPair::EvalAbsAverageDifference},
};

bool IsCellType(int32_t typeID) { return typeID >= kTypeFirstCell && typeID <= kTypeLastCell; }

} // namespace

// Types 1 to 3 and 20 to 27 are Aggregate; 4 to 19, 28 and 29 are Function, whether or not a
// measure exists for them.
DFQuantifierKind GetDFQuantifierKind(int32_t typeID) {
  if (typeID < 1 || typeID > kTypeLast)
    return DFQuantifierKind::None;
  if (typeID <= kTypeMax || IsCellType(typeID))
    return DFQuantifierKind::Aggregate;
  return DFQuantifierKind::Function;
}

double DFQuantifierValue(int32_t typeID, int32_t sourceTypeID, const CDFCetnost& pair) {
  const PairSourceType source = ToPairSourceType(sourceTypeID);
  switch (typeID) {
    case kTypeSum: return pair.EvalSum(source);
    case kTypeMin: return pair.EvalMin(source);
    case kTypeMax: return pair.EvalMax(source);
    default: break;
  }
  if (IsCellType(typeID)) {
    // Type 24 gives index 4, the cell in row 0, column 2. The range test above keeps the index
    // within the eight entries.
    const auto& cell = kCellOfType[typeID - kTypeFirstCell];
    return pair.GetSourceCell(source, cell[0], cell[1]);
  }
  for (const DFMeasure& entry : kFunctionMeasures)
    if (entry.typeID == typeID)
      return (pair.*entry.measure)(source);
  // The statistical types need tests the worker does not compute.
  return GetDFQuantifierKind(typeID) == DFQuantifierKind::Function ? kUndefinedValue : 0.0;
}

double DFQuantifierThreshold(const DFQuantifierParams& params, const CDFCetnost& pair) {
  const PairSourceType source = ToPairSourceType(params.sourceTypeID);
  // With a par of 25, a table sum of 200 gives 50 in condition units, and 1000 rows give 250 in
  // units of all rows. An unknown unit is treated as absolute.
  switch (params.valueTypeID) {
    case kUnitsCondition: return pair.EvalSum(source) * params.valuePar / 100.0;
    case kUnitsAll: return params.rows * params.valuePar / 100.0;
    case kUnitsMax: return pair.EvalMax(source) * params.valuePar / 100.0;
    default: return params.valuePar;
  }
}

// Only a lower bound on "a" of a single table can prune, since a cedent with fewer rows there
// cannot reach it. With 1000 rows and 5 percent of all, the bound is 50: "at least" returns 50,
// "greater" returns 51. Units relative to the table itself leave the bound at 0, because that
// table is not yet known.
int32_t DFMinimalFrequency(const DFQuantifierParams& params) {
  const bool greater = params.relationID == CodeID(CompareType::Greater);
  const bool lowerBound = greater || params.relationID == CodeID(CompareType::GreaterOrEqual);
  if (params.typeID != kTypeFirstCell || (params.sourceTypeID != 1 && params.sourceTypeID != 2) || !lowerBound)
    return 0;
  double bound = 0.0;
  if (params.valueTypeID == kUnitsAbs)
    bound = params.valuePar;
  else if (params.valueTypeID == kUnitsAll)
    bound = params.rows * params.valuePar / 100.0;
  // A bound outside the int range prunes everything or nothing.
  const double f = std::clamp(std::trunc(bound), -1.0e9, 1.0e9);
  // The clamp keeps both the cast and the added 1 within int32_t.
  return static_cast<int32_t>(f) + (greater ? 1 : 0);
}

bool CompareDFModes(const DFQuantifierParams& params, double threshold, double m, double m1, double m2) {
  return CompareByMode(params.relationID, params.sourceTypeID, threshold, m, m1, m2);
}

CDFKvantifikator::CDFKvantifikator(const CDFDFQuantifierSettings& settings) : m_params(settings.GetParams()) {}

// GetValue is called through this, so the derived class supplies the measure; the cedents play no
// part in the verdict.
bool CDFKvantifikator::Evaluate(const CDFCetnost& pair, const CQZFTCedent*, const CQZFTCedent*, const CQZFTCedent*) {
  return EvaluateDFByMode(GetParams(), pair,
                          [this](const CDFCetnost& table, int32_t source) { return GetValue(table, source); });
}

double CDFKvantifikator::GetThreshold(const CDFCetnost& pair) { return DFQuantifierThreshold(GetParams(), pair); }

double CDFKvantifikator::GetValue(const CDFCetnost&, int32_t) { return 0.0; }

double CDFKvantifikatorAgregacni::GetValue(const CDFCetnost& pair, int32_t sourceTypeID) {
  return DFQuantifierValue(GetParams().typeID, sourceTypeID, pair);
}

double CDFKvantifikatorFunkce::GetValue(const CDFCetnost& pair, int32_t sourceTypeID) {
  return DFQuantifierValue(GetParams().typeID, sourceTypeID, pair);
}

// Settings of other modes are passed over: a bound on one table says nothing about rows in the
// other.
int32_t CDFKvantifikatorArray::GetMaxMinimalFrequency(int32_t sourceTypeID) const {
  int32_t result = 0;
  for (const auto& evaluator : m_evaluators)
    if (evaluator->GetParams().sourceTypeID == sourceTypeID)
      result = std::max(result, evaluator->GetMinimalFrequency());
  return result;
}

std::unique_ptr<CDFKvantifikator> CreateDFQuantifier(const CDFDFQuantifierSettings& settings) {
  std::unique_ptr<CDFKvantifikator> evaluator;
  switch (GetDFQuantifierKind(settings.GetParams().typeID)) {
    case DFQuantifierKind::Aggregate: evaluator = std::make_unique<CDFKvantifikatorAgregacni>(settings); break;
    case DFQuantifierKind::Function: evaluator = std::make_unique<CDFKvantifikatorFunkce>(settings); break;
    case DFQuantifierKind::None: return nullptr;
  }
  return evaluator->IsValid() ? std::move(evaluator) : nullptr;
}

} // namespace zelkor
