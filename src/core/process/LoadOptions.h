// The run options of the process: the switches a program copies from its
// command line and the data groups it loads. Read everywhere; all off until
// start-up sets them. Each process context holds its own.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

struct LoadOptions {
  // No message boxes.
  bool Quiet = false;
  // No progress dialogs.
  bool NoProgress = false;
  // Write activity-log rows.
  bool ActivityLog = false;

  // The data groups to load, one per group loader of the metabase.
  bool SourceData = false;
  bool BackgroundKnowledge = false;
  bool MainData = false;
  bool LaqData = false;
  bool TaskDescription = false;
  bool Interpretation = false;
  bool FTResult = false;
  bool KLResult = false;
  bool CFResult = false;
  bool DKResult = false;
  bool DCResult = false;
  bool DFResult = false;
  bool AFResult = false;
  bool ETResult = false;
  bool MCResult = false;
  bool TaskPooler = false;
  bool GridPooler = false;
  bool ReverseDredger = false;
  bool QZWorkspace = false;
  // Open a text dump shared for reading and writing by other processes
  // (the grid workers); otherwise it is opened exclusively.
  bool SharedOpen = false;

  // The bit-string cache file the object-model load reads (a worker's
  // command line or the exporter's switch); empty: none.
  std::string BitStringCacheFile;

  // The export's distinct-value lists of nominal columns: at most this many
  // entries ("DistinctValuesMax:"), and none at all while LoadDistinctValueLists
  // is off ("NoAttributeDisctinctValues"). Only the exporter changes them.
  static constexpr int32_t kDistinctValuesMaxDefault = 1000;
  int32_t DistinctValuesMax = kDistinctValuesMaxDefault;
  bool LoadDistinctValueLists = true;

  // The options of the live process context; before main builds one (and
  // in tests that build none), the ones that stand outside any context.
  static LoadOptions& Current();
};

} // namespace zelkor
