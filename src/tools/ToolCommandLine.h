// What the small tools share on their command lines and in their messages:
// "--help", refusing an argument that looks like a switch, and the one line
// that says why a tool failed.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zelkor {

// True for "--help" alone, which prints the tool's usage text on standard
// output (the tool then exits 0).
bool IsHelpRequest(std::span<const char* const> arguments);

// The first argument that starts with '-' but is not "-" alone, or empty:
// the tools take no switches, and such a target (a file, a metabase, a
// task) is far likelier a mistyped switch than the name meant.
std::string_view FindSwitchLikeArgument(std::span<const char* const> arguments);

// "<program>: error: <text>", then ": " and the first reason the process
// logged when it logged one, then where its error log is, as one line.
std::string ToolFailureText(std::string_view program, std::string_view text);

} // namespace zelkor
