// What a worker program's main and descriptor share: the procedure maker
// over the job's task, the writer of its result tables, and the run of the
// whole program.
#pragma once

#include <memory>

#include "workers/common/GridWorkerApplication.h"

namespace zelkor {

// The procedure wrapper over the job's task, loaded; null when the task is
// not of the procedure's class or its settings do not load.
template <class CoreTask, class Procedure>
std::unique_ptr<GridJobTask> MakeGridProcedure(CQZTask& task) {
  auto* core = dynamic_cast<CoreTask*>(&task);
  if (core == nullptr)
    return nullptr;
  auto procedure = std::make_unique<Procedure>(core);
  if (!procedure->LoadSettings())
    return nullptr;
  return procedure;
}

// The task's result tables through the process's metabase.
bool WriteGridTaskResults(CQZTask& task, CExtStdioFile& file);

// The worker program over its descriptor: the frame's run of its
// application, with the core's grid-worker switch set first when the
// descriptor asks. The exit code of the program.
int RunGridWorkerProgram(const GridWorkerDescriptor& descriptor, int argc, char** argv);

} // namespace zelkor
