// User groups (tpUserGroup): the built-in group 1 holds the built-in
// accounts; a group keeps its accounts sorted by name.
#pragma once

#include "db/CDBObjectGroup.h"
#include "db/CSortDBObjectNameArray.h"
#include "db/DBTableUnit.h"

namespace zelkor {

inline constexpr DBTableInfo kTpUserGroup{"tpUserGroup", 200, -1, TableKind::System};

class CDBUserGroup : public DBTableRow<CDBUserGroup, CDBObjectGroup> {
public:
  static constexpr const DBTableInfo& kTable = kTpUserGroup;

  CDBObjectDatabase* GetDatabase() const override;
  void SetDatabase(CDBObjectDatabase* database) { m_database = database; }
  // The default group is refused, then a group that still has accounts;
  // with a context the refusal is shown.
  bool CanDelete(const WindowContext* context = nullptr) override;

  // The accounts of the group, by name then key; not owned.
  CSortDBObjectNameArray Users;

private:
  CDBObjectDatabase* m_database = nullptr;
};

class CSortDBUserGroupArray : public DBTableArray<CDBUserGroup, CSortDBObjectGroupArray> {
public:
  using DBTableArray::DBTableArray;
  // The built-in group 1.
  [[nodiscard]] bool SetDefaultRows() override;
};

} // namespace zelkor
