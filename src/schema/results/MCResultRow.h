// The common form of the cluster result rows (tiHypothesisMC, tiMCCluster,
// tiMCVectorI): each reaches its hypothesis through its parents, belongs to
// that hypothesis's task, and writes the task as a trailing "TaskID" only
// when inserted or exported, so a task's results can be deleted by task.
// Loads, updates and the text dump neither read nor write that column. A
// row class names its path:
//
//   CDBHypothesis* GetHypothesis() const;   // null while a parent is missing
#pragma once

#include <string>

#include "core/files/AppLog.h"
#include "db/CDBObject.h"
#include "db/DBTableUnit.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/results/InsertOnlyTaskColumn.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

template <class Self>
class MCResultRow : public DBTableRow<Self, CDBObject> {
  using Row = DBTableRow<Self, CDBObject>;

  CDBTask* m_exportTask = nullptr; // bound to the insert-only "TaskID"
  using TaskColumn = InsertOnlyTaskColumn<&MCResultRow::m_exportTask, CDBTask>;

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

  // Refused, and logged, while the path to a task is broken: such a row
  // would be stored without its task and outlive every delete of results.
  [[nodiscard]] bool Add() override {
    if (GetResultTask() == nullptr) {
      LogError("A row of the table '" + Row::TableName() +
               "' reaches no task through its hypothesis and cannot be added!");
      return false;
    }
    return Row::Add();
  }
  // True without an owner; else when its hypothesis belongs to the owner.
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override {
    if (owner == nullptr)
      return true;
    const CDBHypothesis* hypothesis = static_cast<const Self*>(this)->GetHypothesis();
    return hypothesis != nullptr && hypothesis->BelongsTo(owner, throughParents);
  }

  // The task of the hypothesis the row reaches, or null.
  CDBTask* GetResultTask() const {
    const CDBHypothesis* hypothesis = static_cast<const Self*>(this)->GetHypothesis();
    return hypothesis == nullptr ? nullptr : hypothesis->GetTask();
  }
};

} // namespace zelkor
