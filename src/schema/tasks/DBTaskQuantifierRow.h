// The common form of the quantifiers of the KL, CF, SDKL and SDCF tasks
// (tdKLQuantifier, tdCFQuantifier, tdDKQuantifier, tdDCQuantifier): each
// row belongs to one task and stands, while linked, in the quantifier list
// of that task's procedure row of its own procedure. A row class lists
// "TaskID" first among its own columns (`TaskColumn()`):
//
//   class CDBKLQuantifierSettings : public DBTaskQuantifierRow<CDBKLQuantifierSettings, CDBTaskKL> { ... };
#pragma once

#include <cstdint>
#include <memory>

#include "db/CDBObjectOrder.h"
#include "db/DBTableUnit.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

template <class Self, class ProcedureRow>
class DBTaskQuantifierRow : public DBTableRow<Self, CDBObjectOrder> {
  using Row = DBTableRow<Self, CDBObjectOrder>;

public:
  DBTaskQuantifierRow() = default;
  DBTaskQuantifierRow(int32_t id, CDBTask* task, int32_t ord) : Row(id, ord), m_task(task) {}

  // A new quantifier of `task` with the next free key and every other value
  // of this one, Ord included; not added.
  std::unique_ptr<Self> Clone(CDBTask* task) const {
    auto copy = std::make_unique<Self>();
    copy->SetID(Self::NewID());
    copy->m_ord = this->GetOrd();
    auto& source = const_cast<Self&>(static_cast<const Self&>(*this));
    CopyColumnValues(source, *copy, Self::OwnColumns(), {"TaskID"});
    copy->m_task = task;
    return copy;
  }

  // Into (out of) the quantifier list of the task's procedure row.
  void LinkToParent() override {
    Row::LinkToParent();
    if (ProcedureRow* row = ProcedureRow::ProcedureRowOf(m_task))
      row->Quantifiers().Add(static_cast<Self*>(this));
  }
  void UnlinkFromParent() override {
    if (ProcedureRow* row = ProcedureRow::ProcedureRowOf(m_task))
      row->Quantifiers().Remove(static_cast<Self*>(this));
    Row::UnlinkFromParent();
  }
  // Refused while the task has hypotheses, unless it is being deleted; a
  // box unless "Quiet", nothing logged.
  bool CanDelete(const WindowContext* context = nullptr) override {
    if (m_task == nullptr || m_task->IsBeingDeleted() || m_task->Hypotheses().IsEmpty())
      return true;
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          "Cannot remove quantifier(s) from task, when there are some hypotheses generated!");
  }
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override {
    return owner == nullptr || (m_task != nullptr && m_task->BelongsTo(owner, throughParents));
  }
  bool BelongsToSet(const CDBObject* set) const override {
    return set == nullptr || (m_task != nullptr && m_task->BelongsToSet(set));
  }

  CDBTask* GetTask() const { return m_task; }

protected:
  // The first own column of every quantifier row.
  static constexpr ColumnSpec TaskColumn() { return RefCol<&DBTaskQuantifierRow::m_task>("TaskID", &TableOf<CDBTask>); }

  CDBTask* m_task = nullptr;

public:
  // IsValid needs it set and valid.
  static constexpr auto kRequiredParent = &DBTaskQuantifierRow::m_task;
};

// Copies each quantifier of `quantifiers` into `target`; false at the first
// copy whose Add fails (copies added before it stay).
template <class Quantifier>
[[nodiscard]] bool CopyTaskQuantifiersToTask(CDBTask& target, const DBChildList<Quantifier>& quantifiers) {
  for (const Quantifier* quantifier : quantifiers.Snapshot())
    if (AddNewRow(quantifier->Clone(&target)) == nullptr)
      return false;
  return true;
}

} // namespace zelkor
