/*
 * Stores a zero-filled integer table as a vector of rows and keeps its dimensions beside it.
 * SetSize must succeed before a cell is read or written, because GetAt and SetAt assert IsCell,
 * which tests against the stored dimensions. Resizing or freeing discards the cells but leaves the
 * user's separate value alone.
 */
#include "core/arrays/CGridTabLong.h"

#include <cassert>
#include <cstddef>

namespace zelkor {

bool CGridTabLong::SetSize(int32_t rows, int32_t columns) {
  if (rows < 0 || columns < 0)
    return false;
  m_rows.assign(static_cast<size_t>(rows), std::vector<int32_t>(static_cast<size_t>(columns), 0));
  m_rowCount = rows;
  m_columnCount = columns;
  m_allocated = true;
  return true;
}

// With both counts at -1, IsCell rejects every position until the next SetSize.
void CGridTabLong::Free() {
  m_rows.clear();
  m_rowCount = -1;
  m_columnCount = -1;
  m_allocated = false;
}

bool CGridTabLong::IsCell(int32_t row, int32_t column) const {
  return row >= 0 && row < m_rowCount && column >= 0 && column < m_columnCount;
}

int32_t CGridTabLong::GetAt(int32_t row, int32_t column) const {
  assert(IsCell(row, column) && "CGridTabLong: cell outside the table");
  return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void CGridTabLong::SetAt(int32_t row, int32_t column, int32_t value) {
  assert(IsCell(row, column) && "CGridTabLong: cell outside the table");
  m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = value;
}

} // namespace zelkor
