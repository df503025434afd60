// The base of the procedure classes whose parameters sit in one procedure
// row (4ft and DAd, CF, K x L, clustering, trees): the row of a new task, its deletability and tags, the
// removal and copy shapes, and the result deletion of the procedure.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/process/ModuleEnvironment.h"
#include "model/ObjectOwnership.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTaskTop.h"
#include "tasks/QuantifierSettingsList.h"

namespace zelkor {

template <class Row>
class ProcedureRowTask : public CQZTaskTop {
public:
  // The procedure row; for a new task before Add, the row Add will insert
  // (its setters work before the task is added).
  Row* GetProcedureRecord() const { return m_procedureRow != nullptr ? m_procedureRow : m_newProcedureRow.get(); }

  bool CanDelete(const WindowContext* context) override {
    return CQZTaskTop::CanDelete(context) && (m_procedureRow == nullptr || m_procedureRow->CanDelete(context));
  }
  // The procedure row's columns (and their referenced rows) first.
  bool GetTagValue(std::string& text, std::string_view name) override {
    if (const std::optional<bool> answer = GetProcedureRowTagValue(m_procedureRow, text, name))
      return *answer;
    return CQZTaskTop::GetTagValue(text, name);
  }
  // The procedure's result tables, then the common ones.
  [[nodiscard]] bool DeleteResults() override { return DeleteProcedureResults(Row::kProcedure); }

protected:
  // Over a loaded row; the procedure row is the one linked to it (none
  // without `withRow`).
  explicit ProcedureRowTask(CDBTask* record, bool withRow = true)
      : CQZTaskTop(record),
        m_procedureRow(withRow ? static_cast<Row*>(record->GetProcedureRow(Row::kProcedure)) : nullptr) {}
  // A new task with a new procedure row (none without `withRow`); nothing
  // written before Add.
  ProcedureRowTask(const std::string& name, CDBObjectList* taskSubType, CQZTaskGroup* group, CQZDataTable* matrix,
                   bool withRow = true)
      : CQZTaskTop(name, taskSubType, group, matrix) {
    if (withRow)
      m_newProcedureRow = std::make_unique<Row>(Row::NewID(), GetTaskRecord());
  }
  // Over a copied row not yet added; the procedure row comes with the
  // copying steps.
  explicit ProcedureRowTask(std::unique_ptr<CDBTask> record) : CQZTaskTop(std::move(record)) {}

  // Inserts the new procedure row; false when it failed or the task has
  // none.
  [[nodiscard]] bool AddProcedureRow() {
    if (m_newProcedureRow == nullptr)
      return m_procedureRow != nullptr;
    m_procedureRow = AddNewRow(std::move(m_newProcedureRow));
    return m_procedureRow != nullptr;
  }

  // Every object of the list removed from the metabase and memory, the
  // last first; false at the first that could not be removed.
  template <class List>
  [[nodiscard]] static bool RemoveAll(List& list) {
    return RemoveAndDestroyAll(list);
  }

  // The row marked invalid and being deleted, the settings (by
  // `removeSettings`) and the procedure row, then the task's Remove. False
  // when a step failed; the row then stays invalid.
  template <class RemoveSettings>
  [[nodiscard]] bool RemoveWithSettings(RemoveSettings removeSettings) {
    return this->RemoveWithDefinition([this, &removeSettings] {
      if (!removeSettings())
        return false;
      if (m_procedureRow != nullptr) {
        if (!m_procedureRow->Remove() && ModuleEnvironment::Current().DatabaseAccessEnabled)
          return false;
        m_procedureRow = nullptr;
      }
      return true;
    });
  }

  // The copying steps of a clone of `source` for this new object: the
  // cedent bags and partial cedents, the procedure row (every column), the
  // rows of the procedure's definition, then the objects over the copied
  // rows (by `link`).
  template <class Link>
  CreationSteps CloneSteps(ProcedureRowTask& source, Link link) {
    CreationSteps steps;
    steps.addProcedureRow = [this, &source, link] {
      if (!GetTaskRecord()->CopyFTCedentSettings(*source.GetTaskRecord()))
        return false;
      Row* sourceRow = source.GetProcedureRecord();
      if (sourceRow == nullptr)
        return false;
      m_newProcedureRow = sourceRow->Duplicate(GetTaskRecord());
      if (!AddProcedureRow() || !m_procedureRow->CopyDefinitionFrom(*source.GetTaskRecord()))
        return false;
      return link();
    };
    return steps;
  }

private:
  Row* m_procedureRow = nullptr;
  std::unique_ptr<Row> m_newProcedureRow;
};

} // namespace zelkor
