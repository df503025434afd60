// The reads of the column kinds that compute a value per row (GetValue
// between BeginRead and EndRead): all values, the value lists and the
// statistics, with the same limits, progress and Cancel as the reads that
// are one SQL statement.
#pragma once

#include <cstdint>
#include <vector>

#include "core/CExtObArray.h"

namespace zelkor {

class AttributeReadTarget;
class CGenerovaniInfoDlg;
class CQZDataColumn;
class CQZValue;
class CSortQZValueArray;

class ComputedColumnReads {
public:
  // As CQZDataColumn::ReadAllValues; false also when a row cannot be
  // computed.
  [[nodiscard]] static bool ReadAllValues(CQZDataColumn& column, CExtObArray<CQZValue>& values, bool limited,
                                          int32_t maximum, bool& tooMany, bool& interrupted);
  // As CQZDataColumn::ReadValueLists, without per-row numbers for texts;
  // false when a row cannot be computed, the read was interrupted or the
  // distinct list grew too long.
  [[nodiscard]] static bool ReadValueLists(CQZDataColumn& column, bool distinctWanted, CSortQZValueArray& values,
                                           std::vector<uint32_t>& counts, bool limited, int32_t maximum, bool& tooMany,
                                           bool rowValuesWanted, std::vector<double>& rowValues, bool histogramWanted,
                                           std::vector<int32_t>& histogram, int32_t buckets, bool& interrupted);
  // Minimum, maximum, mean and deviation over every row: text lengths in
  // characters (NULL 0), numbers without NULLs; DateTime columns get none.
  // Ready and Save after the pass; a failed or interrupted pass clears
  // Ready.
  [[nodiscard]] static bool LoadStatInfo(CQZDataColumn& column);

  // Reads every row in order (computed rows come only in sequence) and
  // hands table row k to attribute row k - ItemShift where that row exists,
  // as the SQL kinds do. False when a row cannot be computed (reported
  // through the attribute) or `progress` asks to stop.
  [[nodiscard]] static bool ReadIntoAttribute(CQZDataColumn& column, AttributeReadTarget& attribute, int32_t taskID,
                                              CGenerovaniInfoDlg* progress);

private:
  // Connected, the matrix in the analysed data and, for the value reads,
  // the column Ready; then BeginRead.
  [[nodiscard]] static bool Begin(CQZDataColumn& column, bool needsReady);
};

} // namespace zelkor
