// Error log and headless message boxes: every failure of the system is
// reported through these.
#pragma once

#include <string_view>

namespace zelkor {

// Appends one stamped line for the text to the error log. Never fails: a line
// that cannot be written is dropped.
void LogError(std::string_view text);

// Headless message boxes: one line on stderr, "<program>: error: <text>".
void ShowErrorMessage(std::string_view text);
void ShowInfoMessage(std::string_view text);

} // namespace zelkor
