/*
 * Decides whether a task's grid worker would accept it by running that worker's own check in this
 * process. The task's subtype picks one of three worker descriptors, whose factory builds a
 * procedure over the task, and that procedure then checks itself. The process-wide module
 * environment is switched to the worker's settings meanwhile and put back on every way out.
 */
#include "tools/TaskDefinitionCheck.h"

#include <memory>

#include "core/process/ModuleEnvironment.h"
#include "model/CQZValidator.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask.h"
#include "workers/common/GridJobLoop.h"
#include "workers/common/GridJobTask.h"
#include "workers/common/GridWorkerApplication.h"
#include "workers/mc/MCGridRunDescriptor.h"
#include "workers/sd4ft/SD4ftGridRunDescriptor.h"
#include "workers/sdkl/SDKLGridRunDescriptor.h"

namespace zelkor {
namespace {

const GridWorkerDescriptor* WorkerOf(int32_t taskSubType) {
  for (const GridWorkerDescriptor* worker :
       {&SD4ftGridRunDescriptor(), &SDKLGridRunDescriptor(), &MCGridRunDescriptor()})
    if (worker->taskSubType == taskSubType)
      return worker;
  return nullptr;
}

// A task without a row or without a subtype gives -1, which is looked up like any other number.
int32_t SubTypeOf(const CQZTask& task) {
  const CDBTask* row = task.GetTaskRecord();
  return row == nullptr || row->GetTaskSubType() == nullptr ? -1 : row->GetTaskSubType()->GetID();
}

// The switches of the worker for the scope: a worker sends no statements
// (its metabase is the task description file, its lock is the pooler's),
// and the set-difference workers take any hypothesis limit.
class WorkerSwitches {
public:
  explicit WorkerSwitches(const GridWorkerDescriptor& worker)
      : m_environment(ModuleEnvironment::Current()), m_databaseAccess(m_environment.DatabaseAccessEnabled),
        m_gridWorker(m_environment.GridWorker) {
    m_environment.DatabaseAccessEnabled = false;
    m_environment.GridWorker = worker.setsGridWorkerSwitch;
  }
  // Puts back the saved values rather than fixed ones, so a caller that already had database
  // access off keeps it off.
  ~WorkerSwitches() {
    m_environment.DatabaseAccessEnabled = m_databaseAccess;
    m_environment.GridWorker = m_gridWorker;
  }
  // A copy would restore the switches a second time, possibly over later changes.
  WorkerSwitches(const WorkerSwitches&) = delete;
  WorkerSwitches& operator=(const WorkerSwitches&) = delete;

private:
  // Must stay the first member: members are initialised in declaration order, and both saved
  // values are read through it.
  ModuleEnvironment& m_environment;
  bool m_databaseAccess;
  bool m_gridWorker;
};

} // namespace

bool HasWorkerFor(int32_t taskSubType) { return WorkerOf(taskSubType) != nullptr; }

bool PassesWorkerCheck(CQZTask& task, WorkerCheckRefusal& refusal) {
  const GridWorkerDescriptor* worker = WorkerOf(SubTypeOf(task));
  if (worker == nullptr)
    return true;
  // Set before the procedure is made, so making, checking and destroying it all run under the
  // worker's switches; locals are destroyed in reverse order.
  const WorkerSwitches switches(*worker);
  const std::unique_ptr<GridJobTask> procedure = worker->makeProcedure(task);
  if (procedure == nullptr) {
    refusal.reason = "its settings do not load into the worker " + std::string(worker->programName);
    return false;
  }
  CQZValidator validator;
  if (procedure->CheckGenerovani(validator))
    return true;
  // On this path the reason is built while the procedure and validator still exist, since both are
  // locals.
  refusal.reason = GenerationCheckRefusal(*procedure, validator);
  refusal.row = procedure->RefusedSettingRow();
  return false;
}

} // namespace zelkor
