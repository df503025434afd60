// SDKLGridRun: runs one grid job of an SDKL task and writes its results.
#include "workers/common/GridWorkerProgram.h"
#include "workers/sdkl/SDKLGridRunDescriptor.h"

int main(int argc, char** argv) { return zelkor::RunGridWorkerProgram(zelkor::SDKLGridRunDescriptor(), argc, argv); }
