// The shape the quantifier settings of the set-difference and action-rule
// tasks share: a wrapper of one quantifier row of a task, listed in that
// task's quantifier list by Ord and owned by it while listed. `Self` is the
// settings class, `Task` the task class holding the list
// (GetQuantifiers, the owning list the settings list themselves in, and
// GetProcedureRecord whose Quantifiers() lists the rows), `Row` the
// quantifier row class. The members that reach the task are defined in
// TaskQuantifierSettingsImpl.h, included where a settings class is
// instantiated.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "db/CDBObjectList.h"
#include "model/CDBWrap.h"

namespace zelkor {

// The key of a code row, 0 without one (no code list has a row 0).
inline int32_t CodeRowKey(const CDBObjectList* row) { return row == nullptr ? 0 : row->GetID(); }

class CQZStoredPattern;

// The stored pattern a setting compares with, for the settings whose rows
// name one (4ft, CF and K x L); borrowed from the model.
class StoredPatternHolder {
public:
  CQZStoredPattern* GetStoredPattern() const { return m_storedPattern; }
  void SetStoredPattern(CQZStoredPattern* pattern) { m_storedPattern = pattern; }

private:
  CQZStoredPattern* m_storedPattern = nullptr;
};

template <class Self, class Task, class QuantifierRow>
class TaskQuantifierSettings : public CDBWrap {
public:
  using Row = QuantifierRow;

  // Wraps every quantifier row of the task's procedure row in a new setting
  // owned by the task (with its stored pattern, where the row names one),
  // linked in list order. False without the procedure row and at the first
  // setting that cannot be linked.
  [[nodiscard]] static bool LoadForTask(Task& task);

  Row* GetQuantifierRecord() const { return static_cast<Row*>(GetRecord()); }
  Task* GetTask() const { return m_task; }
  // The quantifier type's key, -1 without one.
  int32_t GetTypeID() const;

  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return 400; }
  // The Name of the quantifier type row.
  std::string GetName() const override;
  int32_t GetParentID() const override;

protected:
  // A new setting over a new row, nothing written before Add.
  TaskQuantifierSettings(Task* task, std::unique_ptr<Row> row) : CDBWrap(std::move(row)), m_task(task) {}
  // Over a loaded row.
  TaskQuantifierSettings(Task* task, Row* row) : CDBWrap(row), m_task(task) {}

  // The Ord of a new setting: `ord`, or for -1 after the task's last
  // setting (1 for the first).
  static int32_t NewOrd(const Task* task, int32_t ord);
  // The record count of the task's data matrix, 0 without one.
  int32_t GetMatrixRecordCount() const;

private:
  Task* m_task;
};

} // namespace zelkor
