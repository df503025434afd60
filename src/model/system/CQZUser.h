// An account of the metabase (tpUser) in the object model: registered in
// the root's user array and in its group's member list. Its password is
// never given to a template.
#pragma once

#include "model/CDBWrapName.h"
#include "model/CSortDBWrapNameArray.h"
#include "model/RootWrap.h"

namespace zelkor {

class CDBUser;
class CQZUserGroup;

class CQZUser : public RootWrap<CQZUser, CDBWrapName> {
public:
  CQZUser(CDBUser* record, CQZUserGroup* group);

  static CSortDBWrapArray* RegistryArray();
  CDBUser* GetUserRecord() const;
  CQZUserGroup* GetGroup() const { return m_group; }

  // The root's array, then the group's list.
  void Register() override;
  void Unregister() override;

private:
  CQZUserGroup* m_group;
};

// Accounts by Name, then ID.
class CSortQZUserNameArray : public CSortDBWrapNameArray {
public:
  // One account per tpUser row; its group is the root's object over the
  // row's group row, or none.
  [[nodiscard]] bool LoadFromDB();
};

} // namespace zelkor
