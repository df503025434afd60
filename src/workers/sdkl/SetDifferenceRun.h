// What the generation runs of the set-difference procedures share: the
// loops over condition, first set and second set with their skip rules,
// the hypothesis limit and the user break; the tests of a set pair; the
// weight of the primary interest measure; the storing of a hypothesis with
// the cedents its generators hold.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "hypotheses/CQZFTCedent.h"
#include "hypotheses/CQZHypothesis.h"
#include "model/CKartaVlastnosti.h"
#include "schema/system/CodeLists.h"
#include "core/AppLog.h"
#include "core/CTraceScope.h"
#include "core/CTickDoba.h"
#include "core/DateTime.h"
#include "core/ProcessContext.h"
#include "core/StringTable.h"
#include "model/CQZValidator.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask.h"
#include "workers/common/CCedentGenerovaniBag.h"
#include "workers/common/GenerationBreak.h"
#include "workers/common/GridTaskModel.h"
#include "workers/sdkl/CGenerovaniKvantifikator.h"
#include "workers/sdkl/SetPairBases.h"

namespace zelkor {

class CardPools;

// Whether the generation trace log is written.
inline bool IsTraceOn() { return AppLog::Process().Settings().traceOn; }
// A line of the generation trace log followed by an empty line; nothing
// while the trace is off.
inline void TraceLine(std::string_view text) {
  AppLog::Process().WriteTimeLog(text);
  AppLog::Process().WriteTimeLogBlankLine();
}
// The trace line of a generated cedent: the prefix and the bag's text.
inline void TraceBag(std::string_view prefix, const CCedentGenerovaniBag& bag) {
  if (IsTraceOn())
    TraceLine(std::string(prefix) + bag.GetText());
}

// The cedents of a bag's generators, in order.
CQZFTCedentArray GeneratedCedents(const CCedentGenerovaniBag& bag);

// Whether the sets select the same rows within the condition; for the
// joined construction the second set is taken within the first.
bool SetsSelectSameRows(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                        const CKartaVlastnosti& condition, int32_t constructionType, CardPools& pools);
// Whether sets that must differ in all rows may not be compared: always
// for the joined construction (the second lies within the first), never
// for the complement (its second table never meets the first), else when
// they share a row within the condition.
bool SetsMeet(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet, const CKartaVlastnosti& condition,
              int32_t constructionType);

// The weight of an accepted pair: the primary IM's value, put on 0..1
// when its setting asks; 1 without a primary IM.
template <class Settings, class Pair>
double PrimaryIMWeight(const Settings* primary, const Pair& pair) {
  if (primary == nullptr)
    return 1.0;
  double weight = primary->GetCore()->ComputeValue(pair);
  const auto* row = primary->GetCore()->GetQuantifierRecord();
  if (row->GetPrimaryIMNormalize())
    NormalizeToUnitRange(weight, row->GetPrimaryIMNormalizeMin(), row->GetPrimaryIMNormalizeMax());
  return weight;
}

// The checks both set-difference tasks run. Each failing one hands its
// message to the core task and answers false, unless the validator is
// silent (then the check goes on: true).
inline bool RefuseSetCheck(CQZTask& task, CQZValidator& validator, const std::string& text) {
  task.AddGenerationMessage(text, validator);
  return validator.IsSilent();
}
inline bool RefuseSetCheck(CQZTask& task, CQZValidator& validator, uint32_t stringID) {
  return RefuseSetCheck(task, validator, std::string(LoadResourceString(stringID)));
}
// At least one literal setting in the first or the second set; the
// message is the procedure's string.
template <class Task>
bool CheckSetsHoldLiterals(Task& task, CQZValidator& validator, uint32_t stringID) {
  return CountLiteralSettings(task.GetCedentSettingsArray(static_cast<int32_t>(CedentType::FirstSet))) +
                 CountLiteralSettings(task.GetCedentSettingsArray(static_cast<int32_t>(CedentType::SecondSet))) >
             0 ||
         RefuseSetCheck(*task.GetCore(), validator, stringID);
}
// The effective minimal length of the task's bag of the type above 0.
template <class Task>
bool CheckBagMinLength(Task& task, CedentType type, CQZValidator& validator, uint32_t stringID) {
  auto* bag = task.GetCedentBagSettings(static_cast<int32_t>(type));
  return (bag != nullptr && bag->GetCore()->GetMinLengthEffective() > 0) ||
         RefuseSetCheck(*task.GetCore(), validator, stringID);
}
// The complement construction has no second set that can hold a literal.
template <class Task>
bool CheckComplementSecondSet(Task& task, CQZValidator& validator) {
  auto* secondSet = task.GetCedentBagSettings(static_cast<int32_t>(CedentType::SecondSet));
  return task.GetConstructionType() != kSDConstructionInverse || secondSet == nullptr ||
         secondSet->GetCore()->GetMaxLengthEffective() <= 0 ||
         RefuseSetCheck(*task.GetCore(), validator,
                        "The second set must be empty in the sets construction mode of 'Set1 versus not Set1'.");
}
// The quantifier settings' checks, then the task's results deletable.
template <class Task, class Quantifiers>
bool CheckQuantifiersAndResults(Task& task, Quantifiers& quantifiers, CQZValidator& validator) {
  if (!quantifiers.CheckGenerovani(validator, *task.GetCore()) && !validator.IsSilent())
    return false;
  return task.GetSetCore().GetHypotheses().CanDeleteAll(nullptr) || RefuseSetCheck(*task.GetCore(), validator, 30233);
}

// The quantifiers' verdict on a candidate's pair: every evaluator accepts
// the pair and the generated parts.
template <class Evaluators, class Pair>
bool AcceptsCandidate(Evaluators& evaluators, const Pair& pair, const CCedentGenerovaniBag& condition,
                      const CCedentGenerovaniBag& firstSet, const CCedentGenerovaniBag& secondSet) {
  return evaluators.EvaluateAll(pair, firstSet.GetGenerators().GetLast(), secondSet.GetGenerators().GetLast(),
                                condition.GetGenerators().GetLast()) &&
         evaluators.AcceptAllHypothesisParts();
}

// A position of the hypothesis and the bag whose generators give it.
struct GeneratedPart {
  HypothesisPosition position;
  const CCedentGenerovaniBag* bag;
};

// Adds the hypothesis, copies into it the cedents of every part whose bag
// has generators, and marks it valid. A hypothesis not wholly in the
// tables is removed and deleted, and the answer is false.
bool StoreGeneratedHypothesis(std::unique_ptr<CQZHypothesis> hypothesis, std::initializer_list<GeneratedPart> parts);

// The condition, first-set and second-set loops of one generation run
// over the task wrapper `Task`, which answers IsStrictDisjunction,
// SetsEqual and SetsOverlap. A subclass gives the generators' minimal
// frequencies and compares each pair of sets that may be compared.
template <class Task>
class SetDifferenceLoops {
public:
  SetDifferenceLoops(Task& task, CardPools& pools, GenerationBreak* check)
      : m_task(task), m_pools(pools), m_break(check) {}
  virtual ~SetDifferenceLoops() = default;
  SetDifferenceLoops(const SetDifferenceLoops&) = delete;
  SetDifferenceLoops& operator=(const SetDifferenceLoops&) = delete;

