// The benchmarks that make a fresh metabase load every group of it once,
// so that its first load writes what a program's would.
#pragma once

#include "core/process/LoadOptions.h"

namespace zelkor {

inline void SetEveryLoadSwitch(bool on) {
  LoadOptions& options = LoadOptions::Current();
  for (bool LoadOptions::*flag :
       {&LoadOptions::SourceData, &LoadOptions::BackgroundKnowledge, &LoadOptions::MainData, &LoadOptions::LaqData,
        &LoadOptions::TaskDescription, &LoadOptions::Interpretation, &LoadOptions::FTResult, &LoadOptions::KLResult,
        &LoadOptions::CFResult, &LoadOptions::TaskPooler, &LoadOptions::GridPooler, &LoadOptions::ReverseDredger,
        &LoadOptions::QZWorkspace})
    options.*flag = on;
}

} // namespace zelkor
