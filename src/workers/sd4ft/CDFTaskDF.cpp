/*
 * Runs the SD4ft search: checks the task, prepares the category cards, walks the candidates and
 * stores those the quantifiers accept. The shared set-difference loops fix a condition and two
 * sets and call Run::CompareSets, which goes on through the antecedents and, inside them, the
 * succedents. DFTableCounter follows that nesting, keeping what stays fixed at each level so that
 * the innermost step counts only what the succedent changes. InitGenerovani has to succeed before
 * Generovani, and DoneGenerovani closes a run that started.
 */
#include "workers/sd4ft/CDFTaskDF.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/process/ProcessContext.h"
#include "core/texts/StringTable.h"
#include "core/values/DateTime.h"
#include "db/CDBObjectList.h"
#include "hypotheses/CQZHypothesisDF.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CardCounting.h"
#include "model/cards/CardPools.h"
#include "schema/results/CDBHypothesis.h"
#include "tasks/CQZDFQuantifierSettings.h"
#include "tasks/CQZTaskDF.h"
#include "workers/common/CCedentGenerovaniBag.h"
#include "workers/common/GenerationBreak.h"
#include "workers/sd4ft/CDFKvantifikator.h"
#include "workers/sd4ft/DFTableCounter.h"
#include "workers/setdiff/CGenerovaniKvantifikator.h"
#include "workers/setdiff/SetDifferenceRun.h"

namespace zelkor {

namespace {

// The cedent types of the procedure's lists, in the order they are prepared.
constexpr CedentType kDFListTypes[] = {CedentType::Antecedent, CedentType::Succedent, CedentType::Condition,
                                       CedentType::FirstSet, CedentType::SecondSet};

} // namespace

// One generation run: the evaluators, the generator lists and the table
// counter live for one call of Generovani.
class CDFTaskDF::Run : public SetDifferenceLoops<CDFTaskDF> {
public:
  // The pools come from the base class, which is destroyed after m_counter; the counter's
  // destructor still hands its cards back to them.
  Run(CDFTaskDF& task, ProcessContext& context)
      : SetDifferenceLoops(task, context, {"C: ", "  1: ", "    2: "}), m_counter(m_pools) {}

  // Has to succeed before the loops start: until then there are no evaluators and the frequencies
  // are 0, which prunes nothing.
  bool CreateEvaluators() {
    if (!m_evaluators.CreateAll(m_task.GetQuantifiers(), &CreateDFQuantifier))
      return false;
    // A lower bound on "a" of one table prunes that table's set; every
    // other cedent lies within both tables' bases and takes the larger.
    m_minimalFrequency = m_evaluators.GetMaxMinimalFrequency();
    // With "a" at least 50 on the first table and at least 30 on the second, the first set gets
    // 50, the second set 30 and the other cedents 50.
    m_firstSetFrequency = m_evaluators.GetMaxMinimalFrequency(1);
    m_secondSetFrequency = m_evaluators.GetMaxMinimalFrequency(2);
    return true;
  }

private:
  int32_t MinimalFrequency(CedentType type) const override {
    switch (type) {
      case CedentType::FirstSet: return m_firstSetFrequency;
      case CedentType::SecondSet: return m_secondSetFrequency;
      default: return m_minimalFrequency;
    }
  }

  // Entered with the condition and both sets fixed. The candidate only borrows their generators,
  // so it describes the current position and changes as they move on.
  void CompareSets(const CKartaVlastnosti& condition, const CKartaVlastnosti& firstSet,
                   const CKartaVlastnosti& secondSet) override {
    m_candidate.condition = m_condition;
    m_candidate.firstSet = m_firstSet;
    m_candidate.secondSet = m_secondSet;
    // Must come before the antecedents, as it computes both bases and forgets the previous
    // antecedent. A base may be the set's own card, lent rather than copied, so the set cards have
    // to stay unchanged until AntecedentLoop returns.
    m_counter.BeginSets(condition, firstSet, secondSet, m_task.GetConstructionType());
    AntecedentLoop(condition);
  }

  void AntecedentLoop(const CKartaVlastnosti& conditionCard) {
    CGenerovaniInfoDlgObal level(m_progress, "Antecedent", m_conditionSteps, true);
    // The antecedent and succedent avoid every attribute of the condition
    // and the sets.
    m_list3.assign(m_list1.begin(), m_list1.end());
    // The list is a member reused between calls, so the assign above replaces the previous pair's
    // attributes before these are appended. SuccedentLoop passes the same list to its generator.
    m_list3.insert(m_list3.end(), m_list2.begin(), m_list2.end());
    CCedentGenerovaniBag& antecedent = StartBag(m_antecedentBag, CedentType::Antecedent, &conditionCard);
    m_candidate.antecedent = &antecedent;
    while (!Stopping() && antecedent.Next(m_list3, m_received, true, true, true, false, m_break)) {
      if (Interrupted())
        break;
      TraceBag("\t\tAntecedent: ", antecedent);
      ShowLevel("      A: ", antecedent);
      // With no row in the antecedent, a and b are 0 in both tables whatever the succedent.
      // Skipping here saves the whole inner loop, and these combinations are not counted as tests.
      if (antecedent.GetLastCard()->IsEmpty()) {
        TraceBag("\t\t\tZadny zaznam nesplnil antecedent: ", antecedent);
        continue;
      }
      // The counter keeps a pointer to this card and its counts within both bases. The generator
      // may therefore move on only after SuccedentLoop has finished with them.
      m_counter.BeginAntecedent(*antecedent.GetLastCard());
      SuccedentLoop(conditionCard, antecedent);
      FollowFirstSetPosition();
    }
    TraceLevelEnd();
  }

