// Process-wide settings of the database layer (the database access switch
// itself is ModuleEnvironment::DatabaseAccessEnabled).
#pragma once

#include "db/SqlDialect.h"

namespace zelkor {

// The date order of the date literals of databases whose dialect does not
// fix it (day, month, year at start); set from the parameter table.
DateOrder GetProcessDateOrder();
void SetProcessDateOrder(DateOrder order);

} // namespace zelkor
