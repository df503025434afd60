// The task-description load (a text dump read with database access off) on
// any bytes: a load either succeeds or is logged and leaves the task
// definitions unloaded; every table it filled stays sorted by key, so
// searches keep working on whatever was read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/files/CExtStdioFile.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "fuzz/FuzzMetabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zelkor;
  fuzz::InstallCatalogOnce();
  fuzz::SilenceLogs();
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  CExtStdioFile file;
  if (!file.OpenBytes(std::string_view(reinterpret_cast<const char*>(data), size)))
    return 0;
  CDBMetabase metabase;
  SetGlobalMetabase(&metabase);
  fuzz::ResetLoggedErrors();
  const bool loaded = metabase.ImportDataFrom(file);
  fuzz::Check(loaded || fuzz::g_loggedErrors > 0, "a failed load is logged");
  fuzz::Check(loaded || !metabase.IsGroupLoaded(MetabaseGroup::TaskDescription),
              "a failed load leaves the task definitions unloaded");
  fuzz::Check(!metabase.IsLoading(), "the load ends");
  fuzz::CheckTablesSorted(metabase);
  SetGlobalMetabase(nullptr);
  return 0;
}
