// The closing block shared by the description reports of the set-difference
// and action-rule tasks.
#pragma once

#include <optional>

#include "tasks/COutputASCII.h"

namespace zelkor {

// "Task parameters", then at indent 1 how the second set is built (a subset
// of the first set, or compared with it) and, for the procedures that print
// it, whether the sets must not overlap; an empty line.
void WriteSetDifferenceParameters(COutputASCII& report, bool joinedSet, std::optional<bool> strictDisjunction);

} // namespace zelkor
