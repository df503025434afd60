/*
 * Keeps the records sorted by row, with no row twice. Set, Reset and CountRange share FindRow,
 * whose index is the record's place or, when the row is absent, the place it would take.
 */
#include "model/cards/CKartaRecord.h"

#include <span>

#include "core/arrays/SortedSearch.h"

namespace zelkor {
namespace {

int32_t RowOfRecord(const CKartaRecord::Item& item) { return item.row; }

} // namespace

CKartaRecord::CKartaRecord(const CKartaRecord& source) : CKartaVlastnosti(), m_items(source.m_items) {}

bool CKartaRecord::FindRow(int32_t row, int32_t& index) const {
  return SortedArrayFindByIntKey(std::span<const Item>(m_items), row, RowOfRecord, index);
}

int32_t CKartaRecord::Set(int32_t row) {
  int32_t index = 0;
  if (FindRow(row, index))
    return -1;
  // Inserting at the index FindRow gave keeps the order that later searches depend on.
  m_items.insert(m_items.begin() + index, Item{row, 0});
  return index;
}

int32_t CKartaRecord::Reset(int32_t row) {
  int32_t index = 0;
  if (!FindRow(row, index))
    return -1;
  m_items.erase(m_items.begin() + index);
  return index;
}

bool CKartaRecord::IsSet(int32_t row) const {
  return SortedArrayIndexByIntKey(std::span<const Item>(m_items), row, RowOfRecord) != -1;
}

int32_t CKartaRecord::CountRange(int32_t firstRow, int32_t lastRow) const {
  if (firstRow > lastRow)
    return 0;
  int32_t first = 0;
  (void)FindRow(firstRow, first); // found or not, `first` is where the range starts
  int32_t past = 0;
  // With rows 2, 5 and 9 and the range 3 to 5, first is 1 and past goes from 1 to 2, so one row is
  // counted.
  if (FindRow(lastRow, past))
    ++past; // the record of the last row counts too
  return past - first;
}

} // namespace zelkor