  // The innermost level, where each succedent costs one filling of the pair and one verdict.
  // Unlike the antecedent, a succedent card is not tested for being empty here.
  void SuccedentLoop(const CKartaVlastnosti& conditionCard, const CCedentGenerovaniBag& antecedent) {
    if (Stopping())
      return;
    CCedentGenerovaniBag& succedent = StartBag(m_succedentBag, CedentType::Succedent, &conditionCard);
    m_candidate.succedent = &succedent;
    while (!Stopping() && succedent.Next(m_list3, m_received, false, true, true, false, m_break)) {
      TraceBag("\t\t\tSukcedent: ", succedent);
      // Asked before the test is counted, so a succedent reached at the break is neither counted
      // nor stored.
      if (BreakOrTimeOut())
        break;
      CountTest();
      // Overwrites both tables of the reused pair. For a base of 100 rows with 40 in the
      // antecedent, 30 in the succedent and 20 in both, the table is a = 20, b = 20, c = 10, d =
      // 50.
      m_counter.Fill(*succedent.GetLastCard(), m_pair);
      // True only for a candidate both accepted and stored, so the hypothesis count leaves out one
      // that failed to store.
      if (m_task.VerifyAndStore(m_pair, m_candidate, m_evaluators))
        CountHypothesis();
      ShowLevel("     A:", antecedent);
    }
    TraceLevelEnd();
  }

