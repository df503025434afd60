// The run of every program: command line, settings, start-up routines in
// their fixed order, switches, document, command queue and exit. main()
// builds the process context with the program's application object and
// hands both to RunProgram.
#pragma once

#include <span>

namespace zelkor {

class ProcessContext;

// Runs the application object of the context. Returns the exit status: 0
// when the start-up, the document and every command succeeded, 1 otherwise.
int RunProgram(ProcessContext& context, std::span<const char* const> arguments);

} // namespace zelkor
