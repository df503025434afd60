// The common form of the procedure rows (taTaskFT ... taTaskMC): each row
// belongs to one task, sets that task's link for its procedure while it is
// linked, and, where it names an attribute (aggregate or class attribute),
// counts it and holds a reference to it in the task's attributes in use.
// A row class lists "TaskID" first among its own columns
// (`TaskColumn<Self>()`) and may name its attribute:
//
//   static constexpr auto kAttribute = &CDBTaskKL::m_aggregateAttribute;
#pragma once

#include <cstdint>
#include <memory>

#include "db/CDBObject.h"
#include "db/CDBObjectList.h"
#include "db/DBTableUnit.h"
#include "schema/description/CDBAttribute.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

template <class Self, TaskProcedure Procedure>
class DBTaskProcedureRow : public DBTableRow<Self, CDBObject> {
  using Row = DBTableRow<Self, CDBObject>;

public:
  static constexpr TaskProcedure kProcedure = Procedure;

  DBTaskProcedureRow() = default;
  DBTaskProcedureRow(int32_t id, CDBTask* task) : Row(id), m_task(task) {}

  CDBTask* GetTask() const { return m_task; }

  // The attribute, when the row names one, counts this row.
  static std::span<const CountedRef> CountedRefs() {
    if constexpr (requires { Self::kAttribute; }) {
      static constexpr CountedRef kRefs[] = {Counts<Self::kAttribute>()};
      return kRefs;
    } else {
      return {};
    }
  }

  // Valid without an attribute, or with a valid one.
  bool IsValid() const override {
    if constexpr (requires { Self::kAttribute; }) {
      const CDBAttribute* attribute = static_cast<const Self*>(this)->*Self::kAttribute;
      return attribute == nullptr || attribute->IsValid();
    }
    return true;
  }
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override {
    return owner == nullptr || (m_task != nullptr && m_task->BelongsTo(owner, throughParents));
  }
  bool BelongsToSet(const CDBObject* set) const override {
    return set == nullptr || (m_task != nullptr && m_task->BelongsToSet(set));
  }
  void LinkToParent() override {
    Row::LinkToParent();
    if (m_task == nullptr)
      return;
    m_task->SetProcedureRow(Procedure, this);
    if constexpr (requires { Self::kAttribute; })
      m_task->AddAttributeRef(static_cast<Self*>(this)->*Self::kAttribute);
  }
  void UnlinkFromParent() override {
    if (m_task != nullptr) {
      m_task->ClearProcedureRow(Procedure, this);
      if constexpr (requires { Self::kAttribute; })
        m_task->ReleaseAttributeRef(static_cast<Self*>(this)->*Self::kAttribute);
    }
    Row::UnlinkFromParent();
  }

  // A new, unattached row of the same table for `task` with the next free
  // key and every column of this row but "TaskID".
  std::unique_ptr<Self> Duplicate(CDBTask* task) const {
    auto copy = std::make_unique<Self>();
    copy->SetID(Row::NewID());
    CopyColumnValues(const_cast<Self&>(static_cast<const Self&>(*this)), *copy, Self::OwnColumns(), {"TaskID"});
    copy->m_task = task;
    return copy;
  }

  // The procedure row of the same procedure of `task`, or null.
  static Self* ProcedureRowOf(const CDBTask* task) {
    return task == nullptr ? nullptr : static_cast<Self*>(task->GetProcedureRow(Procedure));
  }

protected:
  // The first own column of every procedure row.
  static constexpr ColumnSpec TaskColumn() { return RefCol<&DBTaskProcedureRow::m_task>("TaskID", &TableOf<CDBTask>); }

  CDBTask* m_task = nullptr;
};

} // namespace zelkor
