// A worker program on the real worker runtime with a stand-in procedure,
// for the pooler's end-to-end tests: it runs the first 4ft task of its task
// description, each generation adds one valid hypothesis to the task, and
// its result file carries the task's result tables. With
// ZELKOR_STUB_FAIL_GENERATION set, generation fails after the start; with
// ZELKOR_STUB_GENERATION_ERROR set, it stops after its hypothesis with that
// text as the task's message, as a generation that meets an error does.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>

#include "app/DatabaseObjectMaker.h"
#include "app/ProgramFrame.h"
#include "core/process/ProcessContext.h"
#include "db/DBTableUnit.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/tasks/CDBTask.h"
#include "workers/common/GridTaskModel.h"
#include "workers/common/GridWorkerApplication.h"
#include "workers/common/GridWorkerProgram.h"

namespace {

using namespace zelkor;

class StubProcedure : public CDFTask {
public:
  using CDFTask::CDFTask;
  // The task has no data matrix: only the core's check.
  bool CheckGenerovani(CQZValidator& validator) override { return GetCore()->CheckGenerovani(validator); }
  bool Generovani() override {
    if (std::getenv("ZELKOR_STUB_FAIL_GENERATION") != nullptr)
      return false;
    CDBTask* row = GetCore()->GetTaskRecord();
    CDBHypothesis* hypothesis = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), row, 1));
    if (const char* error = std::getenv("ZELKOR_STUB_GENERATION_ERROR")) {
      GetCore()->AppendGenerationMessage(error);
      row->SetGenerationInterrupted(true);
    }
    return hypothesis != nullptr && hypothesis->SetValid(true);
  }
};

constexpr int32_t k4ftSubType = 1;
const GridWorkerDescriptor kStubWorker = {"SD4ftGridRun", "DFGridRun", 120, k4ftSubType, &MakeLengthDivider,
                                          &MakeGridProcedure<CQZTask, StubProcedure>, &WriteGridTaskResults};

class StubWorkerObjectMaker : public DatabaseObjectMaker {
public:
  ProcessSlot<Application> MakeApplication() const override {
    return MakeProcessObject<Application, GridWorkerApplication>(kStubWorker);
  }
};

} // namespace

// A sanitizer report in this program ends it with its own exit code, so
// the tests that start it see the fault (its usual failure code is 1).
extern "C" const char* __asan_default_options() { return "exitcode=86"; }

int main(int argc, char** argv) {
  try {
    StubWorkerObjectMaker maker;
    if (!maker.IsCatalogInstalled())
      return 1;
    ProcessContext context(maker);
    return RunProgram(context, std::span<const char* const>(argv, static_cast<size_t>(argc)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "stub procedure worker: error: %s\n", error.what());
    return 1;
  }
}
