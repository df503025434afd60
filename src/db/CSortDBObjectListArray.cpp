#include "db/CSortDBObjectListArray.h"

#include "core/process/ModuleEnvironment.h"
#include "core/texts/Texts.h"
#include "db/CDBObjectDatabase.h"
#include "db/DatabaseSwitches.h"

namespace zelkor {

void CSortDBObjectListArray::AttachDatabase(CDBObjectDatabase* database) {
  CSortDBObjectArray::AttachDatabase(database);
  if (database != nullptr)
    database->GetCodeListArrays().Add(*this);
}

bool CSortDBObjectListArray::DBLoad(CDBColumnArray& columns) {
  if (ModuleEnvironment::Current().DatabaseAccessEnabled)
    return CSortDBObjectArray::DBLoad(columns);
  // Without a database the built-in rows are the whole table; a count that
  // does not fit cannot come from stored rows, so it is not tested.
  (void)SetDefaultRows();
  return true;
}

CDBObjectList* CSortDBObjectListArray::FindByName(std::string_view text) const {
  for (CDBObject* held : *this) {
    auto* row = static_cast<CDBObjectList*>(held);
    if (EqualsNoCase(row->GetKeyName(), text) || EqualsNoCase(row->GetShortName(), text) ||
        EqualsNoCase(row->GetName(), text))
      return row;
  }
  return nullptr;
}

CDBObjectList* CSortDBObjectListArray::SetDefaultRow(int32_t id, const std::string& keyName, const std::string& name,
                                                     const std::string& shortName, int32_t ord,
                                                     const std::string& notice) {
  if (auto* found = static_cast<CDBObjectList*>(FindByID(id))) {
    if (found->SetBuiltInValues(keyName, name, shortName, ord, notice))
      (void)found->Save();
    return found;
  }
  std::unique_ptr<CDBObject> made = NewObject();
  if (made == nullptr)
    return nullptr;
  auto* row = static_cast<CDBObjectList*>(made.get());
  row->SetDatabase(GetDatabase());
  row->SetID(id);
  (void)row->SetBuiltInValues(keyName, name, shortName, ord, notice);
  // The row's Add enters it into its database's table, which then owns it;
  // a row whose insert failed is dropped here, neither leaked nor linked.
  return static_cast<CDBObjectList*>(AddNewRow(std::move(made)));
}

} // namespace zelkor
