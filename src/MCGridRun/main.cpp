// MCGridRun: runs one grid job of a clustering task and writes its results.
#include <cstdio>
#include <exception>
#include <span>

#include "app/DatabaseObjectMaker.h"
#include "app/ProgramFrame.h"
#include "core/ProcessContext.h"
#include "workers/mc/MCGridRunDescriptor.h"

namespace {

class MCObjectMaker : public zelkor::DatabaseObjectMaker {
public:
  zelkor::ProcessSlot<zelkor::Application> MakeApplication() const override {
    return zelkor::MakeProcessObject<zelkor::Application, zelkor::GridWorkerApplication>(
        zelkor::MCGridRunDescriptor());
  }
};

} // namespace

// Unlike the other workers, this one leaves the grid-worker switch off: the
// task check keeps its limit on HypothesesCountMax and the task's output
// keywords apply.
int main(int argc, char** argv) {
  try {
    MCObjectMaker maker;
    if (!maker.IsCatalogInstalled())
      return 1;
    zelkor::ProcessContext context(maker);
    return zelkor::RunProgram(context, std::span<const char* const>(argv, static_cast<size_t>(argc)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "MCGridRun: error: %s\n", error.what());
    return 1;
  }
}
