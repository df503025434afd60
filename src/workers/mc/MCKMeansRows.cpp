/*
 * Gathers the rows of one condition, and for the Euclidean distance packs their vectors into one
 * block that many clustering passes can reuse; it also draws rows without repetition. The
 * constructor walks the condition's card once, then either finds the distinct vectors by hashing
 * or gives up on sharing and copies every row's vector. The sample is asked first, and the search
 * itself can still switch over midway. A false result on that path leaves the object with its rows
 * but without usable vectors. The undrawn rows work on places in the row list, first through a
 * short sorted list of draws, later through a count tree.
 */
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
    // The product gathers its mixing in the high bits, which the tables take as the slot number;
    // the shift below brings them down again for the next value.
    hash = (hash ^ std::bit_cast<uint64_t>(values[i])) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 29;
  }
  return hash;
}

// Comparing bits rather than numbers keeps 0.0 and -0.0 apart and lets a NaN match its own
// pattern, so a shared vector is exactly the one each of its rows had.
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
  (void)WalkCardRows( // nothing ends the walk early: always true
      condition, data.rowCount,
      [&] {
        // The count so far is the index of the next row, so VisitRows can repeat the looks at the
        // same points: an entry of 500 means a look after indices 0 to 499.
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
  // Gives the slot holding an equal vector, or the free slot where it belongs. It captures shift
  // and slots by reference, so it follows the table when that grows; slot numbers found before
  // then are void.
  const auto slotOf = [&](const double* values) {
    const size_t mask = slots.size() - 1;
    for (size_t slot = HashOfBits(values, n) >> shift;; slot = (slot + 1) & mask) {
      const int32_t distinct = slots[slot];
      if (distinct < 0 || SameBits(GetDistinctValues(distinct), values, n))
        return slot;
    }
  };
  if (SampleLooksDistinct(data))
    return HoldEveryRow(data);
  // With 3000 rows up to 1500 distinct vectors are kept and the 1501st makes every row be held;
  // with 500 rows the limit is 1024 and cannot be reached.
  const size_t distinctMax = std::max(m_rows.size() / 2, kDistinctAlways);
  m_distinctOf.reserve(m_rows.size());
  // Room for every row's vector: what stays unused is never touched.
  m_distinctValues.reserve(m_rows.size() * static_cast<size_t>(n));
  for (const int32_t row : m_rows) {
    const CDoubleArray& vector = data.VectorOf(row);
    if (vector.GetSize() < n)
      return false;
    const double* values = vector.GetData();
    const size_t slot = slotOf(values);
    if (slots[slot] >= 0) {
      m_distinctOf.push_back(slots[slot]);
      continue;
    }
    if (static_cast<size_t>(GetDistinctCount()) == distinctMax)
      return HoldEveryRow(data);
    // The count is taken before the values go in, so it is the new vector's index. It is derived
    // from the block's size and is right again once all n values are added.
    slots[slot] = GetDistinctCount();
    for (int32_t i = 0; i < n; ++i)
      m_distinctValues.push_back(values[i]);
    // The 33rd vector in 64 slots doubles them to 128: shift falls from 58 to 57, so one more bit
    // of the hash picks the slot. The free slots left are what ends the probing.
    if (2 * static_cast<size_t>(GetDistinctCount()) > slots.size()) {
      --shift;
      slots.assign(size_t{1} << (64 - shift), -1);
      for (int32_t distinct = 0; distinct < GetDistinctCount(); ++distinct)
        slots[slotOf(GetDistinctValues(distinct))] = distinct;
    }
    // Not read back through slot, which may point elsewhere after the table has grown.
    m_distinctOf.push_back(GetDistinctCount() - 1);
  }
  return true;
}

bool MCKMeansRows::SampleLooksDistinct(const MCData& data) const {
  const size_t count = m_rows.size();
  if (count < kSampleFrom)
    return false;
  // Open addressing over the sampled vectors, at most half full.
  constexpr int kSlotBits = std::bit_width(2 * kSampleRows - 1);
  constexpr size_t kMask = (size_t{1} << kSlotBits) - 1;
  std::vector<const double*> slots(kMask + 1, nullptr);
  size_t distinct = 0;
  for (size_t sample = 0; sample < kSampleRows; ++sample) {
    // Spreads the sample evenly from the first row on: with 8192 rows it takes indices 0, 4, 8 up
    // to 8188. As there are more rows than samples, no index comes twice.
    const CDoubleArray& vector = data.VectorOf(m_rows[sample * count / kSampleRows]);
    if (vector.GetSize() < m_dimension)
      return false; // the whole search reports the row
    const double* values = vector.GetData();
    for (size_t slot = HashOfBits(values, m_dimension) >> (64 - kSlotBits);; slot = (slot + 1) & kMask) {
      if (slots[slot] == nullptr) {
        // The slots borrow pointers into the data's own vectors, which must stay unchanged during
        // the sampling.
        slots[slot] = values;
        ++distinct;
        break;
      }
      if (SameBits(slots[slot], values, m_dimension))
        break;
    }
  }
  // Nine tenths in whole numbers: 1844 distinct vectors of 2048 pass, 1843 do not.
  return 10 * distinct >= 9 * kSampleRows;
}

bool MCKMeansRows::HoldEveryRow(const MCData& data) {
  // Room for every row's vector: filled, not first cleared.
  m_distinctOf = std::vector<int32_t>();
  m_distinctValues.clear();
  m_distinctValues.reserve(m_rows.size() * static_cast<size_t>(m_dimension));
  m_everyRowHeld = true;
  for (size_t index = 0; index < m_rows.size(); ++index) {
    const CDoubleArray& vector = data.VectorOf(m_rows[index]);
    if (vector.GetSize() < m_dimension)
      return false;
    const double* values = vector.GetData();
    for (int32_t i = 0; i < m_dimension; ++i)
      m_distinctValues.push_back(values[i]);
  }
  return true;
}

int32_t MCKMeansRows::FindRow(int32_t row) const {
  // The binary search relies on the rows being ascending, as the walk delivered them.
  const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), row);
  return found != m_rows.end() && *found == row ? static_cast<int32_t>(found - m_rows.begin()) : -1;
}

