#include "schema/system/CodeLists.h"

namespace zelkor {

CDBInfinityType* FindDBInfinityType(int32_t id, const CDBObjectDatabase* database) {
  if (database == nullptr)
    return nullptr;
  const CSortDBObjectArray* table = database->FindTable(kTsInfinityType.typeCode);
  if (table == nullptr)
    return nullptr;
  // Nearly every value is finite: row 1 is the first row.
  if (table->GetSize() > 0 && table->GetAt(0)->GetID() == id)
    return static_cast<CDBInfinityType*>(table->GetAt(0));
  return static_cast<CDBInfinityType*>(table->FindByID(id));
}

} // namespace zelkor
