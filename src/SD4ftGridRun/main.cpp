// SD4ftGridRun: runs one grid job of an SD4ft task and writes its results.
#include "workers/common/GridWorkerProgram.h"
#include "workers/sd4ft/SD4ftGridRunDescriptor.h"

int main(int argc, char** argv) { return zelkor::RunGridWorkerProgram(zelkor::SD4ftGridRunDescriptor(), argc, argv); }
