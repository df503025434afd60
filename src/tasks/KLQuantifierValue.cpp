/*
 * Computes the value of a K x L quantifier from a contingency table. The table is first brought
 * into the wanted unit by TransformKLTable; ComputeKLQuantifierValue then picks the measure by
 * type number, through arrays of member pointers or a direct call. Sum, minimum, maximum and
 * average are divided by a normaliser, while the statistics and pattern differences are returned
 * undivided. No state is kept between calls.
 */
#include "tasks/KLQuantifierValue.h"

#include <iterator>

namespace zelkor {

namespace {

using KLRangeMeasure = double (CKLCetnost::*)(int32_t, int32_t, int32_t, int32_t) const;
using KLPatternMeasure = double (CKLCetnost::*)(int32_t, int32_t, int32_t, int32_t, const CKLCetnost&) const;

constexpr int32_t KLkTypeSum = 1;
constexpr int32_t KLkTypeAvg = 4;
constexpr int32_t KLkTypeChiSq = 7;
constexpr int32_t KLkTypeKendall = 14;

// Types 1 to 3, divided by the normaliser.
constexpr KLRangeMeasure KLkDividedMeasures[] = {&CKLCetnost::SumInRange, &CKLCetnost::MinInRange,
                                             &CKLCetnost::MaxInRange};
// Types 7 to 16 (Kendall's by its own call); null where the type has no value.
constexpr KLRangeMeasure KLkStatisticMeasures[] = {
    &CKLCetnost::ChiSqInRange,        &CKLCetnost::FncSInRange,      nullptr,
    &CKLCetnost::CondEntropyInRange,  &CKLCetnost::InfoDependenceInRange,
    nullptr,                          &CKLCetnost::MutualInfoInRange, nullptr,
    &CKLCetnost::AsymInfoCoefInRange, &CKLCetnost::CramerVInRange};
// Indexed by type less kKLTypePattDiffSum, so the order must follow the type numbers 17, 18 and
// 19.
constexpr KLPatternMeasure KLkPatternMeasures[] = {&CKLCetnost::PatternDiffSumInRange,
                                               &CKLCetnost::PatternDiffMinInRange,
                                               &CKLCetnost::PatternDiffMaxInRange};

template <class Table>
bool KLInTable(const Table& table, int32_t typeID, int32_t first) {
  // Guards the array index: with three entries and first 1, types 1 to 3 pass, while 0 and 4 do
  // not.
  return typeID >= first && typeID < first + static_cast<int32_t>(std::size(table));
}

double KLAverageValue(const KLQuantifierParams& p, const CKLCetnost& t) {
  const int64_t cells = t.RangeCellCount(p.fromRow, p.fromCol, p.toRow, p.toCol);
  // A range without cells gives 0 instead of a division by zero.
  return cells == 0 ? 0.0 : t.SumInRange(p.fromRow, p.fromCol, p.toRow, p.toCol) / static_cast<double>(cells);
}

} // namespace

bool IsKLPatternType(int32_t typeID) { return typeID >= kKLTypePattDiffSum && typeID <= kKLTypePattDiffMax; }

CKLCetnost TransformKLTable(int32_t tableValueTypeID, const CKLCetnost& table) {
  switch (tableValueTypeID) {
    case kKLTableRelCondition: return table.MakeRelative(TruncToInt32(table.GetSum()));
    case kKLTableRelRow: return table.MakeRowRelative();
    case kKLTableRelCol: return table.MakeColRelative();
    default: return table;
  }
}

// Sum and largest cell come from the transformed table, so they are in the same unit as the value
// they divide. With a sum of 250 the divisor is 2.5, and a range sum of 50 becomes 20 percent.
double KLValueNormaliser(const KLQuantifierParams& params, const CKLCetnost& transformed) {
  switch (params.valueTypeID) {
    case kKLValueRelCondition: return transformed.GetSum() / 100.0;
    case kKLValueRelAll: return params.rows / 100.0;
    case kKLValueRelFrequencyMax: return transformed.Max() / 100.0;
    default: return 1.0;
  }
}

double ComputeKLQuantifierValue(const KLQuantifierParams& p, const CKLCetnost& t, const CKLCetnost& pattern) {
  const int32_t type = p.typeID;
  if (KLInTable(KLkDividedMeasures, type, KLkTypeSum))
    return (t.*KLkDividedMeasures[type - KLkTypeSum])(p.fromRow, p.fromCol, p.toRow, p.toCol) / KLValueNormaliser(p, t);
  if (type == KLkTypeAvg)
    return KLAverageValue(p, t) / KLValueNormaliser(p, t);
  // Must come before the statistics lookup: type 14 lies within 7 to 16, but its slot there is
  // null and would give 0. The call also needs the extra kendallAbsolute argument.
  if (type == KLkTypeKendall)
    return t.TauBInRange(p.fromRow, p.fromCol, p.toRow, p.toCol, p.kendallAbsolute);
  if (KLInTable(KLkStatisticMeasures, type, KLkTypeChiSq)) {
    // Type 10, for example, has index 3, the conditional entropy; types 9 and 12 meet a null slot
    // and give 0.
    const KLRangeMeasure measure = KLkStatisticMeasures[type - KLkTypeChiSq];
    return measure == nullptr ? 0.0 : (t.*measure)(p.fromRow, p.fromCol, p.toRow, p.toCol);
  }
  if (IsKLPatternType(type))
    return (t.*KLkPatternMeasures[type - kKLTypePattDiffSum])(p.fromRow, p.fromCol, p.toRow, p.toCol, pattern);
  // Some, Variation, FncR, User and unknown types have no value.
  return 0.0;
}

} // namespace zelkor
