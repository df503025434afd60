/*
 * Judges a candidate's pair of tables against one quantifier setting. An evaluator fetches the
 * rule afresh from its setting, and EvaluateDKQuantifier picks the test by type: a cell search for
 * "Some", special tests for "FncS" and single-table "FncR", and EvaluateByMode for the rest. The
 * tests draw on DKQuantifierThreshold for the limit and DKQuantifierValue for the measure, which
 * both work from the rule and the pair alone. CreateDKQuantifier chooses the evaluator class by
 * the same type grouping.
 */
#include "workers/sdkl/CDKKvantifikator.h"

#include <algorithm>

#include "core/values/Numbers.h"
#include "workers/sdkl/CDKDKQuantifierSettings.h"

namespace zelkor {

namespace {

constexpr int32_t kUnitsCondition = 1;
constexpr int32_t kUnitsAll = 2;
constexpr int32_t kUnitsMax = 3;

bool IsSingleTableMode(int32_t mode) { return mode >= 1 && mode <= 4; }
bool IsTwoSetMode(int32_t mode) { return mode >= 5 && mode <= 8; }

DKQuantifierParams WithRange(DKQuantifierParams params, const DKCellRange& range) {
  params.fromRow = range.fromRow;
  params.fromCol = range.fromCol;
  params.toRow = range.toRow;
  params.toCol = range.toCol;
  return params;
}

double AggregateValue(int32_t typeID, PairSourceType source, const DKCellRange& r, const CDKCetnost& pair) {
  switch (typeID) {
    case kDKTypeSum: return pair.EvalSum(source, r.fromRow, r.fromCol, r.toRow, r.toCol);
    case kDKTypeMin: return pair.EvalMin(source, r.fromRow, r.fromCol, r.toRow, r.toCol);
    case kDKTypeMax: return pair.EvalMax(source, r.fromRow, r.fromCol, r.toRow, r.toCol);
    case kDKTypeAvg: {
      // The row count is widened before multiplying, so the product is formed in 64 bits. Rows 0
      // to 2 and columns 1 to 4 give 3 * 4 = 12 cells; a count of zero divides by 1 instead.
      const int64_t cells = static_cast<int64_t>(r.toRow - r.fromRow + 1) * (r.toCol - r.fromCol + 1);
      return pair.EvalSum(source, r.fromRow, r.fromCol, r.toRow, r.toCol) /
             static_cast<double>(cells == 0 ? 1 : cells);
    }
    // "Some" ends up here: it has no single value, so only EvaluateSome can judge it.
    default: return kUndefinedValue;
  }
}

// The base test: the value on the mode's table, or the two sets' values
// combined by the mode; an undefined value never passes.
bool EvaluateByMode(const DKQuantifierRule& rule, const CDKCetnost& pair) {
  const int32_t mode = rule.params.sourceTypeID;
  const double threshold = DKQuantifierThreshold(rule, pair);
  if (IsSingleTableMode(mode)) {
    const double value = DKQuantifierValue(rule, mode, pair);
    // The two zeros fill the places of the set values, which exist only in the two-set modes.
    return !IsNaN(value) && CompareByMode(rule.relationID, mode, threshold, value, 0.0, 0.0);
  }
  if (!IsTwoSetMode(mode))
    return false;
  // Sources 1 and 2 are measured separately over the same range, and the mode decides only how
  // CompareByMode combines them. If either is undefined, the test fails.
  const double m1 = DKQuantifierValue(rule, 1, pair);
  const double m2 = DKQuantifierValue(rule, 2, pair);
  return !IsNaN(m1) && !IsNaN(m2) && CompareByMode(rule.relationID, mode, threshold, 0.0, m1, m2);
}

// "Some": a cell of the range on the mode's table meets the relation.
bool EvaluateSome(const DKQuantifierRule& rule, const CDKCetnost& pair) {
  const double threshold = DKQuantifierThreshold(rule, pair);
  const PairSourceType source = ToPairSourceType(rule.params.sourceTypeID);
  const DKCellRange r = DKEvaluationRange(rule.params, pair);
  // Cells outside the table hold nothing; the checks keep a range inside.
  for (int32_t i = std::max(r.fromRow, 0); i <= std::min(r.toRow, pair.GetK() - 1); ++i)
    for (int32_t j = std::max(r.fromCol, 0); j <= std::min(r.toCol, pair.GetL() - 1); ++j)
      if (CompareByRelation(rule.relationID, pair.GetSourceCell(source, i, j), threshold))
        return true;
  return false;
}

// "FncS": the measure meets the relation, and on one table also
// Threshold / 100 >= 1 - value.
bool EvaluateFncS(const DKQuantifierRule& rule, const CDKCetnost& pair) {
  const double threshold = DKQuantifierThreshold(rule, pair);
  const double value = DKQuantifierValue(rule, rule.params.sourceTypeID, pair);
  if (IsNaN(value) || !CompareByRelation(rule.relationID, value, threshold))
    return false;
  // The raw percentage is used here, not the unit-based threshold: 25 demands a value of at least
  // 0.75, on top of the relation already met. Modes 5 to 8 skip this demand.
  return !IsSingleTableMode(rule.params.sourceTypeID) || !(rule.threshold / 100.0 < 1.0 - value);
}

// "FncR" on one table: every row of the range with frequencies has its
// largest cell at the relation to ValuePar percent of the row, and the
// rest of the row within Threshold percent of the range's total.
bool EvaluateFncR(const DKQuantifierRule& rule, const CDKCetnost& pair) {
  const PairSourceType source = ToPairSourceType(rule.params.sourceTypeID);
  const DKCellRange r = DKEvaluationRange(rule.params, pair);
  const double total = pair.EvalSum(source, r.fromRow, r.fromCol, r.toRow, r.toCol);
  // An empty range is refused here, which also keeps the division by the total below from dividing
  // by zero.
  if (DoublesEqual(total, 0.0))
    return false;
  // Rows past the table hold nothing and would be skipped.
  for (int32_t i = r.fromRow; i <= std::min(r.toRow, pair.GetK() - 1); ++i) {
    const double rowSum = pair.EvalSum(source, i, r.fromCol, i, r.toCol);
    // A row without frequencies neither fails the test nor reaches the division by its sum.
    if (rowSum == 0.0)
      continue;
    const double rowMax = pair.EvalMax(source, i, r.fromCol, i, r.toCol);
    // For a row 6, 2, 2 in a range totalling 40, the largest cell is 6 / 10 = 0.6 of the row and
    // the rest is 4 / 40 = 0.1 of the total. The rest is judged row by row, not added up over
    // rows.
    if (!CompareByRelation(rule.relationID, rowMax / rowSum, rule.valuePar / 100.0) ||
        !((rowSum - rowMax) / total <= rule.threshold / 100.0))
      return false;
  }
  return true;
}

} // namespace

DKQuantifierKind GetDKQuantifierKind(int32_t typeID) {
  switch (typeID) {
    case kDKTypeSum:
    case kDKTypeMin:
    case kDKTypeMax:
    case kDKTypeAvg:
    case kDKTypeSome: return DKQuantifierKind::Aggregate;
    default: break;
  }
  // "User" and "Variation" lie below this span, so they get None like unknown IDs.
  return typeID >= kDKTypeChiSq && typeID <= kDKTypeLast ? DKQuantifierKind::Function : DKQuantifierKind::None;
}

DKCellRange DKEvaluationRange(const DKQuantifierParams& params, const CDKCetnost& pair) {
  DKCellRange range{params.fromRow, params.fromCol, params.toRow, params.toCol};
  // The bounds are changed in place in the local copy, so the stored parameters keep their
  // original form.
  pair.NormalizeRanges(range.fromRow, range.fromCol, range.toRow, range.toCol);
  return range;
}

double DKQuantifierValue(const DKQuantifierRule& rule, int32_t sourceTypeID, const CDKCetnost& pair) {
  const DKCellRange range = DKEvaluationRange(rule.params, pair);
  const PairSourceType source = ToPairSourceType(sourceTypeID);
  const int32_t type = rule.params.typeID;
  switch (GetDKQuantifierKind(type)) {
    case DKQuantifierKind::Aggregate: return AggregateValue(type, source, range, pair);
    case DKQuantifierKind::Function:
      if (type == kDKTypeFncR)
        return pair.EvalFncR(source, range.fromRow, range.fromCol, range.toRow, range.toCol);
      {
        DKQuantifierParams params = WithRange(rule.params, range);
        // The requested source replaces the stored mode; otherwise a two-set test asking for
        // source 1 and then 2 would pass its own mode both times.
        params.sourceTypeID = sourceTypeID;
        return ComputeDKQuantifierValue(params, pair);
      }
    case DKQuantifierKind::None: break;
  }
  return 0.0;
}

double DKQuantifierThreshold(const DKQuantifierRule& rule, const CDKCetnost& pair) {
  const PairSourceType source = ToPairSourceType(rule.params.sourceTypeID);
  const int32_t lastRow = pair.GetK() - 1;
  const int32_t lastCol = pair.GetL() - 1;
  switch (rule.params.valueTypeID) {
    // The base is the whole table, not the setting's range: a table sum of 200 with ValuePar 25
    // gives a threshold of 50.
    case kUnitsCondition: return pair.EvalSum(source, 0, 0, lastRow, lastCol) * rule.valuePar / 100.0;
    case kUnitsAll: return rule.params.rows * rule.valuePar / 100.0;
    case kUnitsMax: return pair.EvalMax(source, 0, 0, lastRow, lastCol) * rule.valuePar / 100.0;
    default: return rule.valuePar;
  }
}

bool EvaluateDKQuantifier(const DKQuantifierRule& rule, const CDKCetnost& pair) {
  const bool singleTable = IsSingleTableMode(rule.params.sourceTypeID);
  switch (rule.params.typeID) {
    case kDKTypeSome: return EvaluateSome(rule, pair);
    case kDKTypeFncS: return EvaluateFncS(rule, pair);
    // The row-by-row test needs one table; in other modes the FncR measure is compared like an
    // ordinary value.
    case kDKTypeFncR: return singleTable ? EvaluateFncR(rule, pair) : EvaluateByMode(rule, pair);
    default: return EvaluateByMode(rule, pair);
  }
}

DKQuantifierRule CDKKvantifikator::GetRule() const { return m_settings.GetRule(); }

bool CDKKvantifikator::Evaluate(const CDKCetnost& pair, const CQZFTCedent*, const CQZFTCedent*, const CQZFTCedent*) {
  // The base class goes straight to the mode test, while both derived classes dispatch by type
  // first.
  return EvaluateByMode(GetRule(), pair);
}

double CDKKvantifikator::GetThreshold(const CDKCetnost& pair) { return DKQuantifierThreshold(GetRule(), pair); }

double CDKKvantifikator::GetValue(const CDKCetnost&, int32_t) { return 0.0; }

bool CDKKvantifikatorAgregacni::Evaluate(const CDKCetnost& pair, const CQZFTCedent*, const CQZFTCedent*,
                                         const CQZFTCedent*) {
  return EvaluateDKQuantifier(GetRule(), pair);
}

double CDKKvantifikatorAgregacni::GetValue(const CDKCetnost& pair, int32_t sourceTypeID) {
  return DKQuantifierValue(GetRule(), sourceTypeID, pair);
}

bool CDKKvantifikatorFunkce::Evaluate(const CDKCetnost& pair, const CQZFTCedent*, const CQZFTCedent*,
                                      const CQZFTCedent*) {
  return EvaluateDKQuantifier(GetRule(), pair);
}

double CDKKvantifikatorFunkce::GetValue(const CDKCetnost& pair, int32_t sourceTypeID) {
  return DKQuantifierValue(GetRule(), sourceTypeID, pair);
}

// The evaluator keeps a reference to the settings object, which must therefore outlive it.
std::unique_ptr<CDKKvantifikator> CreateDKQuantifier(const CDKDKQuantifierSettings& settings) {
  std::unique_ptr<CDKKvantifikator> evaluator;
  switch (GetDKQuantifierKind(settings.GetRule().params.typeID)) {
    case DKQuantifierKind::Aggregate: evaluator = std::make_unique<CDKKvantifikatorAgregacni>(settings); break;
    case DKQuantifierKind::Function: evaluator = std::make_unique<CDKKvantifikatorFunkce>(settings); break;
    case DKQuantifierKind::None: return nullptr;
  }
  // The explicit move is needed because the conditional expression would otherwise copy the
  // unique_ptr, which cannot be copied. A null result means the setting has no evaluator.
  return evaluator->IsValid() ? std::move(evaluator) : nullptr;
}

} // namespace zelkor
