/*
 * Switches on a fixed set of load groups and starts the load of the current object model.
 */
#include "app/MetabaseLoad.h"

#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"

namespace zelkor {
namespace {

// Members are named by pointer, so one loop can set them on the object Current() returns. A
// further group needs only an entry here.
constexpr bool LoadOptions::*kMetabaseProgramLoadGroups[] = {
    &LoadOptions::SourceData, &LoadOptions::MainData, &LoadOptions::TaskDescription, &LoadOptions::Interpretation,
    &LoadOptions::FTResult,   &LoadOptions::KLResult, &LoadOptions::CFResult,        &LoadOptions::DKResult,
    &LoadOptions::DCResult,   &LoadOptions::DFResult, &LoadOptions::AFResult,        &LoadOptions::ETResult,
    &LoadOptions::MCResult,
};

} // namespace

bool LoadMetabase() {
  CQZMetabase* root = CQZMetabase::Current();
  return root != nullptr && root->LoadData();
}

void SetMetabaseProgramLoadGroups() {
  for (bool LoadOptions::*group : kMetabaseProgramLoadGroups)
    LoadOptions::Current().*group = true;
}

} // namespace zelkor
