// A task a reverse case must satisfy (an rmRMTaskInCase row), with the task
// object when tasks are built as objects. Its case owns it.
#pragma once

#include <memory>
#include <string>

#include "model/reverse/RMCaseChild.h"

namespace zelkor {

class CDBRMTaskInCase;
class CDBWrapName;

class CQZRMTaskInCase : public RMCaseChild {
public:
  CQZRMTaskInCase(CDBRMTaskInCase* record, CQZRMCase& rmCase, CDBWrapName* task);
  // Over a new row, not yet added.
  CQZRMTaskInCase(std::unique_ptr<CDBRMTaskInCase> record, CQZRMCase& rmCase, CDBWrapName* task);
  ~CQZRMTaskInCase() override;

  CDBRMTaskInCase* GetTaskInCaseRecord() const;
  CDBWrapName* GetTask() const { return m_task; }

  // A new object for the case and task over a copy of this row (not added).
  virtual std::unique_ptr<CQZRMTaskInCase> CloneTo(CQZRMCase& rmCase, CDBWrapName* task) const;

protected:
  CSortDBWrapArray& CaseList(CQZRMCase& rmCase) const override;
  // The task's name, "?" without one.
  std::string GetOwnNamePart() const override;

private:
  CDBWrapName* m_task;
};

// Tasks in case by ID (a case owns them).
class CSortQZRMTaskInCaseArray : public CSortDBWrapArray {
public:
  // One object per valid row of the case, each linked; false at the first
  // that fails.
  [[nodiscard]] bool LoadFromDB(CQZRMCase& rmCase);
  // Every real count back to "nothing reached", each saved; false when a
  // save fails (the rest still tried).
  [[nodiscard]] bool ResetRealCounts();
};

} // namespace zelkor
