// The generation trace log "_Generovani.log": the trace lines of the
// generation loops, written beside the time log and only while the trace
// switch is on.
#pragma once

#include <string>
#include <string_view>

namespace zelkor {

// The log's full path: the time log's folder and "_Generovani.log".
std::string GetGenerovaniLogPathName();
// The local date, the time, a tab and the text as one line.
void WriteGenerovaniLog(std::string_view text);
// The line unchanged.
void WriteGenerovaniLogRaw(std::string_view line);
// The local date, the time, " - " and the text: the first and last lines of
// a run.
void WriteGenerovaniLogMark(std::string_view text);
void WriteGenerovaniLogEmptyLine();

} // namespace zelkor
