/*
 * Gives a wrapper the name of its row and keeps name-sorted lists in order when that name changes.
 */
#include "model/CDBWrapName.h"

#include "db/CDBObjectName.h"

namespace zelkor {

CDBWrapName::CDBWrapName(CDBObjectName* record) : CDBWrap(record) {}

CDBWrapName::CDBWrapName(std::unique_ptr<CDBObjectName> record) : CDBWrap(std::move(record)) {}

// The cast holds because both constructors accept only a CDBObjectName.
CDBObjectName* CDBWrapName::GetNameRecord() const { return static_cast<CDBObjectName*>(GetRecord()); }

std::string CDBWrapName::GetName() const {
  const CDBObjectName* row = GetNameRecord();
  return row == nullptr ? std::string() : row->GetName();
}

bool CDBWrapName::Rename(const std::string& newName) {
  CDBObjectName* row = GetNameRecord();
  if (row == nullptr || row->GetName() == newName)
    return false;
  // Sorted lists look the object up by its current name, so it must leave before the name changes.
  Unregister();
  row->SetName(newName);
  SetChanged();
  Register();
  return true;
}

} // namespace zelkor
