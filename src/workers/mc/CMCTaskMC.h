// The clustering worker's wrapper of one clustering task. This part holds
// the store of one clustering as a cluster set of the task: the acceptance
// tests of the task's thresholds, then the set with its clusters and their
// centre vectors.
#pragma once

#include <cstdint>
#include <vector>

#include "tasks/CQZMCCedentSettings.h"
#include "workers/common/GridTaskModel.h"

namespace zelkor {

class CMCAlgorithmShell;
class CMCCetnost;
class CQZFTCedent;
class CQZMCLiteralSettings;
class CQZTaskMC;
class CQZValidator;

class CMCTaskMC : public CMCTask {
public:
  explicit CMCTaskMC(CQZTaskMC* core);

  CQZTaskMC* GetMCCore() const { return m_core; }
  // The template's checks, then those of the clustering: each MC cedent
  // and literal setting, the algorithm's row limit, the target class, the
  // attribute counts, duplicates, the thresholds, the rows, the results
  // that must go; with a silent validator also the correlation notices.
  // A silent validator lets every check run (true; read the validator).
  [[nodiscard]] bool CheckGenerovani(CQZValidator& validator) override;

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
  [[nodiscard]] bool CheckMCCedent(const CQZMCCedentSettings& cedent, CQZValidator& validator);
  [[nodiscard]] bool CheckMCLiteral(const CQZMCCedentSettings& cedent, const CQZMCLiteralSettings& literal,
                                    CQZValidator& validator);
  // Checks 3 to 10 and 12; false at the first failure unless silent.
  [[nodiscard]] bool CheckClusteringParameters(CQZValidator& validator);
  void AddCorrelationNotices(CQZValidator& validator);
  // The message to the task and the validator; true when the checks go on.
  bool Refuse(const std::string& text, CQZValidator& validator);
  // The task's thresholds over the statistics and the final clusters.
  bool AcceptsClusterSet(const CMCAlgorithmShell& algorithm, const CMCCetnost& statistics, int32_t nCond) const;

  CQZTaskMC* m_core;
  uint32_t m_storeTime = 0;
};

} // namespace zelkor
