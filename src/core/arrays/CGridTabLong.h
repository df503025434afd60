// A table of 32-bit integers held as separately allocated rows.
#pragma once

#include <cstdint>
#include <vector>

namespace zelkor {

class CGridTabLong {
public:
  CGridTabLong() = default;

  // Replaces the table by one of rows x columns cells, all 0. False for a
  // negative size (the table is then left as it was).
  [[nodiscard]] bool SetSize(int32_t rows, int32_t columns);
  // Frees every row; the table is unsized again.
  void Free();

  // Both -1 until the table is sized.
  int32_t GetRowCount() const { return m_rowCount; }
  int32_t GetColumnCount() const { return m_columnCount; }
  bool IsAllocated() const { return m_allocated; }
  bool IsCell(int32_t row, int32_t column) const;
  // The cell must exist (IsCell).
  int32_t GetAt(int32_t row, int32_t column) const;
  void SetAt(int32_t row, int32_t column, int32_t value);

  // A value kept for the table's user; -99 after construction.
  int32_t GetValue() const { return m_value; }
  void SetValue(int32_t value) { m_value = value; }

private:
  std::vector<std::vector<int32_t>> m_rows;
  int32_t m_rowCount = -1;
  int32_t m_columnCount = -1;
  bool m_allocated = false;
  int32_t m_value = -99;
};

} // namespace zelkor
