// Process-wide settings of the database layer (the database access switch
// itself is ModuleEnvironment::Current().DatabaseAccessEnabled).
#pragma once

#include "db/SqlDialect.h"

namespace zelkor {

// The date order of the date literals of databases whose dialect does not
// fix it (day, month, year at start); set from the parameter table.
DateOrder GetProcessDateOrder();
void SetProcessDateOrder(DateOrder order);

// The analysed data: in use (true at start, and in every program here) and
// offline (false at start; the metabase load sets it when the analysed data
// cannot be reached). The catalog of the analysed data refuses while the data
// are not in use or offline.
bool IsDataDatabaseInUse();
void SetDataDatabaseInUse(bool inUse);
bool IsDataOfflineMode();
void SetDataOfflineMode(bool offline);

} // namespace zelkor

namespace zelkor {

// Memory only: set by the decision-rule construction for its duration;
// meanwhile row inserts and deletes send nothing and count as done, so the
// rows it makes and drops stay in memory. Updates run as usual.
bool IsMemoryOnly();
void SetMemoryOnly(bool memoryOnly);

} // namespace zelkor
