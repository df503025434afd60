/*
 * Ties the numbers 70 and 9 to the shared grid worker functions in one constant record, with the
 * procedure template filled in by CQZTaskDF and CDFTaskDF.
 */
#include "workers/sd4ft/SD4ftGridRunDescriptor.h"

#include "tasks/CQZTaskDF.h"
#include "workers/common/GridJobLoop.h"
#include "workers/common/GridWorkerProgram.h"
#include "workers/sd4ft/CDFTaskDF.h"

namespace zelkor {

namespace {

constexpr int32_t kSD4ftModule = 70;
constexpr int32_t kSD4ftSubType = 9;

// A grid worker stores every hypothesis it accepts and takes any limit.
const GridWorkerDescriptor kSD4ftGridRun = {"SD4ftGridRun",
                                            "DFGridRun",
                                            kSD4ftModule,
                                            kSD4ftSubType,
                                            &MakeLengthDivider,
                                            &MakeGridProcedure<CQZTaskDF, CDFTaskDF>,
                                            &WriteGridTaskResults,
                                            true};

} // namespace

// Callers get a reference to the one static record, so it can be kept without copying or freeing.
const GridWorkerDescriptor& SD4ftGridRunDescriptor() { return kSD4ftGridRun; }

} // namespace zelkor
