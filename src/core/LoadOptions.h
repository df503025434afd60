// The run options of the process: the switches a program copies from its
// command line and the data groups it loads. Process-wide, read everywhere;
// all off until start-up sets them, and reset by the process context.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

struct LoadOptions {
  // No message boxes.
  static inline bool Quiet = false;
  // No progress dialogs.
  static inline bool NoProgress = false;
  // Write activity-log rows.
  static inline bool ActivityLog = false;

  // The data groups to load, one per group loader of the metabase.
  static inline bool SourceData = false;
  static inline bool BackgroundKnowledge = false;
  static inline bool MainData = false;
  static inline bool LaqData = false;
  static inline bool TaskDescription = false;
  static inline bool Interpretation = false;
  static inline bool FTResult = false;
  static inline bool KLResult = false;
  static inline bool CFResult = false;
  static inline bool DKResult = false;
  static inline bool DCResult = false;
  static inline bool DFResult = false;
  static inline bool AFResult = false;
  static inline bool ETResult = false;
  static inline bool MCResult = false;
  static inline bool TaskPooler = false;
  static inline bool GridPooler = false;
  static inline bool ReverseDredger = false;
  static inline bool QZWorkspace = false;
  // Open a text dump shared for reading and writing by other processes
  // (the grid workers); otherwise it is opened exclusively.
  static inline bool SharedOpen = false;

  // The bit-string cache file the object-model load reads (a worker's
  // command line or the exporter's switch); empty: none.
  static inline std::string BitStringCacheFile;

  // The export's distinct-value lists of nominal columns: at most this many
  // entries ("DistinctValuesMax:"), and none at all while LoadDistinctValueLists
  // is off ("NoAttributeDisctinctValues"). Only the exporter changes them.
  static constexpr int32_t kDistinctValuesMaxDefault = 1000;
  static inline int32_t DistinctValuesMax = kDistinctValuesMaxDefault;
  static inline bool LoadDistinctValueLists = true;

  // Back to the start values: everything off, no cache file, the export
  // lists at their defaults.
  static void Reset();
};

} // namespace zelkor
