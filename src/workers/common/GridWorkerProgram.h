// The whole main of a grid worker program: the object maker of the
// worker's application, the process context and the run of the program
// frame, with the core's grid-worker switch set before the start-up.
#pragma once

namespace zelkor {

struct GridWorkerDescriptor;

// The program's exit code; 1 when the catalog is missing or the run
// throws (the error goes to stderr under the program's name).
int RunGridWorkerProgram(const GridWorkerDescriptor& descriptor, int argc, char** argv);

} // namespace zelkor
