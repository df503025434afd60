/*
 * Puts the process-wide run options back to their start values.
 */
#include "core/LoadOptions.h"

#include <initializer_list>

namespace zelkor {

void LoadOptions::Reset() {
  // Each flag that starts off is listed by hand; one missing here would keep its old value after a
  // reset. LoadDistinctValueLists starts on and is therefore set separately.
  for (bool* option : {&Quiet,          &NoProgress,  &ActivityLog,     &SourceData,     &BackgroundKnowledge,
                       &MainData,       &LaqData,     &TaskDescription, &Interpretation, &FTResult,
                       &KLResult,       &CFResult,    &DKResult,        &DCResult,       &DFResult,
                       &AFResult,       &ETResult,    &MCResult,        &TaskPooler,     &GridPooler,
                       &ReverseDredger, &QZWorkspace, &SharedOpen})
    *option = false;
  BitStringCacheFile.clear();
  DistinctValuesMax = kDistinctValuesMaxDefault;
  LoadDistinctValueLists = true;
}

} // namespace zelkor
