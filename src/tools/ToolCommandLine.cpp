/*
 * Sorts a tool's raw arguments, spotting a lone "--help" or a dash-led word, and builds its
 * one-line failure message.
 */
#include "tools/ToolCommandLine.h"

#include <algorithm>

#include "core/files/AppLog.h"

namespace zelkor {

bool IsHelpRequest(std::span<const char* const> arguments) {
  return arguments.size() == 1 && std::string_view(arguments.front()) == "--help";
}

std::string_view FindSwitchLikeArgument(std::span<const char* const> arguments) {
  const auto found = std::find_if(arguments.begin(), arguments.end(), [](const char* argument) {
    const std::string_view text(argument);
    // The size test comes first, so front() is never called on an empty argument, and "-" alone
    // passes.
    return text.size() > 1 && text.front() == '-';
  });
  return found == arguments.end() ? std::string_view() : std::string_view(*found);
}

std::string ToolFailureText(std::string_view program, std::string_view text) {
  std::string line = std::string(program) + ": error: " + std::string(text);
  const std::string& reason = AppLog::Process().FirstReason();
  // With the reason "disk full", "cannot save." becomes "cannot save: disk full"; without a reason
  // the text keeps its full stop.
  if (!reason.empty()) {
    // The tool's own text ends a sentence; the logged reason follows it.
    while (!line.empty() && line.back() == '.')
      line.pop_back();
    line += ": " + reason;
  }
  return line + " (error log: " + GetAbsoluteErrorLogPathName() + ")";
}

} // namespace zelkor
