// Task groups (taTaskGroup): the flat list of named groups tasks are filed
// in. Group 1, the default group, is built into every metabase; neither it
// nor a group that still holds tasks can be deleted.
#pragma once

#include <cstdint>

#include "db/CDBObjectGroup.h"
#include "db/DBTableUnit.h"

namespace zelkor {

class CDBTask;

inline constexpr DBTableInfo kTaTaskGroup{"taTaskGroup", 201, 2};

class CDBTaskGroup : public DBTableRow<CDBTaskGroup, CDBObjectGroup> {
public:
  static constexpr const DBTableInfo& kTable = kTaTaskGroup;

  // Rows come from the table only (load, built-in row).
  CDBTaskGroup() = default;

  // The default group is refused, then a group holding tasks; both are
  // shown whenever a context is given, "Quiet" or not.
  bool CanDelete(const WindowContext* context = nullptr) override;
  bool IsRootRow() const override { return GetID() == 1; }
  // Without an owner, or when the owner is a task of this group.
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;
  // A task group goes with every set.
  bool BelongsToSet(const CDBObject*) const override { return true; }

  // The group's tasks by name (case ignored), then key.
  DBChildList<CDBTask, ByName>& Tasks() { return m_tasks; }

private:
  DBChildList<CDBTask, ByName> m_tasks;
};

class CSortDBTaskGroupArray : public DBTableArray<CDBTaskGroup, CSortDBObjectGroupArray> {
public:
  using DBTableArray::DBTableArray;
  // The default group, then true only when the table holds a row.
  [[nodiscard]] bool SetDefaultRows() override;
};

} // namespace zelkor
