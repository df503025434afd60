// What the clustering generation asks of any of the three algorithms once a
// run is done: which clusters form the clustering and which are stored.
#pragma once

#include <cstdint>

#include "workers/mc/CMCClusterGenerovaniArray.h"

namespace zelkor {

class CMCCetnost;

class CMCAlgorithmShell {
public:
  explicit CMCAlgorithmShell(int32_t distanceTypeID) : m_distanceTypeID(distanceTypeID) {}
  CMCAlgorithmShell(const CMCAlgorithmShell&) = delete;
  CMCAlgorithmShell& operator=(const CMCAlgorithmShell&) = delete;
  virtual ~CMCAlgorithmShell() = default;

  int32_t GetDistanceTypeID() const { return m_distanceTypeID; }

  // The sum of the final clusters' class frequencies (0 for none).
  [[nodiscard]] virtual bool GetClassMatchCount(int32_t& count) const;
  // Sized for the final clusters: the object count, the final list's
  // extra distance and each final cluster's size and IntraDistanceAvg.
  void FillStatistics(CMCCetnost& statistics, int32_t objectCount) const;
  virtual const CMCClusterGenerovaniArray& GetFinalClusters() const = 0;
  virtual const CMCClusterGenerovaniArray& GetStoredClusters() const = 0;
  // Only hierarchical clustering keeps each stored cluster's merge tree.
  virtual bool KeepsMemberTrees() const { return false; }

private:
  int32_t m_distanceTypeID;
};

} // namespace zelkor
