/*
 * Finds a row's members by column name. The constructor has the row declare its columns and then
 * bind them to its members, in that order, since binding works on the declared array. The pointers
 * returned lead straight into the row: they must not outlive it, and a write through them does not
 * save it.
 */
#include "upgrade/RowColumns.h"

#include <variant>

#include "db/CDBObject.h"

namespace zelkor {

RowColumns::RowColumns(CDBObject& row) : m_row(row), m_columns(row.GetDatabase()) {
  row.DeclareColumns(m_columns);
  size_t index = 0;
  row.BindColumns(m_columns, index);
}

template <class T>
T* RowColumns::Member(std::string_view name) const {
  const CDBColumn* column = m_columns.FindByName(name);
  if (column == nullptr)
    return nullptr;
  // The type is checked as well as the name: asking for an int32_t in a text column gives null.
  T* const* member = std::get_if<T*>(&column->Member());
  return member != nullptr ? *member : nullptr;
}

// The header's typed accessors are inline, so their users may sit in other
// translation units: every type they ask for is made here.
template bool* RowColumns::Member<bool>(std::string_view) const;
template int32_t* RowColumns::Member<int32_t>(std::string_view) const;
template double* RowColumns::Member<double>(std::string_view) const;
template std::string* RowColumns::Member<std::string>(std::string_view) const;

const RowRefSlot* RowColumns::RefSlot(std::string_view name) const {
  const CDBColumn* column = m_columns.FindByName(name);
  return column != nullptr ? std::get_if<RowRefSlot>(&column->Member()) : nullptr;
}

CDBObject* RowColumns::Ref(std::string_view name) const {
  const RowRefSlot* slot = RefSlot(name);
  return slot != nullptr ? slot->Get() : nullptr;
}

int32_t RowColumns::RefID(std::string_view name) const {
  const CDBObject* row = Ref(name);
  return row != nullptr ? row->GetID() : -1;
}

bool RowColumns::Refile(std::string_view name, CDBObject* target) {
  const RowRefSlot* slot = RefSlot(name);
  if (slot == nullptr || slot->Get() == target)
    return false;
  // Unlinking comes first, while the old reference can still lead to the lists that hold the row.
  m_row.UnlinkFromParent();
  slot->Set(target);
  m_row.LinkToParent();
  return true;
}

} // namespace zelkor
