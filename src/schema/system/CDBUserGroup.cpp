/*
 * Refuses to delete a group while accounts are listed in it and creates the built-in group when
 * the defaults are set.
 */
#include "schema/system/CDBUserGroup.h"

#include "core/files/AppLog.h"

namespace zelkor {

CDBObjectDatabase* CDBUserGroup::GetDatabase() const {
  return m_database != nullptr ? m_database : GetGlobalMetabaseTables();
}

bool CDBUserGroup::CanDelete(const WindowContext* context) {
  if (!CDBObjectGroup::CanDelete(context))
    return false;
  // Users is filled by CDBUser::LinkToParent, so only accounts already linked are counted here.
  if (Users.GetSize() > 0) {
    if (context != nullptr)
      ShowErrorMessage("Group of users cannot be deleted because it is not empty!");
    return false;
  }
  return true;
}

bool CSortDBUserGroupArray::SetDefaultRows() {
  if (!CSortDBObjectGroupArray::SetDefaultRows())
    return false;
  (void)SetDefaultRow(1, "Default user-group", "Default", // a missing row fails the count below
                      "Default group of users. Cannot be deleted!");
  return GetSize() >= 1;
}

} // namespace zelkor
