// The utility start-up every program runs once, after reading its command
// line and settings and before the user-interface start-up.
#pragma once

namespace zelkor {

// Seeds the C runtime's random generator with the current time, sets the log
// paths of the process-wide log and the Czech day and month name lists.
void InitUtilities();

} // namespace zelkor
