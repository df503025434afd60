#include "db/DatabaseSwitches.h"

namespace zelkor {

namespace {
DateOrder g_dateOrder = DateOrder::DayMonthYear;
} // namespace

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
