// The common form of the ETree result rows (tiHypothesisET, tiETSplit,
// tiETBranch, tiETTree, tiETNode, tiETRule, tiETCoefficient, tiETTrunk).
// Each reaches one hypothesis through its parents; the task of that
// hypothesis is the row's task: it is written into the trailing insert-only
// "TaskID", by which a task's results are deleted together, and it answers
// BelongsTo. A row class states how it reaches the hypothesis and whether
// its Add takes the next free key of the table itself:
//
//   CDBHypothesis* GetHypothesis() const;
//   static constexpr bool kTakesNewKey = true;
#pragma once

#include <cstdint>
#include <string>

#include "core/files/AppLog.h"
#include "db/DBTableUnit.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/results/InsertOnlyTaskColumn.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

template <class Self, class Base>
class ETResultRow : public DBTableRow<Self, Base> {
  using Row = DBTableRow<Self, Base>;

  CDBTask* m_exportTask = nullptr; // bound to the insert-only "TaskID"
  using TaskColumn = InsertOnlyTaskColumn<&ETResultRow::m_exportTask, CDBTask>;

public:
  using Row::Row;

  // The columns, and the task's "TaskID" when `columns` is in insert mode.
  static void AppendColumns(CDBColumnArray& columns) {
    Row::AppendColumns(columns);
    TaskColumn::Append(columns);
  }
  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }
  void BindColumns(CDBColumnArray& columns, size_t& index) override {
    Row::BindColumns(columns, index);
    m_exportTask = GetResultTask();
    TaskColumn::Bind(columns, index, *this);
  }

  // The task of the hypothesis the row reaches through its parents, or null
  // while a parent on the way is missing.
  CDBTask* GetResultTask() const {
    const CDBHypothesis* hypothesis = static_cast<const Self*>(this)->GetHypothesis();
    return hypothesis == nullptr ? nullptr : hypothesis->GetTask();
  }
  // Without an owner true; else whether the owner is the row's task.
  bool BelongsTo(const CDBObject* owner, bool) const override {
    if (owner == nullptr)
      return true;
    const CDBTask* task = GetResultTask();
    return task != nullptr && task == owner;
  }
  // Refused, logged, while the row reaches no task: its "TaskID" would be
  // empty and the task's result delete would never find the row again.
  [[nodiscard]] bool Add() override {
    if constexpr (Self::kTakesNewKey)
      if (const CSortDBObjectArray* table = this->GetTable())
        this->SetID(table->KeyForNewRow(*this));
    if (GetResultTask() == nullptr) {
      LogError("A row of '" + Row::TableName() + "' cannot be stored without the task of its hypothesis!");
      return false;
    }
    return Row::Add();
  }
};

// The text of a parent reference of a split or a node that names no row.
std::string MissingETreeNode(const CDBObject& row, int32_t id);

// Resolves the parent reference `ref` of every row of `table`, then puts
// each row whose parent was found into that parent's child list (`Parent`
// and `List` as for LinkInto). False, reported, for an ID that names no
// row: the rows after it stay unresolved.
template <auto Parent, auto List>
[[nodiscard]] bool ResolveParentsAndLink(const CSortDBObjectArray& table, const IndirectRef& ref) {
  const bool resolved = ResolveIndirectRef(table, ref);
  constexpr ParentLink link = LinkInto<Parent, List>();
  for (decltype(table.GetSize()) i = 0; i < table.GetSize(); ++i)
    link.link(*table.GetAt(i));
  return resolved;
}

} // namespace zelkor
