// A grid job's result file on any bytes, as the pooler reads it: the job
// sections, then the result tables into a metabase without database
// access. Reading ends without crashing; a failure is logged or leaves the
// job record unread; every table the read touched stays sorted by key.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/files/CExtStdioFile.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/GlobalMetabase.h"
#include "fuzz/FuzzMetabase.h"
#include "workers/common/SGridJobResult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zelkor;
  fuzz::InstallCatalogOnce();
  fuzz::SilenceLogs();
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  CExtStdioFile file;
  if (!file.OpenBytes(std::string_view(reinterpret_cast<const char*>(data), size)))
    return 0;
  SGridJobResult result;
  if (!result.ReadSections(file))
    return 0;
  CDBMetabase metabase;
  SetGlobalMetabase(&metabase);
  fuzz::ResetLoggedErrors();
  if (!metabase.ImportTaskResults(file))
    fuzz::Check(fuzz::g_loggedErrors > 0, "a refused result file is logged");
  fuzz::CheckTablesSorted(metabase);
  SetGlobalMetabase(nullptr);
  return 0;
}