  void ConditionLoop() {
    CCedentGenerovaniBag condition = MakeBag(CedentType::Condition, nullptr);
    m_condition = &condition;
    while (!Stopping() && condition.Next(m_list1, m_list2, true, true, true, false, m_break)) {
      if (CheckBreak())
        break;
      TraceBag("\tPodminka: ", condition);
      if (condition.GetLastCard()->IsEmpty())
        TraceBag("\t\tZadny zaznam nesplnil podminku: ", condition);
      else
        FirstSetLoop(*condition.GetLastCard());
    }
    AppLog::Process().WriteTimeLogBlankLine();
  }
  bool IsStopped() const { return m_stop; }

protected:
  // The minimal frequency of the generators of the cedent type.
  virtual int32_t MinimalFrequency(CedentType type) const = 0;
  // Everything below a pair of sets that may be compared.
  virtual void CompareSets(const CKartaVlastnosti& condition, const CKartaVlastnosti& firstSet,
                           const CKartaVlastnosti& secondSet) = 0;

  // A generator of the cedent type's bag within the restriction.
  CCedentGenerovaniBag MakeBag(CedentType type, const CKartaVlastnosti* restriction) {
    const auto id = static_cast<int32_t>(type);
    auto* bag = m_task.GetCedentBagSettings(id);
    return CCedentGenerovaniBag(bag == nullptr ? nullptr : bag->GetCore(),
                                &m_task.GetCore()->GetCedentSettingsArray(id), kActionStateNone,
                                MinimalFrequency(type), restriction, m_pools);
  }
  bool Stopping() const { return m_stop || m_task.GetCore()->GetTaskRecord()->IsGenerationInterrupted(); }
  bool CheckBreak() {
    if (IsUserBreak(m_break))
      m_stop = true;
    return m_stop;
  }
  // One more stored hypothesis; the run stops at HypothesesCountMax.
  void CountHypothesis() {
    ++m_found;
    const int32_t limit = m_task.GetCore()->GetTaskRecord()->GetHypothesesCountMax();
    if (limit > 0 && m_found >= limit) {
      m_task.GetCore()->ReportHypothesesCountMax();
      m_stop = true;
    }
  }
  // The verification count of the task row, one more.
  void CountTest() {
    CDBTask* row = m_task.GetCore()->GetTaskRecord();
    row->SetGenerationNrOfTests(row->GetGenerationNrOfTests() + 1);
  }

