/*
 * Loads the user groups with empty member lists, which the accounts fill as they register, so this
 * load must run before that of the accounts.
 */
#include "model/system/CQZUserGroup.h"

#include <memory>

#include "model/CQZMetabase.h"
#include "model/WrapLoading.h"
#include "schema/system/CDBUserGroup.h"

namespace zelkor {

CQZUserGroup::CQZUserGroup(CDBUserGroup* record) : RootWrap(record) {}

CSortDBWrapArray* CQZUserGroup::RegistryArray() { return RootArray(&CQZMetabase::UserGroups); }

bool CSortQZUserGroupNameArray::LoadFromDB() {
  return LoadWrappers<CDBUserGroup>([](CDBUserGroup* row) { return std::make_unique<CQZUserGroup>(row); });
}

} // namespace zelkor
