// The SD4ft procedure in its worker: over every condition, first set,
// second set, antecedent and succedent the generators give, the pair of
// four-fold tables of antecedent and succedent on the two sets is counted
// and judged by the task's quantifiers, and each accepted combination is
// stored as an SD4ft hypothesis.
#pragma once

#include <cstdint>
#include <memory>

#include "counting/CDFCetnost.h"
#include "workers/common/GridTaskModel.h"
#include "workers/sd4ft/CDFDFQuantifierSettings.h"
#include "workers/setdiff/SetDifferenceRun.h"

namespace zelkor {

class CCedentGenerovaniBag;
class CDFKvantifikatorArray;
class CKartaVlastnosti;
class CQZTaskDF;
class CardPools;

// The generators of one candidate.
struct DFCandidate {
  CCedentGenerovaniBag* condition;
  CCedentGenerovaniBag* firstSet;
  CCedentGenerovaniBag* secondSet;
  CCedentGenerovaniBag* antecedent;
  CCedentGenerovaniBag* succedent;
};

class CDFTaskDF : public CDFTask, public SetDifferenceRunControls, public SetDifferenceVerification<CDFTaskDF> {
public:
  explicit CDFTaskDF(CQZTaskDF* core);
  ~CDFTaskDF() override;

  CQZTaskDF& GetDFCore() const;
  // The core task as the shared set-difference checks read it.
  CQZTaskDF& GetSetCore() const { return GetDFCore(); }
  CSortDFDFQuantifierSettingsOrderArray& GetQuantifiers() { return m_quantifiers; }

  [[nodiscard]] bool LoadSettings() override;
  // The template's Add, then the wrappers of the core task's bags, partial
  // cedents and quantifiers; false when the core Add failed.
  [[nodiscard]] bool Add() override;
  [[nodiscard]] bool CheckGenerovani(CQZValidator& validator) override;
  [[nodiscard]] bool InitGenerovani(int32_t platformType) override;
  [[nodiscard]] bool Generovani() override;
  void DoneGenerovani() override;
  // The results reset first, then the attributes drop their cards.
  void ReleaseAttributeCards() override;
  bool HasClusterAttributes() override;

  int32_t GetConstructionType() const;
  bool IsStrictDisjunction() const;
  // Whether the two sets select the same rows within the condition; never
  // for the complement construction.
  bool SetsEqual(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet, const CKartaVlastnosti& condition,
                 CardPools& pools) const;
  // The pair's tables of the candidate's cards, counted card by card.
  void FillTables(CDFCetnost& pair, const CKartaVlastnosti& antecedent, const CKartaVlastnosti& succedent,
                  const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                  const CKartaVlastnosti& condition, CardPools& pools) const;
  // The quantifiers on the filled pair, then the hypothesis with its
  // weight and cedents. False when refused or not stored.
  bool VerifyAndStore(const CDFCetnost& pair, const DFCandidate& candidate, CDFKvantifikatorArray& evaluators);

private:
  class Run;

  bool PrepareAllAttributes();

  CSortDFDFQuantifierSettingsOrderArray m_quantifiers;
  // The task description holds no results of its own; the job's earlier
  // sub-tasks' hypotheses stay, so they are deleted only before the first.
  bool m_resultsDeleted = false;
};

} // namespace zelkor
