// One K-means attempt for one cluster count: random initial rows, then
// reassignment passes until nothing moves, the quality starts to repeat, or
// the iteration cap is reached.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "workers/mc/CMCAlgorithmShell.h"
#include "workers/mc/MCKMeansRows.h"

namespace zelkor {

struct MCKMeansRowBuffers;

class CMCKMeansPokus : public CMCAlgorithmShell {
public:
  using CMCAlgorithmShell::CMCAlgorithmShell;

  // Clusters the rows of the card into t clusters, each made a child of
  // the parent when there is one. A soft error (too few rows) returns true
  // with soft set; false for a failure or a user break (stop set).
  [[nodiscard]] bool Run(int32_t t, const MCData& data, CMCClusterGenerovani* parent, const CKartaVlastnosti& card,
                         bool& soft, MCRunContext& context, bool& stop);
  // The same over the card's rows gathered beforehand, and the passes'
  // buffers for them, as the attempts of one run share both.
  [[nodiscard]] bool Run(int32_t t, const MCData& data, CMCClusterGenerovani* parent, const CKartaVlastnosti& card,
                         const MCKMeansRows& rows, MCKMeansRowBuffers& buffers, bool& soft, MCRunContext& context,
                         bool& stop);

  const CMCClusterGenerovaniArray& GetFinalClusters() const override { return m_clusters; }
  const CMCClusterGenerovaniArray& GetStoredClusters() const override { return m_clusters; }
  double GetQuality() const { return m_clusters.GetQuality(); }
  // The reassignment passes the attempt made.
  int32_t GetPassCount() const { return m_passes; }

  // Hands the clusters over; the attempt keeps none afterwards.
  std::vector<std::unique_ptr<CMCClusterGenerovani>> ReleaseClusters();

  // The pass limit of an attempt over n rows.
  static int32_t IterationCap(int32_t n) { return 20 * std::max(1, n / 10000); }

private:
  // Draws the t initial clusters; false with soft unset for a failure.
  [[nodiscard]] bool DrawInitialClusters(int32_t t, const MCData& data, CMCClusterGenerovani* parent,
                                         const MCKMeansRows& rows, bool& soft, MCRunContext& context, bool& stop);
  [[nodiscard]] bool Iterate(int32_t n, const MCData& data, const CKartaVlastnosti& card, const MCKMeansRows& rows,
                             MCKMeansRowBuffers& buffers, MCRunContext& context, bool& stop);

  std::vector<std::unique_ptr<CMCClusterGenerovani>> m_owned;
  CMCClusterGenerovaniArray m_clusters;
  int32_t m_passes = 0;
};

} // namespace zelkor
