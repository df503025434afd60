/*
 * Supplies the columns of code-list rows and the update of their built-in fields, which reports
 * whether anything differs so that a caller can save only then.
 */
#include "db/CDBObjectList.h"

#include "db/GlobalMetabase.h"

namespace zelkor {

namespace {

bool ReplaceListField(std::string& field, const std::string& value) {
  if (field == value)
    return false;
  field = value;
  return true;
}

} // namespace

// The pointer is taken once, so a later change of the global metabase does not reach rows already
// made.
CDBObjectList::CDBObjectList() : m_database(GetGlobalMetabaseTables()) {}

std::span<const ColumnSpec> CDBObjectList::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      Col<&CDBObjectList::m_shortName>("ShortName", DBColumnType::Text),
      Col<&CDBObjectList::m_keyName>("KeyName", DBColumnType::Text),
      Col<&CDBObjectList::m_ord>("Ord", DBColumnType::Long),
  };
  return kColumns;
}

void CDBObjectList::AppendColumns(CDBColumnArray& columns) {
  CDBObjectName::AppendColumns(columns);
  AppendColumnSpecs(columns, OwnColumns());
}

void CDBObjectList::BindColumns(CDBColumnArray& columns, size_t& index) {
  CDBObjectName::BindColumns(columns, index);
  BindColumnSpecs(columns, index, *this, OwnColumns());
}

// Each field is replaced even after an earlier one has changed. If only the order differs, say 3
// against 4, the texts stay untouched and the answer is true.
bool CDBObjectList::SetBuiltInValues(const std::string& keyName, const std::string& name, const std::string& shortName,
                                     int32_t ord, const std::string& notice) {
  bool changed = ReplaceListField(m_keyName, keyName);
  changed = ReplaceListField(m_name, name) || changed;
  changed = ReplaceListField(m_shortName, shortName) || changed;
  if (m_ord != ord) {
    m_ord = ord;
    changed = true;
  }
  return ReplaceListField(m_notice, notice) || changed;
}

} // namespace zelkor
