#include "workers/sdkl/SDKLGridRunDescriptor.h"

#include "tasks/CQZTaskDK.h"
#include "workers/common/GridJobLoop.h"
#include "workers/sdkl/CDKTaskDK.h"

namespace zelkor {

namespace {

constexpr int32_t kSDKLModule = 60;
constexpr int32_t kSDKLSubType = 8;

// Modes 0 and 1 only: the worker has no clustering divider.
const GridWorkerDescriptor kSDKLGridRun = {"SDKLGridRun", kSDKLModule, kSDKLSubType, &MakeLengthDivider,
                                          &MakeLoadedProcedure<CQZTaskDK, CDKTaskDK>, &WriteTaskResultTables};

} // namespace

const GridWorkerDescriptor& SDKLGridRunDescriptor() { return kSDKLGridRun; }

} // namespace zelkor
