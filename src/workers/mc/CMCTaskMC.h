// The clustering worker's wrapper of one clustering task. This part holds
// the store of one clustering as a cluster set of the task: the acceptance
// tests of the task's thresholds, then the set with its clusters and their
// centre vectors.
#pragma once

#include <cstdint>
#include <vector>

#include "workers/common/GridTaskModel.h"

namespace zelkor {

class CMCAlgorithmShell;
class CMCCetnost;
class CQZFTCedent;
class CQZMCLiteralSettings;
class CQZTaskMC;

class CMCTaskMC : public CMCTask {
public:
  explicit CMCTaskMC(CQZTaskMC* core);

  CQZTaskMC* GetMCCore() const { return m_core; }
  // Milliseconds spent building and storing cluster sets since the start.
  uint32_t GetStoreTime() const { return m_storeTime; }
  void ResetStoreTime() { m_storeTime = 0; }

  // Stores the algorithm's clustering of the condition's nCond rows (of the
  // matrix's nRows) over the attribute set as one cluster set, with the
  // condition's cedents (none: no condition). False, and nothing stored,
  // when a threshold of the task refuses it or a row cannot be added.
  [[nodiscard]] bool StoreClusterSet(const CMCAlgorithmShell& algorithm, int32_t nCond,
                                     const std::vector<CQZFTCedent*>& condition,
                                     const std::vector<CQZMCLiteralSettings*>& attributeSet, int32_t nRows);

private:
  // The task's thresholds over the statistics and the final clusters.
  bool AcceptsClusterSet(const CMCAlgorithmShell& algorithm, const CMCCetnost& statistics, int32_t nCond) const;

  CQZTaskMC* m_core;
  uint32_t m_storeTime = 0;
};

} // namespace zelkor
