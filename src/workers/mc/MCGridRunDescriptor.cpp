#include "workers/mc/MCGridRunDescriptor.h"

#include <memory>

#include "core/CExtStdioFile.h"
#include "db/CDBMetabase.h"
#include "db/GlobalMetabase.h"
#include "tasks/CQZTaskMC.h"
#include "workers/common/GridJobLoop.h"
#include "workers/mc/CMCTaskMC.h"

namespace zelkor {

namespace {

constexpr int32_t kMCModule = 110;

std::unique_ptr<GridJobTask> MakeMCProcedure(CQZTask& task) {
  auto* core = dynamic_cast<CQZTaskMC*>(&task);
  if (core == nullptr)
    return nullptr;
  auto procedure = std::make_unique<CMCTaskMC>(core);
  if (!procedure->LoadSettings())
    return nullptr;
  return procedure;
}

bool WriteMCResults(CQZTask& task, CExtStdioFile& file) {
  CDBMetabase* metabase = GetGlobalMetabase();
  return metabase != nullptr && metabase->ExportTaskResults(file, *task.GetTaskRecord());
}

// TaskSubMode 0 and 1 divide by the lengths, 3 by the attribute counts and
// cluster counts.
const GridWorkerDescriptor kMCGridRun = {"MCGridRun",          kMCModule,        CQZTaskMC::kTaskSubType,
                                         &MakeSubTaskDivider, &MakeMCProcedure, &WriteMCResults};

} // namespace

const GridWorkerDescriptor& MCGridRunDescriptor() { return kMCGridRun; }

} // namespace zelkor
