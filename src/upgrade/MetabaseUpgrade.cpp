/*
 * Each load stage builds its own runner for the metabase, runs it and passes the verdict back; the
 * hook hands both stages out as function pointers.
 */
#include "upgrade/MetabaseUpgrade.h"

#include "upgrade/AfterLoadMigrations.h"
#include "upgrade/BeforeLoadLadder.h"

namespace zelkor {

bool UpdateBeforeLoad(CDBMetabase& metabase) {
  BeforeLoadLadder ladder(metabase);
  return ladder.Run();
}

bool UpdateAfterLoad(CDBMetabase& metabase) {
  AfterLoadMigrations migrations(metabase);
  return migrations.Run();
}

MetabaseUpgradeHook MetabaseUpgradeStages() { return MetabaseUpgradeHook{&UpdateBeforeLoad, &UpdateAfterLoad}; }

} // namespace zelkor
