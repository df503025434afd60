// Copying the definition of a task's procedure row (cedents, literals,
// quantifiers) into another task: each procedure row lists its copy steps,
// one per list of its definition, and one template runs them in order.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/files/AppLog.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

// Copies one list of the source row into the target task; false when a row
// of it could not be added.
template <class Row>
using DefinitionCopyStep = bool (*)(CDBTask& target, Row& source);

// Copies the definition of `source`'s row of Row's procedure into `target`,
// step by step, stopping at the first step that fails: what was copied
// before stays. False, logged, when there is no target task or `source`
// has no such row; `procedure` names the procedure in that message.
template <class Row>
[[nodiscard]] bool CopyDefinitionSteps(CDBTask* target, const CDBTask& source, std::string_view procedure,
                                       std::span<const DefinitionCopyStep<Row>> steps) {
  Row* sourceRow = Row::ProcedureRowOf(&source);
  if (target == nullptr || sourceRow == nullptr) {
    LogError("The " + std::string(procedure) + " definition of task " + std::to_string(source.GetID()) +
             " cannot be copied: " +
             (target == nullptr ? std::string("the new row has no task.")
                                : "the task has no " + std::string(procedure) + " row."));
    return false;
  }
  for (const DefinitionCopyStep<Row> step : steps)
    if (!step(*target, *sourceRow))
      return false;
  return true;
}

} // namespace zelkor
