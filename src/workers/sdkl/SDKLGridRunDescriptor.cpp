#include "workers/sdkl/SDKLGridRunDescriptor.h"

#include "tasks/CQZTaskDK.h"
#include "workers/common/GridJobLoop.h"
#include "workers/common/GridWorkerProgram.h"
#include "workers/sdkl/CDKTaskDK.h"

namespace zelkor {

namespace {

constexpr int32_t kSDKLModule = 60;
constexpr int32_t kSDKLSubType = 8;

// Modes 0 and 1 only: the worker has no clustering divider. A grid worker
// stores every hypothesis it accepts and takes any limit.
const GridWorkerDescriptor kSDKLGridRun = {"SDKLGridRun",
                                           "DKGridRun",
                                           kSDKLModule,
                                           kSDKLSubType,
                                           &MakeLengthDivider,
                                           &MakeGridProcedure<CQZTaskDK, CDKTaskDK>,
                                           &WriteGridTaskResults,
                                           true};

} // namespace

const GridWorkerDescriptor& SDKLGridRunDescriptor() { return kSDKLGridRun; }

} // namespace zelkor
