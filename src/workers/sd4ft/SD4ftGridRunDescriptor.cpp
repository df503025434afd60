#include "workers/sd4ft/SD4ftGridRunDescriptor.h"

#include "tasks/CQZTaskDF.h"
#include "workers/common/GridJobLoop.h"
#include "workers/sd4ft/CDFTaskDF.h"

namespace zelkor {

namespace {

constexpr int32_t kSD4ftModule = 70;
constexpr int32_t kSD4ftSubType = 9;

const GridWorkerDescriptor kSD4ftGridRun = {"SD4ftGridRun", kSD4ftModule, kSD4ftSubType, &MakeLengthDivider,
                                          &MakeLoadedProcedure<CQZTaskDF, CDFTaskDF>, &WriteTaskResultTables};

} // namespace

const GridWorkerDescriptor& SD4ftGridRunDescriptor() { return kSD4ftGridRun; }

} // namespace zelkor
