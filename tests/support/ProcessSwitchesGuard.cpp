#include "support/ProcessSwitchesGuard.h"

#include "core/LoadOptions.h"
#include "core/ModuleEnvironment.h"
#include "db/DatabaseSwitches.h"

namespace zelkor::test {

void ResetProcessSwitches() {
  LoadOptions::Reset();
  ModuleEnvironment::Reset();
  SetProcessDateOrder(DateOrder::DayMonthYear);
  SetDataDatabaseInUse(true);
  SetDataOfflineMode(false);
  SetMemoryOnly(false);
}

} // namespace zelkor::test
