// SDKLGridRun: runs one grid job of an SDKL task and writes its results.
#include <cstdio>
#include <exception>
#include <span>

#include "app/DatabaseObjectMaker.h"
#include "app/ProgramFrame.h"
#include "core/ModuleEnvironment.h"
#include "core/ProcessContext.h"
#include "workers/sdkl/SDKLGridRunDescriptor.h"

namespace {

class SDKLObjectMaker : public zelkor::DatabaseObjectMaker {
public:
  zelkor::ProcessSlot<zelkor::Application> MakeApplication() const override {
    return zelkor::MakeProcessObject<zelkor::Application, zelkor::GridWorkerApplication>(
        zelkor::SDKLGridRunDescriptor());
  }
};

} // namespace

int main(int argc, char** argv) {
  try {
    SDKLObjectMaker maker;
    if (!maker.IsCatalogInstalled())
      return 1;
    zelkor::ProcessContext context(maker);
    // A grid worker stores every hypothesis it accepts and takes any limit.
    zelkor::ModuleEnvironment::Current().GridWorker = true;
    return zelkor::RunProgram(context, std::span<const char* const>(argv, static_cast<size_t>(argc)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "SDKLGridRun: error: %s\n", error.what());
    return 1;
  }
}
