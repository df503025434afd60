// A column over a cluster set: the position (1 for the first) of the
// cluster of the set that the row is assigned to by its category positions
// over the clustered attributes; NULL when the row lies in no ordinary
// category of one of them or no cluster is found.
#pragma once

#include <cstdint>
#include <vector>

#include "core/arrays/CPtrLongMap.h"
#include "core/values/CRandMother.h"
#include "hypotheses/CQZDataColumnHypoteza.h"
#include "hypotheses/MCAttributeSet.h"

namespace zelkor {

class CQZHypothesisMC;
class CQZMCCluster;
class CQZMCLiteralSettings;
class CQZTaskMC;

class CQZDataColumnHypotezaMC : public CQZDataColumnHypoteza {
public:
  using CQZDataColumnHypoteza::CQZDataColumnHypoteza;

protected:
  // The clusters' literal settings with their weights normalised, the
  // cluster positions, the attributes (and the target class) with their
  // cards; the generator seeded with the source task's ID.
  [[nodiscard]] bool PrepareVariant() override;
  [[nodiscard]] bool GetVariantValue(CQZValue& value, int32_t row) override;

private:
  int32_t GetDistanceTypeID() const;

  CQZHypothesisMC* m_hypothesis = nullptr;
  CQZTaskMC* m_task = nullptr;
  std::vector<CQZMCLiteralSettings*> m_literals;
  std::vector<CQZAttribute*> m_clusteredAttributes;
  MCAttributeSet m_literalSet;
  CPtrLongMap<CQZMCCluster> m_clusterPositions{"clusters"};
  CRandMother m_random;
};

} // namespace zelkor