  Task& m_task;
  CardPools& m_pools;
  GenerationBreak* m_break;
  // The current generators of the three sets.
  CCedentGenerovaniBag* m_condition = nullptr;
  CCedentGenerovaniBag* m_firstSet = nullptr;
  CCedentGenerovaniBag* m_secondSet = nullptr;
  // The generated cedents the sets' attributes avoid, and theirs.
  CQZFTCedentArray m_list1;
  CQZFTCedentArray m_list2;
  bool m_stop = false;

private:
  static constexpr int32_t kActionStateNone = 1;

  void FirstSetLoop(const CKartaVlastnosti& conditionCard) {
    CCedentGenerovaniBag firstSet = MakeBag(CedentType::FirstSet, &conditionCard);
    m_firstSet = &firstSet;
    while (!Stopping() && firstSet.Next(m_list1, m_list2, false, true, true, true, m_break)) {
      if (CheckBreak())
        break;
      TraceBag("\tFirstSet: ", firstSet);
      if (firstSet.GetLastCard()->IsEmpty())
        TraceBag("\t\t\tZadny zaznam nesplnil firstSet: ", firstSet);
      else
        SecondSetLoop(conditionCard, *firstSet.GetLastCard());
    }
    AppLog::Process().WriteTimeLogBlankLine();
  }
  void SecondSetLoop(const CKartaVlastnosti& conditionCard, const CKartaVlastnosti& firstSetCard) {
    CCedentGenerovaniBag secondSet = MakeBag(CedentType::SecondSet, &conditionCard);
    m_secondSet = &secondSet;
    while (!Stopping() && secondSet.Next(m_list1, m_list2, true, true, true, true, m_break)) {
      if (CheckBreak())
        break;
      TraceBag("\tSecondSet: ", secondSet);
      const CKartaVlastnosti& secondSetCard = *secondSet.GetLastCard();
      if (secondSetCard.IsEmpty()) {
        TraceBag("\t\t\tZadny zaznam nesplnil secondSet: ", secondSet);
        continue;
      }
      if (!SkipsSets(firstSetCard, secondSetCard, conditionCard))
        CompareSets(conditionCard, firstSetCard, secondSetCard);
    }
    AppLog::Process().WriteTimeLogBlankLine();
  }
  bool SkipsSets(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                 const CKartaVlastnosti& condition) const {
    if (!m_task.IsStrictDisjunction())
      return m_task.SetsEqual(firstSet, secondSet, condition, m_pools);
    return m_task.SetsOverlap(firstSet, secondSet, condition);
  }

  int32_t m_found = 0;
};

// One generation run of the task wrapper: a `Run` (over the task and the
// process's card pools, with CreateEvaluators and the loops) made and run.
// False without card pools or when a setting has no evaluator; a run cut
// short marks the task row interrupted. The trace log gets the run's scope
// ("<className>::Generovani - " and the task name) and its first and last
// lines ("Zacatek" and "Konec generovani <procedure>").
template <class Run, class Task>
bool RunSetDifferenceGeneration(Task& task, std::string_view className, std::string_view procedure) {
  ProcessContext* context = ProcessContext::Current();
  if (context == nullptr || context->Cards() == nullptr)
    return false;
  const bool trace = IsTraceOn();
  if (trace)
    AppLog::Process().WriteTimeLog(GetCurrentDateTime().Format() + " - Zacatek generovani " + std::string(procedure));
  {
    CTraceScope scope(std::string(className) + "::Generovani - " + task.GetCore()->GetName(), trace);
    Run run(task, *context->Cards());
    if (!run.CreateEvaluators())
      return false;
    run.ConditionLoop();
    if (run.IsStopped())
      task.GetCore()->GetTaskRecord()->SetGenerationInterrupted(true);
  }
  if (trace)
    AppLog::Process().WriteTimeLog(GetCurrentDateTime().Format() + " - Konec generovani " + std::string(procedure));
  return true;
}

// The trace scope of a task wrapper's step: "<className>::<step> - " and
// the task name, written while the trace is on.
template <class Task>
CTraceScope TaskTraceScope(std::string_view className, std::string_view step, const Task& task) {
  return CTraceScope(std::string(className) + "::" + std::string(step) + " - " + task.GetCore()->GetName(),
                     IsTraceOn());
}

// The store time of the run in the time log of the task's Done.
inline void TraceStoreTime(int64_t storeTimeMs) {
  AppLog::Process().WriteTimeLog("* ODBC Time: " + FormatDurationMs(static_cast<uint32_t>(storeTimeMs)));
}

} // namespace zelkor
