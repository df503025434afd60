// A core helper that the database layer needs before its own unit exists:
// the day number of date-times. Removed here once the core has it; the name
// is the final one, so callers do not change.
#pragma once

#include "core/DateTime.h"

namespace zelkor {

// Days since 2000-01-01 plus the time of day as a fraction.
double DateTimeToDayNumber(const SDateTime& value);

} // namespace zelkor
