#include "db/DatabaseSwitches.h"

namespace zelkor {

namespace {
DateOrder g_dateOrder = DateOrder::DayMonthYear;
} // namespace

DateOrder GetProcessDateOrder() { return g_dateOrder; }
void SetProcessDateOrder(DateOrder order) { g_dateOrder = order; }

} // namespace zelkor
