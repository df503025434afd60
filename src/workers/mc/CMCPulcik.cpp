#include "workers/mc/CMCPulcik.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/files/AppLog.h"
#include "core/values/Numbers.h"

namespace zelkor {

bool CMCPulcik::Resize(int32_t n) {
  if (m_entries && m_rowCount == n)
    return true;
  Free();
  m_rowCount = n;
  return n <= 0 || AllocaTab();
}

bool CMCPulcik::AllocaTab() {
  const size_t count = SlotStart(std::max(m_rowCount, 1));
  const bool fits = count <= std::numeric_limits<size_t>::max() / sizeof(double);
  void* block = fits && count > 0 ? m_allocator(count * sizeof(double)) : nullptr;
  if (count > 0 && block == nullptr) {
    LogError("CMCPulcik::AllocaTab - out of memory");
    Free();
    return false;
  }
  m_entries.reset(static_cast<double*>(block));
  std::fill_n(m_entries.get(), count, kUndefinedValue);
  m_slots.resize(static_cast<size_t>(m_rowCount));
  std::iota(m_slots.begin(), m_slots.end(), 0);
  m_freeSlots.clear();
  m_rowMinimum.assign(static_cast<size_t>(m_rowCount), kUnknown);
  return true;
}

void CMCPulcik::Free() {
  m_entries.reset();
  m_slots = std::vector<int32_t>();
  m_freeSlots = std::vector<int32_t>();
  m_rowMinimum = std::vector<int32_t>();
  m_rowCount = -1;
}

bool CMCPulcik::CopyFrom(const CMCPulcik& other) {
  if (other.m_rowCount <= 1 || !other.m_entries)
    return Resize(other.m_rowCount);
  // The other's block keeps the slots of its original row count.
  const auto slotCount = static_cast<int32_t>(other.m_slots.size() + other.m_freeSlots.size());
  if (!Resize(slotCount))
    return false;
  std::copy_n(other.m_entries.get(), SlotStart(slotCount), m_entries.get());
  m_rowCount = other.m_rowCount;
  m_slots = other.m_slots;
  m_freeSlots = other.m_freeSlots;
  m_rowMinimum = other.m_rowMinimum;
  return true;
}

void CMCPulcik::Set(int32_t row, int32_t column, double value) {
  Entry(SlotOf(row), SlotOf(column)) = value;
  m_rowMinimum[static_cast<size_t>(row)] = kUnknown;
}

void CMCPulcik::GetDistancesOf(int32_t k, double* out) const {
  const int32_t slot = SlotOf(k);
  for (int32_t row = 0; row < k; ++row)
    out[row] = Entry(slot, SlotOf(row));
  // Column k of the later rows: one entry per row, a cache line apart, so
  // fetched a few rows ahead.
  constexpr int32_t kAhead = 16;
  for (int32_t row = k + 1; row < m_rowCount; ++row) {
    if (row + kAhead < m_rowCount)
      __builtin_prefetch(&Entry(SlotOf(row + kAhead), slot));
    out[row] = Entry(SlotOf(row), slot);
  }
}

int32_t CMCPulcik::FindRowMinimum(int32_t row) const {
  const int32_t slot = SlotOf(row);
  int32_t found = kNone;
  double smallest = 0;
  for (int32_t column = 0; column < row; ++column) {
    const double entry = Entry(slot, SlotOf(column));
    if (found == kNone ? !std::isnan(entry) : entry < smallest) {
      found = column;
      smallest = entry;
    }
  }
  return found;
}

bool CMCPulcik::FindMinimum(int32_t& i, int32_t& j) const {
  if (m_rowCount < 2)
    return false;
  // The first strictly smaller entry in row-major order, starting from
  // [1][0]: a NaN there is never beaten; otherwise NaN entries never win,
  // so each row's first smallest number stands for the row.
  i = 1;
  j = 0;
  double best = Get(1, 0);
  if (std::isnan(best))
    return true;
  for (int32_t row = 1; row < m_rowCount; ++row) {
    int32_t& column = m_rowMinimum[static_cast<size_t>(row)];
    if (column == kUnknown)
      column = FindRowMinimum(row);
    if (column != kNone && Get(row, column) < best) {
      best = Get(row, column);
      i = row;
      j = column;
    }
  }
  return true;
}

void CMCPulcik::RemoveRowAndColumn(int32_t k) {
  if (k < 0 || k >= m_rowCount)
    return;
  // Later rows lose column k: a row's smallest entry keeps its place unless
  // it lay there.
  for (int32_t row = k + 1; row < m_rowCount; ++row) {
    int32_t& minimum = m_rowMinimum[static_cast<size_t>(row)];
    if (minimum == k)
      minimum = kUnknown;
    else if (minimum > k)
      --minimum;
  }
  m_freeSlots.push_back(SlotOf(k));
  m_slots.erase(m_slots.begin() + k);
  m_rowMinimum.erase(m_rowMinimum.begin() + k);
  --m_rowCount;
}

int32_t CMCPulcik::Merge(int32_t a, int32_t b) {
  RemoveRowAndColumn(a);
  RemoveRowAndColumn(a < b ? b - 1 : b);
  // Two slots were freed; the new row takes one, so the block never grows.
  const int32_t newRow = m_rowCount;
  m_slots.push_back(m_freeSlots.back());
  m_freeSlots.pop_back();
  m_rowMinimum.push_back(kUnknown);
  ++m_rowCount;
  for (int32_t column = 0; column < newRow; ++column)
    Entry(SlotOf(newRow), SlotOf(column)) = kUndefinedValue;
  return newRow;
}

} // namespace zelkor
