#include "db/DatabaseSwitches.h"

namespace zelkor {

namespace {
bool g_databaseAccess = true;
DateOrder g_dateOrder = DateOrder::DayMonthYear;
} // namespace

bool IsDatabaseAccessEnabled() { return g_databaseAccess; }
void SetDatabaseAccessEnabled(bool enabled) { g_databaseAccess = enabled; }

DateOrder GetProcessDateOrder() { return g_dateOrder; }
void SetProcessDateOrder(DateOrder order) { g_dateOrder = order; }

} // namespace zelkor

namespace zelkor {

namespace {
bool g_memoryOnly = false;
} // namespace

bool IsMemoryOnly() { return g_memoryOnly; }
void SetMemoryOnly(bool memoryOnly) { g_memoryOnly = memoryOnly; }

} // namespace zelkor
