// The check a worker makes of its task before it generates anything, run
// by the task-definition store on each task it has just put in, so that a
// definition that stores also starts. It is the workers' own code: the
// procedure of the worker that runs the task's subtype made over the task
// and checked as the first step of a job checks it, under the switches
// that worker runs with (no database statements, the set-difference
// workers' switch).
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

class CDBObject;
class CQZTask;

struct WorkerCheckRefusal {
  // What the worker would say: the message the check left, else its
  // validator's errors.
  std::string reason;
  // The row of the setting (cedent bag, partial cedent, literal) whose
  // check refused, when one did.
  const CDBObject* row = nullptr;
};

// Whether the worker of the task's procedure would start the task; false
// with its refusal. A task no worker runs passes. Nothing is written to
// the database; rows the check makes (a bag the task lacks) stay in
// memory only.
[[nodiscard]] bool PassesWorkerCheck(CQZTask& task, WorkerCheckRefusal& refusal);

// Whether a worker runs tasks of the subtype.
bool HasWorkerFor(int32_t taskSubType);

} // namespace zelkor
