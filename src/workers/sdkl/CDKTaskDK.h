// The SDKL procedure in its worker: over every condition, first set and
// second set the generators give, and every ordered pair of distinct row
// and column attributes, the pair of K x L tables on the two sets is
// counted and judged by the task's quantifiers, and each accepted
// combination is stored as an SDKL hypothesis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "counting/CDKCetnost.h"
#include "workers/common/GridAttributeListModel.h"
#include "workers/common/GridTaskModel.h"
#include "workers/sdkl/CDKDKQuantifierSettings.h"
#include "workers/setdiff/SetDifferenceRun.h"

namespace zelkor {

class CCedentGenerovaniBag;
class CKartaVlastnosti;
class CQZTaskDK;
class CardPools;

// The generators and attributes of one candidate.
struct DKCandidate {
  CCedentGenerovaniBag* condition;
  CCedentGenerovaniBag* firstSet;
  CCedentGenerovaniBag* secondSet;
  const CDKKLLiteralSettings* row;
  const CDKKLLiteralSettings* column;
};

class CDKTaskDK : public CDKTask, public SetDifferenceRunControls, public SetDifferenceVerification<CDKTaskDK> {
public:
  explicit CDKTaskDK(CQZTaskDK* core);
  ~CDKTaskDK() override;

  CQZTaskDK& GetDKCore() const;
  // The core task as the shared set-difference checks read it.
  CQZTaskDK& GetSetCore() const { return GetDKCore(); }
  CSortDKDKQuantifierSettingsOrderArray& GetQuantifiers() { return m_quantifiers; }
  // The column list for cedent type 11, else the row list.
  CSortDKKLCedentSettingsOrderArray& GetKLCedentArray(int32_t cedentType);
  // The attributes of the row (or column) list as the range checks see them.
  std::vector<DKRangeAttribute> GetRangeAttributes(bool columns) const;

  [[nodiscard]] bool LoadSettings() override;
  // The template's Add, then the wrappers of the core task's bags, partial
  // cedents, row and column attributes and quantifiers; false when the core
  // Add failed.
  [[nodiscard]] bool Add() override;
  [[nodiscard]] bool CheckGenerovani(CQZValidator& validator) override;
  [[nodiscard]] bool InitGenerovani(int32_t platformType) override;
  [[nodiscard]] bool Generovani() override;
  void DoneGenerovani() override;
  std::string TakeJobNote() override;
  // The results reset first, then the attributes drop their cards.
  void ReleaseAttributeCards() override;
  bool HasClusterAttributes() override;

  int32_t GetConstructionType() const;
  bool IsStrictDisjunction() const;
  // Whether the two sets select the same rows within the condition (the
  // second within the first for the joined construction).
  bool SetsEqual(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet, const CKartaVlastnosti& condition,
                 CardPools& pools) const;
  // The pair's tables of the candidate's cards, counted card by card.
  void FillTables(CDKCetnost& pair, const CQZAttribute& rowAttribute, const CQZAttribute& columnAttribute,
                  const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                  const CKartaVlastnosti& condition, CardPools& pools) const;
  // The quantifiers on the filled pair, then the hypothesis with its
  // weight and cedents. False when refused or not stored.
  bool VerifyAndStore(const CDKCetnost& pair, const DKCandidate& candidate, CDKKvantifikatorArray& evaluators);

private:
  class Run;

  // Calls `step` with every attribute of the lists the generation reads:
  // first set, second set, then the row and the column attributes.
  template <class Step>
  bool ForEachOwnAttribute(Step step);

  CSortDKKLCedentSettingsOrderArray m_rows;
  CSortDKKLCedentSettingsOrderArray m_columns;
  CSortDKDKQuantifierSettingsOrderArray m_quantifiers;
  // The task description holds no results of its own; the job's earlier
  // sub-tasks' hypotheses stay, so they are deleted only before the first.
  bool m_resultsDeleted = false;
  // The job log hears once that the run cannot store anything.
  bool m_noted = false;
  std::string m_note;
};

} // namespace zelkor
