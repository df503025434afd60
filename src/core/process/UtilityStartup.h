// The utility start-up every program runs once, after reading its command
// line and settings and before the user-interface start-up.
#pragma once

namespace zelkor {

struct DateNames;
class SharedConstants;

// Seeds the C runtime's random generator with the current time, sets the
// built-in shared texts, the paths of the process-wide log and the Czech day
// and month name lists. The frame owns the constants and the name lists.
void InitUtilities(SharedConstants& constants, DateNames& dateNames);

} // namespace zelkor
