// The members of TaskQuantifierSettings that need the complete task class.
#pragma once

#include <memory>
#include <type_traits>

#include "schema/description/CDBDataTable.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/AttributeLookup.h"
#include "tasks/QuantifierSettingsList.h"
#include "tasks/TaskQuantifierSettings.h"

namespace zelkor {

// Hands the list loader a factory that it uses to turn a quantifier row into a setting bound to
// this task; the procedure row must already be set, since its Quantifiers() supplies the rows.
template <class Self, class Task, class Row>
bool TaskQuantifierSettings<Self, Task, Row>::LoadForTask(Task& task) {
  auto* procedureRow = task.GetProcedureRecord();
  if (procedureRow == nullptr)
    return false;
  return LoadQuantifierSettings<Self>(procedureRow->Quantifiers(), [&task](Row* row) {
    auto setting = std::make_unique<Self>(&task, row);
    // Decided at compile time, because only settings derived from StoredPatternHolder have
    // SetStoredPattern; for the others this call would not compile.
    if constexpr (std::is_base_of_v<StoredPatternHolder, Self>)
      setting->SetStoredPattern(FindStoredPatternOfRow(row->GetStoredPattern()));
    return setting;
  });
}

template <class Self, class Task, class Row>
int32_t TaskQuantifierSettings<Self, Task, Row>::GetTypeID() const {
  const Row* row = GetQuantifierRecord();
  return row == nullptr || row->GetQuantifierType() == nullptr ? -1 : row->GetQuantifierType()->GetID();
}

// Keeps no flag of its own: being registered means being found in the task's quantifier list, so a
// setting without a task never is.
template <class Self, class Task, class Row>
bool TaskQuantifierSettings<Self, Task, Row>::IsRegistered() const {
  return m_task != nullptr && m_task->GetQuantifiers().IndexOfElement(this) != -1;
}

template <class Self, class Task, class Row>
void TaskQuantifierSettings<Self, Task, Row>::Register() {
  if (m_task != nullptr)
    this->ListIn(m_task->GetQuantifiers());
  CDBWrap::Register();
}

// Mirrors Register: the setting leaves the task's list first, then the base class does its part.
template <class Self, class Task, class Row>
void TaskQuantifierSettings<Self, Task, Row>::Unregister() {
  if (m_task != nullptr)
    this->UnlistFrom(m_task->GetQuantifiers());
  CDBWrap::Unregister();
}

template <class Self, class Task, class Row>
std::string TaskQuantifierSettings<Self, Task, Row>::GetName() const {
  const Row* row = GetQuantifierRecord();
  return row == nullptr || row->GetQuantifierType() == nullptr ? std::string() : row->GetQuantifierType()->GetName();
}

// The parent is the task's row, not the procedure row; -1 when either the task or its row is
// absent.
template <class Self, class Task, class Row>
int32_t TaskQuantifierSettings<Self, Task, Row>::GetParentID() const {
  return m_task == nullptr || m_task->GetTaskRecord() == nullptr ? -1 : m_task->GetTaskRecord()->GetID();
}

template <class Self, class Task, class Row>
int32_t TaskQuantifierSettings<Self, Task, Row>::NewOrd(const Task* task, int32_t ord) {
  if (ord != -1)
    return ord;
  // Must come before the lookup below, which would otherwise ask an empty list for index -1.
  if (task == nullptr || task->GetQuantifiers().IsEmpty())
    return 1;
  const auto& list = task->GetQuantifiers();
  // Relies on the list being ordered by Ord, so the last setting holds the highest: after Ords 1,
  // 2 and 7 the new one gets 8, and gaps are not filled.
  return list.GetSetting(list.GetSize() - 1)->GetQuantifierRecord()->GetOrd() + 1;
}

// Reaches the matrix through the quantifier row's own task row rather than m_task; a null at any
// step gives 0, so callers must allow for a zero count.
template <class Self, class Task, class Row>
int32_t TaskQuantifierSettings<Self, Task, Row>::GetMatrixRecordCount() const {
  const Row* row = GetQuantifierRecord();
  const CDBTask* taskRow = row == nullptr ? nullptr : row->GetTask();
  return taskRow == nullptr || taskRow->GetMatrix() == nullptr ? 0 : taskRow->GetMatrix()->GetRecordCount();
}

} // namespace zelkor
