// The schema upgrade's entries into the metabase's load: the stages that
// the program frame installs into the process context, through which the
// metabase reaches this floor.
#pragma once

#include "core/process/ProcessContext.h"

namespace zelkor {

class CDBMetabase;

// The before-load ladder over the loaded parameter rows; false when a
// statement group ended it (reported).
[[nodiscard]] bool UpdateBeforeLoad(CDBMetabase& metabase);

// The data migrations and version writes after every table is loaded;
// false when a number could not be reached (reported).
[[nodiscard]] bool UpdateAfterLoad(CDBMetabase& metabase);

// Both stages, for the program frame to install.
MetabaseUpgradeHook MetabaseUpgradeStages();

} // namespace zelkor
