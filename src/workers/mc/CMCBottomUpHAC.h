// Bottom-up hierarchical clustering: every row starts as its own cluster and
// the two nearest clusters are merged until the wanted count remains. Runs
// for descending counts continue the same merges.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "workers/mc/CMCAlgorithmShell.h"
#include "workers/mc/CMCPulcik.h"
#include "workers/mc/MCObjectDistances.h"

namespace zelkor {

class CMCBottomUpHAC : public CMCAlgorithmShell {
public:
  // The allocator serves the two distance tables (tests make it fail).
  CMCBottomUpHAC(int32_t distanceTypeID, int32_t linkageTypeID,
                 CMCPulcik::Allocator allocator = &CMCPulcik::SystemAllocate);

  // Merges until t current clusters. A soft error (too few rows, nothing
  // left to join) returns true with soft set; false for a table that cannot
  // be had (its memory freed again) or a user break (stop set).
  [[nodiscard]] bool Run(int32_t t, const MCData& data, const CKartaVlastnosti& card, bool& soft, MCRunContext& context,
                         bool& stop);

  const CMCClusterGenerovaniArray& GetFinalClusters() const override { return m_current; }
  const CMCClusterGenerovaniArray& GetStoredClusters() const override { return m_current; }
  bool KeepsMemberTrees() const override { return true; }

  const MCObjectDistances& GetObjectTable() const { return m_objectTable; }
  const CMCPulcik& GetClusterTable() const { return m_clusterTable; }

private:
  // Any linkage type but the smallest and the largest distance.
  bool IsAverageLinkage() const;
  [[nodiscard]] bool Start(const MCData& data, const CKartaVlastnosti& card, MCRunContext& context, bool& stop);
  // One merge; done is set once t clusters exist or a soft error ends the run.
  [[nodiscard]] bool MergeStep(int32_t t, const MCData& data, bool& soft, bool& done, MCRunContext& context,
                               bool& stop);
  // The linkage of clusters i and j merged (into `merged`) to each cluster
  // left in the list, in list order; read before they leave the list.
  std::vector<double> LinkagesOfMerge(int32_t i, int32_t j, const CMCClusterGenerovani& merged) const;
  // Average linkage: the mean over every pair of a member of `merged` and a
  // member of the other cluster, from the object table.
  std::vector<double> MeanLinkagesOfMerge(int32_t i, int32_t j, const CMCClusterGenerovani& merged) const;

  int32_t m_linkageTypeID;
  int32_t m_objectCount = -1; // -1 before the first run
  int32_t m_nextClusterIndex = 0;
  std::vector<int32_t> m_objectOfRow; // -1 for rows outside the clustering
  std::vector<std::unique_ptr<CMCClusterGenerovani>> m_owned;
  CMCClusterGenerovaniArray m_all;
  CMCClusterGenerovaniArray m_current;
  MCObjectDistances m_objectTable;
  CMCPulcik m_clusterTable;
};

} // namespace zelkor
