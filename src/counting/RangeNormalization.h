// Shared rule of the frequency tables for a bound given as a percentage: a
// negative bound v stands for index trunc(-v/100 * dimension), at most the last.
#pragma once

#include <cstdint>

namespace zelkor {

// v unchanged when it is not negative; the dimension counts as 0 when unsized.
inline int32_t PercentBoundToIndex(int32_t v, int32_t dimension) {
  if (v >= 0) {
    return v;
  }
  const int32_t size = dimension > 0 ? dimension : 0;
  const int32_t index = static_cast<int32_t>(-static_cast<double>(v) / 100.0 * size);
  return index >= size ? size - 1 : index;
}

// The bounds of a rows x cols range converted as percentages, only when toRow
// and toCol are both negative.
inline void NormalizePercentRange(int32_t& fromRow, int32_t& fromCol, int32_t& toRow, int32_t& toCol, int32_t rows,
                                  int32_t cols) {
  if (toRow >= 0 || toCol >= 0) {
    return;
  }
  fromRow = PercentBoundToIndex(fromRow, rows);
  toRow = PercentBoundToIndex(toRow, rows);
  fromCol = PercentBoundToIndex(fromCol, cols);
  toCol = PercentBoundToIndex(toCol, cols);
}

} // namespace zelkor
