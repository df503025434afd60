#include "workers/sd4ft/SD4ftGridRunDescriptor.h"

#include <memory>

#include "core/CExtStdioFile.h"
#include "db/CDBMetabase.h"
#include "db/GlobalMetabase.h"
#include "tasks/CQZTaskDF.h"
#include "workers/common/GridJobLoop.h"
#include "workers/sd4ft/CDFTaskDF.h"

namespace zelkor {

namespace {

constexpr int32_t kSD4ftModule = 70;
constexpr int32_t kSD4ftSubType = 9;

std::unique_ptr<GridJobTask> MakeSD4ftProcedure(CQZTask& task) {
  auto* core = dynamic_cast<CQZTaskDF*>(&task);
  if (core == nullptr)
    return nullptr;
  auto procedure = std::make_unique<CDFTaskDF>(core);
  if (!procedure->LoadSettings())
    return nullptr;
  return procedure;
}

bool WriteSD4ftResults(CQZTask& task, CExtStdioFile& file) {
  CDBMetabase* metabase = GetGlobalMetabase();
  return metabase != nullptr && metabase->ExportTaskResults(file, *task.GetTaskRecord());
}

const GridWorkerDescriptor kSD4ftGridRun = {"SD4ftGridRun",     kSD4ftModule,        kSD4ftSubType,
                                            &MakeLengthDivider, &MakeSD4ftProcedure, &WriteSD4ftResults};

} // namespace

const GridWorkerDescriptor& SD4ftGridRunDescriptor() { return kSD4ftGridRun; }

} // namespace zelkor
