// The reads of the computed column kinds (query, hypothesis, principal-
// component and geo columns): every row's value comes from the column's
// GetValue, rows 0 to RecordCount - 1 in key order, around PrepareSourceData,
// BeginRead and EndRead. The limits, progress and interruption are those of
// the SQL reads.
#pragma once

#include <cstdint>
#include <vector>

#include "core/CExtObArray.h"

namespace zelkor {

class CQZDataColumn;
class CQZValue;
class CSortQZValueArray;

// The wait dialog of a computed read shows from this many rows on.
inline constexpr int32_t kComputedReadWaitRows = 1999;

// ReadAllValues over GetValue; false when the column cannot be read (matrix
// not in the analysed data, column not Ready, preparation or BeginRead
// failed), a GetValue failed or the limit failed the read.
[[nodiscard]] bool ReadComputedValues(CQZDataColumn& column, CExtObArray<CQZValue>& values, bool limited,
                                      int32_t maximum, bool& tooMany, bool& interrupted);
// ReadValueLists over GetValue; false also when the distinct list overran
// 20000 entries without a histogram, or the read was interrupted.
[[nodiscard]] bool ReadComputedValueLists(CQZDataColumn& column, bool distinctWanted, CSortQZValueArray& values,
                                          std::vector<uint32_t>& counts, bool limited, int32_t maximum, bool& tooMany,
                                          bool rowValuesWanted, std::vector<double>& rowValues, bool histogramWanted,
                                          std::vector<int32_t>& histogram, int32_t buckets, bool& interrupted);
// LoadStatInfo over GetValue: the column prepared afresh, then minimum,
// maximum, mean and variability of the numbers (NULLs skipped) or of the
// text lengths in characters (every row counted); none for other sub-types.
// Ready and Save on success; Ready cleared when preparation, a row or the
// operator stopped it. False without a connection or when the matrix is not
// in the analysed data (nothing changed).
[[nodiscard]] bool LoadComputedStatInfo(CQZDataColumn& column);

} // namespace zelkor
