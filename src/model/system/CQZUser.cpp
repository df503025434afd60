/*
 * Keeps each account in two lists, the root's array and the member list of its group. The group is
 * looked up while the accounts load, so the user groups must be loaded first.
 */
#include "model/system/CQZUser.h"

#include <memory>

#include "model/CQZMetabase.h"
#include "model/WrapLoading.h"
#include "model/system/CQZUserGroup.h"
#include "schema/system/CDBUser.h"

namespace zelkor {

CQZUser::CQZUser(CDBUser* record, CQZUserGroup* group) : RootWrap(record), m_group(group) {}

CSortDBWrapArray* CQZUser::RegistryArray() { return RootArray(&CQZMetabase::Users); }

CDBUser* CQZUser::GetUserRecord() const { return static_cast<CDBUser*>(GetRecord()); }

void CQZUser::Register() {
  RootWrap::Register();
  // An account without a group stands in the root's array alone.
  if (m_group != nullptr)
    m_group->AddMember(this);
}

void CQZUser::Unregister() {
  RootWrap::Unregister();
  // The group only borrows the account, so its entry must go before the object does, or the list
  // would keep a dangling pointer.
  if (m_group != nullptr)
    m_group->RemoveMember(this);
}

bool CSortQZUserNameArray::LoadFromDB() {
  CQZMetabase* root = CQZMetabase::Current();
  return LoadWrappers<CDBUser>([root](CDBUser* row) {
    CDBWrap* group = root == nullptr ? nullptr : root->UserGroups().FindByRecord(row->GetUserGroup());
    return std::make_unique<CQZUser>(row, static_cast<CQZUserGroup*>(group));
  });
}

} // namespace zelkor
