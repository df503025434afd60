/*
 * Derives a clustering's totals from the final clusters, which each algorithm supplies through
 * GetFinalClusters.
 */
#include "workers/mc/CMCAlgorithmShell.h"

#include "counting/CMCCetnost.h"

namespace zelkor {

// This base version returns true in every case; a false result can only come from an override.
bool CMCAlgorithmShell::GetClassMatchCount(int32_t& count) const {
  count = 0;
  for (const CMCClusterGenerovani* cluster : GetFinalClusters())
    count += cluster->GetClassFrequency();
  return true;
}

void CMCAlgorithmShell::FillStatistics(CMCCetnost& statistics, int32_t objectCount) const {
  const CMCClusterGenerovaniArray& finals = GetFinalClusters();
  // The cluster count must be set before the loop, which fills the clusters by index.
  statistics.SetClusterCount(finals.GetSize());
  statistics.SetObjectCount(objectCount);
  statistics.SetExtraDistanceAvgW(finals.GetExtraDistance());
  for (int32_t at = 0; at < finals.GetSize(); ++at)
    (void)statistics.SetCluster(at, finals.GetAt(at)->GetSize(), // sized by the final count: the index is inside
                                finals.GetAt(at)->GetIntraDistanceAvg(), 0, 0);
}

} // namespace zelkor
