/*
 * Turns a foreign key that was read into a pointer to the referenced row, and back into that row's
 * key when written. Both setters clear the notes of the previous value, convert the input to a
 * number, add the key offset and look the sum up in the table. A key that leads to no row leaves a
 * null pointer and one of two notes: the missing key or the unshiftable key.
 */
#include "db/CDBColumnRef.h"

#include <cassert>

#include "db/CDBObject.h"
#include "db/ColumnValues.h"
#include "db/RowKeyLookup.h"

namespace zelkor {

CDBColumnRef::CDBColumnRef(std::string name, const RowKeyLookup* table)
    : CDBColumn(std::move(name), ToCode(DBColumnType::Long)), m_table(table) {}

CDBObject* CDBColumnRef::GetRow() const {
  const RowRefSlot* slot = std::get_if<RowRefSlot>(&Member());
  assert(slot != nullptr && "reference column bound to a member that is no row pointer");
  return slot == nullptr ? nullptr : slot->Get();
}

// `key` already includes the offset: key 7 with offset 100 arrives as 107, and 107 becomes the
// missing key if the table has no such row.
void CDBColumnRef::StoreRowForKey(int32_t key) const {
  const RowRefSlot* slot = std::get_if<RowRefSlot>(&Member());
  assert(slot != nullptr && "reference column bound to a member that is no row pointer");
  CDBObject* row = m_table == nullptr ? nullptr : m_table->FindRowByKey(key);
  m_missingKey = row == nullptr ? std::optional<int32_t>(key) : std::nullopt;
  if (slot != nullptr)
    slot->Set(row);
}

void CDBColumnRef::StoreShiftedKey(int32_t key) const {
  int32_t shifted = 0;
  if (ShiftKey(key, shifted)) {
    StoreRowForKey(shifted);
    return;
  }
  // The slot is emptied so that the row of the previous record does not stay bound to this one.
  // The missing key stays empty, as no lookup took place.
  if (const RowRefSlot* slot = std::get_if<RowRefSlot>(&Member()))
    slot->Set(nullptr);
}

void CDBColumnRef::SetFromVariant(const DBVariant& value) {
  m_missingKey.reset();
  ClearUnshiftableKey();
  if (value.IsNull()) {
    if (const RowRefSlot* slot = std::get_if<RowRefSlot>(&Member()))
      slot->Set(nullptr);
    return;
  }
  int32_t key = 0;
  ConvertDBVariant(&key, value, GetName(), ToCode(DBColumnType::Long));
  StoreShiftedKey(key);
}

void CDBColumnRef::SetFromText(std::string_view text) {
  m_missingKey.reset();
  ClearUnshiftableKey();
  if (IsNullField(text)) {
    if (const RowRefSlot* slot = std::get_if<RowRefSlot>(&Member()))
      slot->Set(nullptr);
    return;
  }
  int32_t key = 0;
  ConvertDBText(&key, text, ToCode(DBColumnType::Long));
  StoreShiftedKey(key);
}

// The key comes from the row itself, so the text holds the shifted key, not the one that was read.
std::string CDBColumnRef::GetValueText(const CDBDatabase*, bool) const {
  const CDBObject* row = GetRow();
  return row == nullptr ? "NULL" : std::to_string(row->GetID());
}

} // namespace zelkor
