// The reads of the column kinds that compute a value per row (query,
// hypothesis, principal-component and geo columns): every row's value comes
// from the column's GetValue, rows 0 to RecordCount - 1 in key order, after
// PrepareSourceData and BeginRead and before EndRead. The limits, progress
// and Cancel are those of the reads that are one SQL statement.
#pragma once

#include <cstdint>
#include <vector>

#include "core/arrays/CExtObArray.h"
#include "core/arrays/Owning.h"

namespace zelkor {

class AttributeReadTarget;
class CGenerovaniInfoDlg;
class CQZDataColumn;
class CQZValue;
class CSortQZValueArray;

// The wait dialog of a computed read shows above this many rows.
inline constexpr int32_t kComputedReadWaitRows = 1999;

class ComputedColumnReads {
public:
  // As CQZDataColumn::ReadAllValues; false also when the column cannot be
  // read (matrix not in the analysed data, column not Ready, preparation or
  // BeginRead failed) or a row cannot be computed.
  [[nodiscard]] static bool ReadAllValues(CQZDataColumn& column, Owning<CExtObArray<CQZValue>>& values, bool limited,
                                          int32_t maximum, bool& tooMany, bool& interrupted);
  // As CQZDataColumn::ReadValueLists, without per-row numbers for texts;
  // per-row numbers start undefined. False as ReadAllValues, and when the
  // read was interrupted or the distinct list overran 20000 entries without
  // a histogram.
  [[nodiscard]] static bool ReadValueLists(CQZDataColumn& column, bool distinctWanted, CSortQZValueArray& values,
                                           std::vector<uint32_t>& counts, bool limited, int32_t maximum, bool& tooMany,
                                           bool rowValuesWanted, std::vector<double>& rowValues, bool histogramWanted,
                                           std::vector<int32_t>& histogram, int32_t buckets, bool& interrupted);
  // The column prepared afresh, then minimum, maximum, mean and
  // variability of the numbers (NULLs skipped) or of the text lengths in
  // characters (every row counted, NULL as 0); none for other sub-types.
  // Ready and Save on success; Ready cleared when preparation, a row or
  // the operator stopped it. False without a connection or when the matrix
  // is not in the analysed data (nothing changed).
  [[nodiscard]] static bool LoadStatInfo(CQZDataColumn& column);
  // Reads every row in order (computed rows come only in sequence) and
  // hands table row k to attribute row k - ItemShift where that row exists,
  // as the SQL kinds do. False when preparation or BeginRead fails, a row
  // cannot be computed (reported through the attribute) or `progress` asks
  // to stop.
  [[nodiscard]] static bool ReadIntoAttribute(CQZDataColumn& column, AttributeReadTarget& attribute, int32_t taskID,
                                              CGenerovaniInfoDlg* progress);
};

} // namespace zelkor
