#include "upgrade/MetabaseUpgrade.h"

#include "upgrade/BeforeLoadLadder.h"

namespace zelkor {

bool UpdateBeforeLoad(CDBMetabase& metabase) {
  BeforeLoadLadder ladder(metabase);
  return ladder.Run();
}

MetabaseUpgradeHook MetabaseUpgradeStages() { return MetabaseUpgradeHook{&UpdateBeforeLoad, nullptr}; }

} // namespace zelkor
