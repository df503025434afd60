// Repeated bisection: starting from one cluster of all rows, the cluster of
// the largest distance sum is split in two by K-means attempts until the
// wanted count is reached. Runs for ascending counts continue the same tree.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "workers/mc/CMCAlgorithmShell.h"

namespace zelkor {

class CMCBisectionKMeans : public CMCAlgorithmShell {
public:
  using CMCAlgorithmShell::CMCAlgorithmShell;

  // Splits until t current clusters. A soft error (too few rows, nothing
  // left to split) returns true with soft set; false for a failed split or a
  // user break (stop set).
  [[nodiscard]] bool Run(int32_t t, const MCData& data, const CKartaVlastnosti& card, int32_t attemptCount, bool& soft,
                         MCRunContext& context, bool& stop);

  const CMCClusterGenerovaniArray& GetFinalClusters() const override { return m_current; }
  const CMCClusterGenerovaniArray& GetStoredClusters() const override { return m_all; }

private:
  // One split; done is set once t clusters exist or a soft error ends the run.
  [[nodiscard]] bool SplitStep(int32_t t, const MCData& data, const CKartaVlastnosti& card, int32_t attemptCount,
                               bool& soft, bool& done, MCRunContext& context, bool& stop);
  CMCClusterGenerovani* ChooseClusterToSplit() const;

  std::vector<std::unique_ptr<CMCClusterGenerovani>> m_owned;
  CMCClusterGenerovaniArray m_all;
  CMCClusterGenerovaniArray m_current;
};

} // namespace zelkor
