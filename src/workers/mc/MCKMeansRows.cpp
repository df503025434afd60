#include "workers/mc/MCKMeansRows.h"

#include <algorithm>
#include <bit>

#include "schema/system/BuiltInRows.h"
#include "workers/mc/MCCardRows.h"

namespace zelkor {

namespace {

// A hash of a vector's bits: vectors equal bit for bit hash alike.
uint64_t HashOfBits(const double* values, int32_t n) {
  uint64_t hash = 0;
  for (int32_t i = 0; i < n; ++i) {
    hash = (hash ^ std::bit_cast<uint64_t>(values[i])) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 29;
  }
  return hash;
}

bool SameBits(const double* a, const double* b, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (std::bit_cast<uint64_t>(a[i]) != std::bit_cast<uint64_t>(b[i]))
      return false;
  }
  return true;
}

} // namespace

MCKMeansRows::MCKMeansRows(const MCData& data, const CKartaVlastnosti& condition)
    : m_dimension(data.GetDimension()), m_centerTypes(data.set.GetCenterTypeIDs()),
      m_weights(data.set.GetWorkingWeights()) {
  m_rows.reserve(static_cast<size_t>(std::max(condition.Count(), 0)));
  (void)WalkCardRows(
      condition, data.rowCount,
      [&] {
        m_breakChecks.push_back(GetCount());
        return true;
      },
      [&](int32_t row) {
        m_rows.push_back(row);
        return true;
      });
  if (data.distanceTypeID == static_cast<int32_t>(MCDistanceType::Euclidean))
    m_hasDistinct = FindDistinctVectors(data);
}

bool MCKMeansRows::FindDistinctVectors(const MCData& data) {
  const int32_t n = m_dimension;
  if (n <= 0)
    return false;
  // Open addressing over the distinct vectors' indices, at most half full.
  int shift = 64 - 6;
  std::vector<int32_t> slots(size_t{1} << (64 - shift), -1);
  const auto slotOf = [&](const double* values) {
    const size_t mask = slots.size() - 1;
    for (size_t slot = HashOfBits(values, n) >> shift;; slot = (slot + 1) & mask) {
      const int32_t distinct = slots[slot];
      if (distinct < 0 || SameBits(GetDistinctValues(distinct), values, n))
        return slot;
    }
  };
  m_distinctOf.reserve(m_rows.size());
  for (const int32_t row : m_rows) {
    const CDoubleArray& vector = data.VectorOf(row);
    if (vector.GetSize() < n)
      return false;
    const double* values = vector.GetData();
    const size_t slot = slotOf(values);
    if (slots[slot] < 0) {
      slots[slot] = GetDistinctCount();
      m_distinctValues.insert(m_distinctValues.end(), values, values + n);
      if (2 * static_cast<size_t>(GetDistinctCount()) > slots.size()) {
        --shift;
        slots.assign(size_t{1} << (64 - shift), -1);
        for (int32_t distinct = 0; distinct < GetDistinctCount(); ++distinct)
          slots[slotOf(GetDistinctValues(distinct))] = distinct;
      }
      m_distinctOf.push_back(GetDistinctCount() - 1);
      continue;
    }
    m_distinctOf.push_back(slots[slot]);
  }
  return true;
}

int32_t MCKMeansRows::FindRow(int32_t row) const {
  const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), row);
  return found != m_rows.end() && *found == row ? static_cast<int32_t>(found - m_rows.begin()) : -1;
}

int32_t MCUndrawnRows::GetCount() const {
  if (m_listed)
    return static_cast<int32_t>(m_undrawn.size());
  return m_rows.GetCount() - static_cast<int32_t>(m_drawnIndices.size());
}

int32_t MCUndrawnRows::Take(int32_t index) {
  if (m_listed) {
    const int32_t row = m_undrawn[static_cast<size_t>(index)];
    m_undrawn.erase(m_undrawn.begin() + index);
    return row;
  }
  // The index-th undrawn row lies past every drawn place at or before it.
  int32_t place = index;
  auto next = m_drawnIndices.begin();
  for (; next != m_drawnIndices.end() && *next <= place; ++next)
    ++place;
  m_drawnIndices.insert(next, place);
  if (m_drawnIndices.size() > kPlacesKept) {
    m_undrawn.reserve(static_cast<size_t>(GetCount()));
    auto drawn = m_drawnIndices.begin();
    for (int32_t i = 0; i < m_rows.GetCount(); ++i) {
      if (drawn != m_drawnIndices.end() && *drawn == i)
        ++drawn;
      else
        m_undrawn.push_back(m_rows.GetRow(i));
    }
    m_listed = true;
  }
  return m_rows.GetRow(place);
}

} // namespace zelkor
