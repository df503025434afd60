/*
 * Keeps a set of row numbers as a vector sorted by row without duplicates, so that lookups and
 * range counts are binary searches.
 */
#include "model/CKartaRecord.h"

#include <algorithm>

namespace zelkor {

// The base part starts fresh; only the items are copied.
CKartaRecord::CKartaRecord(const CKartaRecord& source) : CKartaVlastnosti(), m_items(source.m_items) {}

std::vector<CKartaRecord::Item>::const_iterator CKartaRecord::LowerBound(int32_t row) const {
  return std::lower_bound(m_items.begin(), m_items.end(), row,
                          [](const Item& item, int32_t key) { return item.row < key; });
}

int32_t CKartaRecord::Set(int32_t row) {
  auto pos = LowerBound(row);
  if (pos != m_items.end() && pos->row == row)
    return -1;
  // Taken before the insert, which invalidates iterators. With rows 2 and 9, Set(5) returns 1; a
  // second Set(5) returns -1.
  auto index = pos - m_items.cbegin();
  m_items.insert(pos, Item{row, 0});
  return static_cast<int32_t>(index);
}

int32_t CKartaRecord::Reset(int32_t row) {
  auto pos = LowerBound(row);
  if (pos == m_items.end() || pos->row != row)
    return -1;
  auto index = pos - m_items.cbegin();
  m_items.erase(pos);
  return static_cast<int32_t>(index);
}

bool CKartaRecord::IsSet(int32_t row) const {
  auto pos = LowerBound(row);
  return pos != m_items.end() && pos->row == row;
}

int32_t CKartaRecord::CountRange(int32_t firstRow, int32_t lastRow) const {
  if (firstRow > lastRow)
    return 0;
  // Both ends are included: with rows 2, 5 and 9, the range 3 to 9 runs from index 1 to index 3
  // and counts 2.
  auto first = LowerBound(firstRow);
  auto past = std::upper_bound(m_items.begin(), m_items.end(), lastRow,
                               [](int32_t key, const Item& item) { return key < item.row; });
  return static_cast<int32_t>(past - first);
}

} // namespace zelkor
