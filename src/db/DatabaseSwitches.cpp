#include "db/DatabaseSwitches.h"

namespace zelkor {

namespace {
DateOrder g_dateOrder = DateOrder::DayMonthYear;
bool g_dataDatabaseInUse = true;
bool g_dataOfflineMode = false;
} // namespace

DateOrder GetProcessDateOrder() { return g_dateOrder; }
void SetProcessDateOrder(DateOrder order) { g_dateOrder = order; }

bool IsDataDatabaseInUse() { return g_dataDatabaseInUse; }
void SetDataDatabaseInUse(bool inUse) { g_dataDatabaseInUse = inUse; }
bool IsDataOfflineMode() { return g_dataOfflineMode; }
void SetDataOfflineMode(bool offline) { g_dataOfflineMode = offline; }

} // namespace zelkor

namespace zelkor {

namespace {
bool g_memoryOnly = false;
} // namespace

bool IsMemoryOnly() { return g_memoryOnly; }
void SetMemoryOnly(bool memoryOnly) { g_memoryOnly = memoryOnly; }

} // namespace zelkor
