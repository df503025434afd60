/*
 * Keeps integers sorted by passing one three-way comparison to the shared binary search helpers,
 * which choose the position for each insert.
 */
#include "core/arrays/CLongArray.h"

#include <cassert>

#include "core/arrays/SortedSearch.h"

namespace zelkor {

namespace {

// Compares instead of subtracting, as a difference such as INT32_MIN - 1 would overflow.
int CompareLongs(int32_t a, int32_t b) { return a < b ? -1 : (b < a ? 1 : 0); }

} // namespace

bool CLongArray::FindInsertPos(int32_t value, int32_t& index) const {
  return SortedFindInsertPos(
      GetSize(), m_duplicates, [&](int32_t i) { return CompareLongs(m_values[static_cast<size_t>(i)], value); }, index);
}

int32_t CLongArray::Insert(int32_t value) {
  int32_t index = 0;
  // An equal value stops the insert only with duplicates off; otherwise index is already a valid
  // place. Inserting 7 into {2, 5, 9} gives index 2.
  if (FindInsertPos(value, index) && !m_duplicates)
    return -1;
  m_values.insert(m_values.begin() + index, value);
  return index;
}

int32_t CLongArray::Add(int32_t value) {
  int32_t index = SortedAddPos(GetSize(), m_duplicates,
                               [&](int32_t i) { return CompareLongs(m_values[static_cast<size_t>(i)], value); });
  if (index >= 0)
    m_values.insert(m_values.begin() + index, value);
  return index;
}

void CLongArray::RemoveAt(int32_t index) {
  assert(index >= 0 && index < GetSize() && "CLongArray index outside the array");
  m_values.erase(m_values.begin() + index);
}

} // namespace zelkor
