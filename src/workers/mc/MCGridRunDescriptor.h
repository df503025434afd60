// What makes the grid worker runtime the clustering worker: its name,
// module number, task subtype, dividers, procedure and result tables.
#pragma once

#include "workers/common/GridWorkerApplication.h"

namespace zelkor {

const GridWorkerDescriptor& MCGridRunDescriptor();

} // namespace zelkor