  // These two own the generators that the candidate's antecedent and succedent point to.
  std::unique_ptr<CCedentGenerovaniBag> m_antecedentBag;
  std::unique_ptr<CCedentGenerovaniBag> m_succedentBag;
  CDFKvantifikatorArray m_evaluators;
  DFTableCounter m_counter;
  CDFCetnost m_pair;
  DFCandidate m_candidate{};
  CQZFTCedentArray m_list3;
  CQZFTCedentArray m_received;
  int32_t m_minimalFrequency = 0;
  int32_t m_firstSetFrequency = 0;
  int32_t m_secondSetFrequency = 0;
};

CDFTaskDF::CDFTaskDF(CQZTaskDF* core) : CDFTask(core) {}

CDFTaskDF::~CDFTaskDF() = default;

// The cast relies on the constructor, which takes nothing but a CQZTaskDF as the core.
CQZTaskDF& CDFTaskDF::GetDFCore() const { return *static_cast<CQZTaskDF*>(GetCore()); }

// The quantifier wrappers are made only once the base settings have loaded.
bool CDFTaskDF::LoadSettings() {
  return CDFTask::LoadSettings() && m_quantifiers.CreateAll(this, GetDFCore().GetQuantifiers());
}

bool CDFTaskDF::Add() { return AddWrappingSettings(); }

int32_t CDFTaskDF::GetConstructionType() const { return ConstructionTypeOf(GetDFCore().GetProcedureRecord()); }

bool CDFTaskDF::IsStrictDisjunction() const { return StrictDisjunctionOf(GetDFCore().GetProcedureRecord()); }

bool CDFTaskDF::CheckGenerovani(CQZValidator& validator) {
  const CTraceScope scope = TaskTraceScope("CDFTaskDF", "CheckGenerovani", *this);
  if (!CDFTask::CheckGenerovani(validator) && !validator.IsSilent())
    return false;
  // The first check here that returns false ends the method, so the quantifiers are looked at only
  // after the sets and bag lengths have passed.
  if (!CheckSetsHoldLiterals(*this, validator, 31234) ||
      !CheckBagMinLength(*this, CedentType::Succedent, validator, 31233) ||
      !CheckBagMinLength(*this, CedentType::FirstSet, validator, 31235) || !CheckComplementSecondSet(*this, validator))
    return false;
  if (GetConstructionType() == kDFConstructionJoined && IsStrictDisjunction() &&
      !RefuseSetCheck(*GetCore(), validator,
                      "Combination of the Sets construction mode of 'Set1 versus Set1 and Set2' and enabled option "
                      "'Sets must differ in all rows' is not allowed."))
    return false;
  return CheckQuantifiersAndResults(*this, m_quantifiers, validator);
}

// Builds the category cards of the literals' attributes for the antecedent, succedent and both
// sets. A literal without an attribute is skipped, while the first attribute that fails to build
// ends the preparation.
bool CDFTaskDF::PrepareAllAttributes() {
  const int32_t taskID = GetCore()->GetTaskRecord()->GetID();
  for (const CedentType type : kDFListTypes) {
    if (type == CedentType::Condition)
      continue; // the template prepares the default list
    for (const auto& cedent : GetCedentSettingsArray(static_cast<int32_t>(type)))
      for (const auto& literal : cedent->GetLiterals())
        if (CQZAttribute* attribute = literal->GetAttribute();
            attribute != nullptr && !attribute->BuildCategoryCards(taskID))
          return false;
  }
  return true;
}

bool CDFTaskDF::InitGenerovani(int32_t platformType) {
  const CTraceScope scope = TaskTraceScope("CDFTaskDF", "InitGenerovani", *this);
  // The flag is set only after a successful deletion, so a failed one is tried again at the next
  // start, and later sub-tasks keep what earlier ones stored.
  if (!m_resultsDeleted) {
    if (!GetDFCore().DeleteResults())
      return false;
    m_resultsDeleted = true;
  }
  const bool started = RunTimedInitialisation(*GetCore(), [this, platformType] {
    if (!CDFTask::InitGenerovani(platformType))
      return false;
    if (!PrepareAllAttributes()) {
      // The job loop ends a failed start without DoneGenerovani.
      EndCardRecycling();
      return false;
    }
    (void)m_quantifiers.FindPrimaryIM();
    return true;
  });
  // Reset at each start, even a failed one, so DoneGenerovani does not report time left from an
  // earlier run.
  m_storeTimeMs = 0;
  return started;
}

bool CDFTaskDF::Generovani() { return RunSetDifferenceGeneration<Run>(*this, "CDFTaskDF", "DF-Dredger"); }

void CDFTaskDF::DoneGenerovani() {
  const CTraceScope scope = TaskTraceScope("CDFTaskDF", "DoneGenerovani", *this);
  CDFTask::DoneGenerovani();
  TraceStoreTime(m_storeTimeMs);
}

void CDFTaskDF::ReleaseAttributeCards() {
  (void)ResetResults();
  // Covers the condition list too, which PrepareAllAttributes leaves to the base class. Where
  // several literals share an attribute, it is released once for each of them, so
  // ReleaseBitStrings has to stand repeated calls.
  for (const CedentType type : kDFListTypes)
    for (const auto& cedent : GetCedentSettingsArray(static_cast<int32_t>(type)))
      for (const auto& literal : cedent->GetLiterals())
        if (CQZAttribute* attribute = literal->GetAttribute())
          attribute->ReleaseBitStrings();
}

// Only the succedent and the first set need a literal; the antecedent, condition and second set do
// not affect the answer.
bool CDFTaskDF::HasClusterAttributes() {
  return CountLiteralSettings(GetCedentSettingsArray(static_cast<int32_t>(CedentType::Succedent))) > 0 &&
         CountLiteralSettings(GetCedentSettingsArray(static_cast<int32_t>(CedentType::FirstSet))) > 0;
}

// The complement construction is answered before any card is compared.
bool CDFTaskDF::SetsEqual(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                          const CKartaVlastnosti& condition, CardPools& pools) const {
  const int32_t type = GetConstructionType();
  return type != kDFConstructionInverse && SetsSelectSameRows(firstSet, secondSet, condition, type, pools);
}

// Counts from scratch on copies of the cards, keeping nothing between calls. Run uses its counter
// instead; both derive the cells through FourFoldFromCounts and have to agree.
void CDFTaskDF::FillTables(CDFCetnost& pair, const CKartaVlastnosti& antecedent, const CKartaVlastnosti& succedent,
                           const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                           const CKartaVlastnosti& condition, CardPools& pools) const {
  FillDFTables(pair, antecedent, succedent, firstSet, secondSet, condition, GetConstructionType(), pools);
}

// All five generators of the candidate must be set by now: three by CompareSets, the others by the
// two loops. The hypothesis is passed as a function that builds it on demand; it captures the pair
// by reference, so it must not be kept beyond this call.
bool CDFTaskDF::VerifyAndStore(const CDFCetnost& pair, const DFCandidate& candidate,
                               CDFKvantifikatorArray& evaluators) {
  return VerifyAndStoreCandidate(
      evaluators, pair, candidate,
      [&](int32_t number) { return std::make_unique<CQZHypothesisDF>(&GetDFCore(), pair, number); },
      {{HypothesisPosition::Antecedent, candidate.antecedent},
       {HypothesisPosition::Succedent, candidate.succedent},
       {HypothesisPosition::Condition, candidate.condition},
       {HypothesisPosition::FirstSet, candidate.firstSet},
       {HypothesisPosition::SecondSet, candidate.secondSet}});
}

} // namespace zelkor
