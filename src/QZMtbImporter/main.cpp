// QZMtbImporter: imports a PMML file into a metabase.
#include <cstdio>
#include <exception>
#include <span>

#include "app/DatabaseObjectMaker.h"
#include "app/ProgramFrame.h"
#include "core/process/ProcessContext.h"
#include "importer/CQZMtbImporterApp.h"

namespace {

// Plugs the importer application into the shared program frame: main hands this maker to the
// process context, and RunProgram works through that context.
class ImporterObjectMaker : public zelkor::DatabaseObjectMaker {
public:
  zelkor::ProcessSlot<zelkor::Application> MakeApplication() const override {
    return zelkor::MakeProcessObject<zelkor::Application, zelkor::CQZMtbImporterApp>();
  }
};

} // namespace

int main(int argc, char** argv) {
  try {
    ImporterObjectMaker maker;
    // Without the table catalog the run ends with exit code 1 before any context exists.
    if (!maker.IsCatalogInstalled())
      return 1;
    // Declared after the maker, so it is destroyed first.
    zelkor::ProcessContext context(maker);
    return zelkor::RunProgram(context, std::span<const char* const>(argv, static_cast<size_t>(argc)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "QZMtbImporter: error: %s\n", error.what());
    return 1;
  }
}
