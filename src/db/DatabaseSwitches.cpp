/*
 * Passes the database layer's process-wide settings through to DatabaseSwitchValues::Current(),
 * which is asked anew on every call; no value is kept here.
 */
#include "db/DatabaseSwitches.h"

#include "core/process/DatabaseSwitchValues.h"

namespace zelkor {

DateOrder GetProcessDateOrder() { return DatabaseSwitchValues::Current().dateOrder; }
void SetProcessDateOrder(DateOrder order) { DatabaseSwitchValues::Current().dateOrder = order; }

bool IsDataDatabaseInUse() { return DatabaseSwitchValues::Current().dataDatabaseInUse; }
void SetDataDatabaseInUse(bool inUse) { DatabaseSwitchValues::Current().dataDatabaseInUse = inUse; }
bool IsDataOfflineMode() { return DatabaseSwitchValues::Current().dataOfflineMode; }
void SetDataOfflineMode(bool offline) { DatabaseSwitchValues::Current().dataOfflineMode = offline; }

// The setter simply overwrites: calls are not counted, so a nested use that ends with false ends
// the outer one too.
bool IsMemoryOnly() { return DatabaseSwitchValues::Current().memoryOnly; }
void SetMemoryOnly(bool memoryOnly) { DatabaseSwitchValues::Current().memoryOnly = memoryOnly; }

} // namespace zelkor