int32_t MCUndrawnRows::GetCount() const {
  if (!m_tree.empty())
    return m_undrawn;
  return m_rows.GetCount() - static_cast<int32_t>(m_drawnIndices.size());
}

void MCUndrawnRows::MakeTree() {
  const auto n = static_cast<size_t>(m_rows.GetCount());
  m_tree.assign(n + 1, 0);
  auto drawn = m_drawnIndices.begin();
  for (size_t place = 0; place < n; ++place) {
    if (drawn != m_drawnIndices.end() && static_cast<size_t>(*drawn) == place) {
      ++drawn;
      continue;
    }
    // Each node sums the places below it down to the one its lowest bit
    // leaves out: built by adding every place to its node and on upwards.
    for (size_t node = place + 1; node <= n; node += node & (~node + 1))
      ++m_tree[node];
  }
  m_undrawn = m_rows.GetCount() - static_cast<int32_t>(m_drawnIndices.size());
}

int32_t MCUndrawnRows::FindInTree(int32_t index) const {
  const size_t n = m_tree.size() - 1;
  size_t step = 1;
  while (step * 2 <= n)
    step *= 2;
  // The highest node whose prefix holds at most `index` undrawn places.
  size_t node = 0;
  int32_t left = index;
  for (; step > 0; step /= 2) {
    // Taking equality as well steps over drawn places. With five places and place 1 drawn, index 1
    // skips node 4 (count 3), takes node 2 (count 1, left 0) and stops before node 3: place 2, the
    // second undrawn one. The 1-based node passed last equals the 0-based place sought.
    if (node + step <= n && m_tree[node + step] <= left) {
      node += step;
      left -= m_tree[node];
    }
  }
  return static_cast<int32_t>(node);
}

int32_t MCUndrawnRows::Take(int32_t index) {
  if (m_tree.empty()) {
    // The index-th undrawn row lies past every drawn place at or before it.
    int32_t place = index;
    auto next = m_drawnIndices.begin();
    for (; next != m_drawnIndices.end() && *next <= place; ++next)
      ++place;
    m_drawnIndices.insert(next, place);
    // The 65th draw makes the tree with that draw already taken out; from then on the list is no
    // longer kept up.
    if (m_drawnIndices.size() > kPlacesKept)
      MakeTree();
    return m_rows.GetRow(place);
  }
  const int32_t place = FindInTree(index);
  // Lowers the same nodes MakeTree raised for this place, so later searches pass over it.
  for (size_t node = static_cast<size_t>(place) + 1; node < m_tree.size(); node += node & (~node + 1))
    --m_tree[node];
  --m_undrawn;
  return m_rows.GetRow(place);
}

} // namespace zelkor
