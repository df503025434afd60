// What makes the grid worker runtime the SDKL worker: its name, module
// number, task subtype, dividers, procedure and result tables.
#pragma once

#include "workers/common/GridWorkerApplication.h"

namespace zelkor {

const GridWorkerDescriptor& SDKLGridRunDescriptor();

} // namespace zelkor
