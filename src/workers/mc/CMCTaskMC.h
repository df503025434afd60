// The clustering worker's wrapper of one clustering task: its checks, the
// preparation of the clustered attributes, the generation over every
// condition, attribute set and cluster count, and the store of each
// accepted clustering as a cluster set of the task (the acceptance tests
// of the task's thresholds, then the set with its clusters and their
// centre vectors).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/CTickDoba.h"
#include "tasks/CQZMCCedentSettings.h"
#include "workers/common/GridAttributeListModel.h"
#include "workers/common/GridTaskModel.h"

namespace zelkor {

class CMCAlgorithmShell;
class CMCCetnost;
class GenerationBreak;
class CQZFTCedent;
class CQZMCLiteralSettings;
class CQZTaskMC;
class CQZValidator;

class CMCTaskMC : public CMCProcedureTask {
public:
  // The clustering worker stores this generation platform type.
  static constexpr int32_t kPlatformType = 1;

  explicit CMCTaskMC(CQZTaskMC* core, CMCDatabase* database = nullptr);
  ~CMCTaskMC() override;

  CQZTaskMC* GetMCCore() const { return m_core; }
  CSortMCMCCedentSettingsOrderArray& GetMCCedentSettings() { return m_mcCedents; }
  // The user-break test asked between steps; none by default.
  void SetGenerationBreak(GenerationBreak* check) { m_break = check; }
  // Seconds of generation after which the run stops (0: no limit), measured
  // by `ticks`.
  void SetGenerationTimeLimit(uint32_t seconds, TickSource ticks = &GetTickCount);
  // From InitGenerovani to DoneGenerovani.
  bool IsRunning() const { return m_running; }

  // The template's settings, then one wrapper per MC cedent.
  [[nodiscard]] bool WrapSettings() override;
  // The template's Add, then the wrappers of the core task's bags, partial
  // cedents and MC cedents; false when the core Add failed.
  [[nodiscard]] bool Add() override;
  // The core answer, then the results reset: a task that changes loses
  // its cluster sets.
  bool CanChange() override;
  // A clustering wrapper over a clone of the core task, loaded into the
  // database, which holds it; null when the clone or its load fails, or
  // without a database.
  CMCTask* Clone() override;
  int32_t GetGenerationPlatformType() override { return kPlatformType; }
  // The results of the job's earlier sub-tasks stay (they are only deleted
  // before the first); the template's start, then every clustered
  // attribute's categories must cover every row, the cedents' weights are
  // normalised, and the target class gets its cards.
  [[nodiscard]] bool InitGenerovani(int32_t platformType) override;
  // Every condition, attribute set and cluster count clustered; false only
  // when the task may not generate.
  [[nodiscard]] bool Generovani() override;
  void DoneGenerovani() override;
  // The results reset first, then the MC literals' and the template's
  // attributes drop their cards.
  void ReleaseAttributeCards() override;
  bool HasClusterAttributes() override;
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
  class Run;

  // The attribute's categories must cover every row of the matrix.
  [[nodiscard]] bool PrepareLiteralData(const CMCMCLiteralSettings& literal);
  [[nodiscard]] bool PrepareMCData();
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
  CSortMCMCCedentSettingsOrderArray m_mcCedents;
  GenerationBreak* m_break = nullptr;
  uint32_t m_timeLimitSeconds = 0;
  TickSource m_ticks = &GetTickCount;
  uint32_t m_storeTime = 0;
  bool m_running = false;
  // The task description holds no results of its own; the job's earlier
  // sub-tasks' cluster sets stay, so they are deleted only before the first.
  bool m_resultsDeleted = false;
};

// The refusals of a clustering cedent whose MinLen is above its MaxLen,
// for its cedent type's name and its name, and of a cluster range whose
// minimum is above its maximum. The task-definition store says them too.
std::string MCCedentLengthsText(const std::string& cedentTypeName, const std::string& cedentName);
inline constexpr const char* kClusterRangeReversedText =
    "Maximal number of clusters has to be at least equal to minimal number of clusters!";

} // namespace zelkor
