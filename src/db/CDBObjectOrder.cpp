/*
 * Adds an order number column behind the base class's columns, and takes a linked row out of its
 * parent and back in when that number changes.
 */
#include "db/CDBObjectOrder.h"

namespace zelkor {

std::span<const ColumnSpec> CDBObjectOrder::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      Col<&CDBObjectOrder::m_ord>("Ord", DBColumnType::Long),
  };
  return kColumns;
}

void CDBObjectOrder::AppendColumns(CDBColumnArray& columns) {
  // Base columns come first here and in BindColumns, because index pairs the two lists by
  // position.
  CDBObject::AppendColumns(columns);
  AppendColumnSpecs(columns, OwnColumns());
}

void CDBObjectOrder::BindColumns(CDBColumnArray& columns, size_t& index) {
  CDBObject::BindColumns(columns, index);
  BindColumnSpecs(columns, index, *this, OwnColumns());
}

void CDBObjectOrder::SetOrd(int32_t ord) {
  if (ord == m_ord)
    return;
  UnlinkFromParent();
  m_ord = ord;
  LinkToParent();
}

} // namespace zelkor
