// The run of every program: command line, settings, start-up routines in
// their fixed order, switches, document, command queue and exit. main()
// builds the process context with the program's application object and
// hands both to RunProgram.
#pragma once

#include <span>

namespace zelkor {

class ProcessContext;

// The exit status of a run that did part of its job (Application::PartialRunText).
inline constexpr int kPartialRunExitStatus = 2;

// Runs the application object of the context. Returns the exit status: 0
// when the start-up, the document and every command succeeded, or when the
// command line asked only for the usage text; kPartialRunExitStatus when
// they succeeded but the program did only part of its job, after one line
// on standard error that says what it did and left out
// (Application::PartialRunLine); 1 otherwise, after one line on standard
// error that says why (Application::FailureText).
int RunProgram(ProcessContext& context, std::span<const char* const> arguments);

} // namespace zelkor
