/*
 * Declares and binds the name and notice columns after the key, and keeps parents in step when a
 * row is renamed.
 */
#include "db/CDBObjectName.h"

namespace zelkor {

std::span<const ColumnSpec> CDBObjectName::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      Col<&CDBObjectName::m_name>("Name", DBColumnType::Text),
      Col<&CDBObjectName::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

void CDBObjectName::AppendColumns(CDBColumnArray& columns) {
  CDBObject::AppendColumns(columns);
  AppendColumnSpecs(columns, OwnColumns());
}

void CDBObjectName::BindColumns(CDBColumnArray& columns, size_t& index) {
  CDBObject::BindColumns(columns, index);
  BindColumnSpecs(columns, index, *this, OwnColumns());
}

void CDBObjectName::SetName(const std::string& name) {
  if (name == m_name)
    return;
  // Unlinking happens under the old name, by which a sorted parent may look the row up.
  UnlinkFromParent();
  m_name = name;
  LinkToParent();
}

} // namespace zelkor
