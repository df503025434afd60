#include "workers/mc/MCKMeansRows.h"

#include <algorithm>

#include "schema/system/BuiltInRows.h"
#include "workers/mc/MCCardRows.h"

namespace zelkor {

MCKMeansRows::MCKMeansRows(const MCData& data, const CKartaVlastnosti& condition)
    : m_dimension(data.GetDimension()), m_centerTypes(data.set.GetCenterTypeIDs()),
      m_weights(data.set.GetWorkingWeights()) {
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
  if (data.distanceTypeID != static_cast<int32_t>(MCDistanceType::Euclidean))
    return;
  const auto complete = [&](int32_t row) { return data.VectorOf(row).GetSize() >= m_dimension; };
  if (!std::all_of(m_rows.begin(), m_rows.end(), complete))
    return;
  m_values.resize(m_rows.size() * static_cast<size_t>(m_dimension));
  double* values = m_values.data();
  for (const int32_t row : m_rows)
    values = std::copy_n(data.VectorOf(row).GetData(), m_dimension, values);
  m_hasValues = true;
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
