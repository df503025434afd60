// QZMtbExporter: renders a task, a data matrix, a survey of a metabase or
// the program version through a template into an output file.
#include <cstdio>
#include <exception>
#include <span>

#include "app/DatabaseObjectMaker.h"
#include "app/ProgramFrame.h"
#include "core/process/ProcessContext.h"
#include "exporter/CQZMtbExporterApp.h"

namespace {

class ExporterObjectMaker : public zelkor::DatabaseObjectMaker {
public:
  zelkor::ProcessSlot<zelkor::Application> MakeApplication() const override {
    return zelkor::MakeProcessObject<zelkor::Application, zelkor::exporter::CQZMtbExporterApp>();
  }
};

} // namespace

int main(int argc, char** argv) {
  try {
    ExporterObjectMaker maker;
    if (!maker.IsCatalogInstalled())
      return 1;
    zelkor::ProcessContext context(maker);
    return zelkor::RunProgram(context, std::span<const char* const>(argv, static_cast<size_t>(argc)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "QZMtbExporter: error: %s\n", error.what());
    return 1;
  }
}
