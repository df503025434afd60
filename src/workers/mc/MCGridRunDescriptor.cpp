#include "workers/mc/MCGridRunDescriptor.h"

#include "tasks/CQZTaskMC.h"
#include "workers/common/GridJobLoop.h"
#include "workers/common/GridWorkerProgram.h"
#include "workers/mc/CMCTaskMC.h"

namespace zelkor {

namespace {

constexpr int32_t kMCModule = 110;

// TaskSubMode 0 and 1 divide by the lengths, 3 by the attribute counts and
// cluster counts. The grid-worker switch stays off: the task check keeps
// its limit on HypothesesCountMax and the task's output keywords apply.
const GridWorkerDescriptor kMCGridRun = {"MCGridRun",
                                         "MCGridRun",
                                         kMCModule,
                                         CQZTaskMC::kTaskSubType,
                                         &MakeSubTaskDivider,
                                         &MakeGridProcedure<CQZTaskMC, CMCTaskMC>,
                                         &WriteGridTaskResults,
                                         false};

} // namespace

const GridWorkerDescriptor& MCGridRunDescriptor() { return kMCGridRun; }

} // namespace zelkor
