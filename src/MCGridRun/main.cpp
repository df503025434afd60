// MCGridRun: runs one grid job of a clustering task and writes its results.
#include "workers/common/GridWorkerProgram.h"
#include "workers/mc/MCGridRunDescriptor.h"

int main(int argc, char** argv) { return zelkor::RunGridWorkerProgram(zelkor::MCGridRunDescriptor(), argc, argv); }
