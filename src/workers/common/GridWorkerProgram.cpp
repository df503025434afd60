/*
 * Runs a worker program from start to exit code. An object maker that hands out the worker
 * application carries the descriptor into a process context, and RunProgram then works on that
 * context with the command line. A std::exception thrown on the way becomes one line on stderr and
 * exit code 1, the same code as for a catalog that is not installed.
 */
#include "workers/common/GridWorkerProgram.h"

#include <cstdio>
#include <exception>
#include <span>
#include <string>

#include "app/DatabaseObjectMaker.h"
#include "app/ProgramFrame.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "db/GlobalMetabase.h"
#include "tasks/CQZTask.h"

namespace zelkor {

namespace {

class GridWorkerObjectMaker : public DatabaseObjectMaker {
public:
  explicit GridWorkerObjectMaker(const GridWorkerDescriptor& descriptor) : m_descriptor(descriptor) {}
  ProcessSlot<Application> MakeApplication() const override {
    return MakeProcessObject<Application, GridWorkerApplication>(m_descriptor);
  }

private:
  // A reference, not a copy: the descriptor must outlive the maker and the application made from
  // it here.
  const GridWorkerDescriptor& m_descriptor;
};

} // namespace

bool WriteGridTaskResults(CQZTask& task, CExtStdioFile& file) {
  CDBMetabase* metabase = GetGlobalMetabase();
  return metabase != nullptr && metabase->ExportTaskResults(file, *task.GetTaskRecord());
}

int RunGridWorkerProgram(const GridWorkerDescriptor& descriptor, int argc, char** argv) {
  try {
    GridWorkerObjectMaker maker(descriptor);
    if (!maker.IsCatalogInstalled())
      return 1;
    ProcessContext context(maker);
    // The switch has to be in place before RunProgram starts the application.
    if (descriptor.setsGridWorkerSwitch)
      ModuleEnvironment::Current().GridWorker = true;
    return RunProgram(context, std::span<const char* const>(argv, static_cast<size_t>(argc)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: error: %s\n", std::string(descriptor.programName).c_str(), error.what());
    return 1;
  }
}

} // namespace zelkor
