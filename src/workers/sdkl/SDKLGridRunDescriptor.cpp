#include "workers/sdkl/SDKLGridRunDescriptor.h"

#include <memory>

#include "core/CExtStdioFile.h"
#include "db/CDBMetabase.h"
#include "db/GlobalMetabase.h"
#include "tasks/CQZTaskDK.h"
#include "workers/common/GridJobLoop.h"
#include "workers/sdkl/CDKTaskDK.h"

namespace zelkor {

namespace {

constexpr int32_t kSDKLModule = 60;
constexpr int32_t kSDKLSubType = 8;

std::unique_ptr<GridJobTask> MakeSDKLProcedure(CQZTask& task) {
  auto* core = dynamic_cast<CQZTaskDK*>(&task);
  if (core == nullptr)
    return nullptr;
  auto procedure = std::make_unique<CDKTaskDK>(core);
  if (!procedure->LoadSettings())
    return nullptr;
  return procedure;
}

bool WriteSDKLResults(CQZTask& task, CExtStdioFile& file) {
  CDBMetabase* metabase = GetGlobalMetabase();
  return metabase != nullptr && metabase->ExportTaskResults(file, *task.GetTaskRecord());
}

// Modes 0 and 1 only: the worker has no clustering divider.
const GridWorkerDescriptor kSDKLGridRun = {"SDKLGridRun",      kSDKLModule,        kSDKLSubType,
                                           &MakeLengthDivider, &MakeSDKLProcedure, &WriteSDKLResults};

} // namespace

const GridWorkerDescriptor& SDKLGridRunDescriptor() { return kSDKLGridRun; }

} // namespace zelkor
