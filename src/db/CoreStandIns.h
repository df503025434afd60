// Minimal forms of core helpers that the database layer needs and that are
// being written elsewhere in the core (run options and the thread gate,
// start-up folders, the day number of date-times). Each is removed here as
// soon as the real one is in the core library; the names are the final
// ones, so callers do not change.
#pragma once

#include <string>

#include "core/DateTime.h"
#include "core/ModuleEnvironment.h"

namespace zelkor {

// Days since 2000-01-01 plus the time of day as a fraction.
double DateTimeToDayNumber(const SDateTime& value);

// Run option "Quiet": message boxes are not shown.
bool IsQuiet();
void SetQuiet(bool quiet);
// Database statements run only where the thread gate is open.
bool ThreadGateOpen();

// The install root with a trailing '/' (the shared "ImEx" folder comes
// from the module environment).
std::string GetInstallRoot();

} // namespace zelkor
