// A group of accounts (tpUserGroup) in the object model, with its members
// in Name order. The member list borrows the accounts.
#pragma once

#include "core/arrays/Borrowing.h"
#include "model/CDBWrapName.h"
#include "model/RootWrap.h"
#include "model/system/CQZUser.h"

namespace zelkor {

class CDBUserGroup;

class CQZUserGroup : public RootWrap<CQZUserGroup, CDBWrapName> {
public:
  explicit CQZUserGroup(CDBUserGroup* record);

  static CSortDBWrapArray* RegistryArray();
  Borrowing<CSortQZUserNameArray>& Users() { return m_users; }

  // Into the member list at its Name place; an equal member stays.
  void AddMember(CQZUser* user) { (void)m_users.InsertElement(user); }
  void RemoveMember(const CQZUser* user) { m_users.RemoveElement(user); }

private:
  Borrowing<CSortQZUserNameArray> m_users;
};

// User groups by Name, then ID.
class CSortQZUserGroupNameArray : public CSortDBWrapNameArray {
public:
  // One group per tpUserGroup row, with an empty member list.
  [[nodiscard]] bool LoadFromDB();
};

} // namespace zelkor
