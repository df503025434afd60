// The schema upgrade's entries into the metabase's load: the stages that
// the program frame installs into the process context, through which the
// metabase reaches this floor.
#pragma once

#include "core/ProcessContext.h"

namespace zelkor {

class CDBMetabase;

// The before-load ladder over the loaded parameter rows; false when a
// statement group ended it (reported).
[[nodiscard]] bool UpdateBeforeLoad(CDBMetabase& metabase);

// The stages this build has. The after-load stage is not there yet, so the
// metabase still refuses an older structure on a real load.
MetabaseUpgradeHook MetabaseUpgradeStages();

} // namespace zelkor
