// The arithmetic of a K x L quantifier setting: its value on the contingency
// table of a row and a column attribute. Pure functions over the columns of
// the setting that matter, shared by the setting, the reports and the tests.
#pragma once

#include <cstdint>

#include "counting/CKLCetnost.h"
#include "counting/AttributeReads.h"
#include "tasks/FTQuantifierValue.h"

namespace zelkor {

// The columns of a tdKLQuantifier row that the value depends on, and the
// record count of the task's data matrix.
struct KLQuantifierParams {
  int32_t typeID = 0;
  int32_t tableValueTypeID = 1;
  int32_t valueTypeID = 4;
  int32_t fromRow = 0;
  int32_t fromCol = 0;
  int32_t toRow = -100;
  int32_t toCol = -100;
  bool patternNormalize = false;
  bool kendallAbsolute = true;
  int32_t rows = 0;
};

// Table value types.
inline constexpr int32_t kKLTableAbs = 1;
inline constexpr int32_t kKLTableRelCondition = 2;
inline constexpr int32_t kKLTableRelRow = 3;
inline constexpr int32_t kKLTableRelCol = 4;

// Value types (what the threshold is relative to).
inline constexpr int32_t kKLValueRelCondition = 1;
inline constexpr int32_t kKLValueRelAll = 2;
inline constexpr int32_t kKLValueRelFrequencyMax = 3;
inline constexpr int32_t kKLValueAbs = 4;

inline constexpr int32_t kKLTypePattDiffSum = 17;
inline constexpr int32_t kKLTypePattDiffMax = 19;

bool IsKLPatternType(int32_t typeID);

// T as the table value type reads it: percent of its sum truncated to an
// integer, of its row's or its column's sum, or unchanged.
CKLCetnost TransformKLTable(int32_t tableValueTypeID, const CKLCetnost& table);

// What types 1 to 4 divide by: the table's sum, the rows or its largest
// cell, each over 100, by the value type; 1 otherwise. A 0 stays 0.
double KLValueNormaliser(const KLQuantifierParams& params, const CKLCetnost& transformed);

// The value of the setting on the table already transformed; `pattern`
// (types 17 to 19) is transformed the same way.
double ComputeKLQuantifierValue(const KLQuantifierParams& params, const CKLCetnost& transformed,
                                const CKLCetnost& pattern);

// The pattern of types 17 to 19: the stored pattern's table, else the table
// of the two attributes over all rows, each rescaled to percent when the
// setting normalises and transformed as the table; else a zeroRows x
// zeroCols table of zeros.
template <CategoryCardSource R, CategoryCardSource C>
CKLCetnost BuildKLPatternTable(const KLQuantifierParams& params, const CKLCetnost* stored, const R* rowAttribute,
                               const C* colAttribute, int32_t zeroRows, int32_t zeroCols) {
  CKLCetnost pattern;
  if (stored != nullptr) {
    pattern = *stored;
  } else if (rowAttribute != nullptr && colAttribute != nullptr && rowAttribute->HasCategoryCards() &&
             colAttribute->HasCategoryCards()) {
    pattern = BuildKLCetnost(*rowAttribute, *colAttribute, nullptr);
  } else {
    return CKLCetnost(zeroRows, zeroCols);
  }
  if (params.patternNormalize)
    pattern = pattern.MakeRelative(TruncToInt32(pattern.GetSum()));
  return TransformKLTable(params.tableValueTypeID, pattern);
}

// Every step of the value: transform, pattern when the type needs one, value.
template <CategoryCardSource R, CategoryCardSource C>
double ComputeKLQuantifierValue(const KLQuantifierParams& params, const CKLCetnost& table, const CKLCetnost* stored,
                                const R* rowAttribute, const C* colAttribute, int32_t zeroRows, int32_t zeroCols) {
  const CKLCetnost pattern = IsKLPatternType(params.typeID)
                                 ? BuildKLPatternTable(params, stored, rowAttribute, colAttribute, zeroRows, zeroCols)
                                 : CKLCetnost();
  return ComputeKLQuantifierValue(params, TransformKLTable(params.tableValueTypeID, table), pattern);
}

} // namespace zelkor
