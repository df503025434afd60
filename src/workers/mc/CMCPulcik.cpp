#include "workers/mc/CMCPulcik.h"

#include <algorithm>
#include <limits>

#include "core/AppLog.h"
#include "core/Numbers.h"

namespace zelkor {

bool CMCPulcik::Resize(int32_t n) {
  if (m_entries && m_rowCount == n)
    return true;
  Free();
  m_rowCount = n;
  return n <= 0 || AllocaTab();
}

bool CMCPulcik::AllocaTab() {
  const size_t count = RowStart(std::max(m_rowCount, 1));
  const bool fits = count <= std::numeric_limits<size_t>::max() / sizeof(double);
  void* block = fits && count > 0 ? m_allocator(count * sizeof(double)) : nullptr;
  if (count > 0 && block == nullptr) {
    LogError("CMCPulcik::AllocaTab - out of memory");
    Free();
    return false;
  }
  m_entries.reset(static_cast<double*>(block));
  std::fill_n(m_entries.get(), count, kUndefinedValue);
  return true;
}

void CMCPulcik::Free() {
  m_entries.reset();
  m_rowCount = -1;
}

bool CMCPulcik::CopyFrom(const CMCPulcik& other) {
  if (!Resize(other.m_rowCount))
    return false;
  if (m_rowCount > 1)
    std::copy_n(other.m_entries.get(), RowStart(m_rowCount), m_entries.get());
  return true;
}

bool CMCPulcik::FindMinimum(int32_t& i, int32_t& j) const {
  if (m_rowCount < 2)
    return false;
  i = 1;
  j = 0;
  double best = Get(1, 0);
  for (int32_t row = 1; row < m_rowCount; ++row) {
    const double* entries = m_entries.get() + RowStart(row);
    for (int32_t column = 0; column < row; ++column) {
      if (entries[column] < best) {
        best = entries[column];
        i = row;
        j = column;
      }
    }
  }
  return true;
}

void CMCPulcik::RemoveRowAndColumn(int32_t k) {
  if (k < 0 || k >= m_rowCount)
    return;
  // Entries only move towards the block's start, so one forward pass in
  // the new order never overwrites an entry still to be moved.
  double* entries = m_entries.get();
  size_t target = RowStart(k);
  for (int32_t row = k + 1; row < m_rowCount; ++row) {
    const size_t source = RowStart(row);
    for (int32_t column = 0; column < row; ++column) {
      if (column != k)
        entries[target++] = entries[source + static_cast<size_t>(column)];
    }
  }
  --m_rowCount;
}

int32_t CMCPulcik::Merge(int32_t a, int32_t b) {
  RemoveRowAndColumn(a);
  RemoveRowAndColumn(a < b ? b - 1 : b);
  // The two rows removed free more entries than the new row needs, so the
  // block holds it without growing.
  const int32_t newRow = m_rowCount;
  ++m_rowCount;
  std::fill_n(m_entries.get() + RowStart(newRow), newRow, kUndefinedValue);
  return newRow;
}

} // namespace zelkor
