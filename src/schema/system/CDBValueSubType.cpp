/*
 * Restores the built-in kinds of values and finds the column type and C type of a kind from its ID
 * alone.
 */
#include "schema/system/CDBValueSubType.h"

#include "schema/system/ValueSubTypes.h"

namespace zelkor {

std::span<const ColumnSpec> CDBValueSubType::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      Col<&CDBValueSubType::m_cardinal>("Cardinal", DBColumnType::Boolean),
  };
  return kColumns;
}

int CDBValueSubType::GetColumnType() const { return GetValueSubTypeColumnType(GetID()); }

int CDBValueSubType::GetSQLCType() const { return GetValueSubTypeSQLCType(GetID()); }

bool CSortDBValueSubTypeArray::SetDefaultRows() {
  if (!CSortDBObjectListArray::SetDefaultRows() || !SetBuiltInRows(*this, kTsValueSubTypeRows))
    return false;
  for (const BuiltInValueSubTypeCardinal& builtIn : kTsValueSubTypeCardinal) {
    CDBValueSubType* row = FindRow(builtIn.id);
    // Only a kind listed as cardinal whose stored flag is off gets an UPDATE. The built-in rows
    // must be in place before this loop, or FindRow would not find them.
    if (!builtIn.cardinal || row == nullptr || row->GetCardinal())
      continue;
    row->SetCardinal(true);
    (void)row->Save(); // a failed UPDATE is reported by the row and does not fail the load
  }
  return true;
}

} // namespace zelkor
