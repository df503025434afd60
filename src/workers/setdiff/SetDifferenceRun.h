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

#include "core/dialogs/CGenerovaniInfoDlg.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/files/AppLog.h"
#include "core/files/CTickDoba.h"
#include "core/files/CTraceScope.h"
#include "core/process/ProcessContext.h"
#include "core/texts/StringTable.h"
#include "core/values/DateTime.h"
#include "hypotheses/CQZFTCedent.h"
#include "hypotheses/CQZHypothesis.h"
#include "model/CQZValidator.h"
#include "model/cards/CKartaVlastnosti.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask.h"
#include "tasks/GenerationLog.h"
#include "workers/common/CCedentGenerovaniBag.h"
#include "workers/common/GenerationBreak.h"
#include "workers/common/GridTaskModel.h"
#include "workers/setdiff/CGenerovaniKvantifikator.h"
#include "workers/setdiff/SetPairBases.h"

namespace zelkor {

class CardPools;

// Whether the generation trace log is written.
inline bool IsTraceOn() { return AppLog::Process().Settings().traceOn; }
// A line of the generation trace log followed by an empty line; nothing
// while the trace is off.
inline void TraceLine(std::string_view text) {
  WriteGenerovaniLogRaw(text);
  WriteGenerovaniLogEmptyLine();
}
// The trace line of a generated cedent: the prefix and the bag's text.
inline void TraceBag(std::string_view prefix, const CCedentGenerovaniBag& bag) {
  if (IsTraceOn())
    TraceLine(std::string(prefix) + bag.GetText());
}
// The empty line closing a loop level of the trace log.
inline void TraceLevelEnd() { WriteGenerovaniLogEmptyLine(); }

// Adds to the task row's GenerationTotalTime, kept within its range.
void AddGenerationTime(CQZTask& task, uint32_t milliseconds);
// One more step of the progress dialog's total, when one shows.
void StepTotalProgress(GenerationProgress& progress);

// The step of InitGenerovani timed under the progress level "Task
// initialisation": its milliseconds go to GenerationTotalTime and the
// total progress is stepped, only when the step succeeds.
template <class Step>
bool RunTimedInitialisation(CQZTask& task, Step step) {
  ProcessContext* context = ProcessContext::Current();
  if (context == nullptr)
    return step();
  GenerationProgress& progress = context->Progress();
  CGenerovaniInfoDlgObal level(progress, "Task initialisation", 0);
  const uint32_t start = progress.GetTickCount();
  if (!step())
    return false;
  AddGenerationTime(task, progress.GetTicksSince(start));
  StepTotalProgress(progress);
  return true;
}

// What a caller may set on a set-difference task's run before it starts:
// the user-break test asked between candidates (none: the progress
// dialog's own) and the time limit in seconds (0, the default: none).
class SetDifferenceRunControls {
public:
  void SetGenerationBreak(GenerationBreak* check) { m_break = check; }
  void SetGenerationTimeLimit(uint32_t seconds) { m_timeLimitSeconds = seconds; }
  GenerationBreak* GetGenerationBreak() const { return m_break; }
  uint32_t GetGenerationTimeLimit() const { return m_timeLimitSeconds; }

private:
  GenerationBreak* m_break = nullptr;
  uint32_t m_timeLimitSeconds = 0;
};

// The texts that lead the progress level's counter line of each set loop.
struct SetLoopProgressPrefixes {
  std::string_view condition;
  std::string_view firstSet;
  std::string_view secondSet;
};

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
// tables is removed and deleted, and the answer is false; when its Remove
// fails too it stays listed by its task, which deletes it later.
bool StoreGeneratedHypothesis(std::unique_ptr<CQZHypothesis> hypothesis, std::initializer_list<GeneratedPart> parts);

// What the two set-difference task wrappers share beyond their
// procedures: the overlap test of a set pair under the task's
// construction, and the verification of a candidate with the time its
// store takes. Task (the wrapper itself) answers GetConstructionType,
// GetSetCore and GetQuantifiers.
template <class Task>
class SetDifferenceVerification {
public:
  // Whether the sets must not be compared under strict disjunction: always
  // for the joined construction, never for the complement, else when they
  // share a row within the condition.
  bool SetsOverlap(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                   const CKartaVlastnosti& condition) const {
    return SetsMeet(firstSet, secondSet, condition, static_cast<const Task&>(*this).GetConstructionType());
  }

protected:
  // The quantifiers on the candidate's pair; for an accepted one, the
  // hypothesis `make` builds for the next number, with the primary IM's
  // weight and the cedents of `parts`. False when refused or not stored.
  template <class Evaluators, class Pair, class Candidate, class Make>
  bool VerifyAndStoreCandidate(Evaluators& evaluators, const Pair& pair, const Candidate& candidate, Make&& make,
                               std::initializer_list<GeneratedPart> parts) {
    if (!AcceptsCandidate(evaluators, pair, *candidate.condition, *candidate.firstSet, *candidate.secondSet))
      return false;
    const uint32_t start = GetTickCount();
    Task& task = static_cast<Task&>(*this);
    auto hypothesis = make(task.GetSetCore().GetHypotheses().GetSize() + 1);
    hypothesis->GetHypothesisRecord()->SetWeight(PrimaryIMWeight(task.GetQuantifiers().GetPrimaryIM(), pair));
    if (!StoreGeneratedHypothesis(std::move(hypothesis), parts))
      return false;
    m_storeTimeMs += GetTickCount() - start;
    return true;
  }

  // The milliseconds the run's stores took, for the trace log.
  int64_t m_storeTimeMs = 0;
};

// The condition, first-set and second-set loops of one generation run
// over the task wrapper `Task`, which answers IsStrictDisjunction,
// SetsEqual and SetsOverlap. A subclass gives the generators' minimal
// frequencies and compares each pair of sets that may be compared. Each
// loop step keeps the generation lock and asks the user break and the time
// limit; the loops write their trace lines and show their progress levels
// (texts built only while someone reads them).
template <class Task>
class SetDifferenceLoops {
public:
  SetDifferenceLoops(Task& task, ProcessContext& context, SetLoopProgressPrefixes prefixes)
      : m_task(task), m_pools(*context.Cards()), m_progress(context.Progress()),
        m_dialogBreak(m_progress.GetSharedDlg()),
        m_break(task.GetGenerationBreak() != nullptr ? task.GetGenerationBreak() : &m_dialogBreak),
        m_prefixes(prefixes), m_timeLimitSeconds(task.GetGenerationTimeLimit()), m_start(m_progress.GetTickCount()) {
    m_showProgress = m_progress.GetSharedDlg() != nullptr && !m_progress.IsProgressOff();
    m_conditionSteps = CountLiteralSettings(task.GetCedentSettingsArray(static_cast<int32_t>(CedentType::Condition)));
    m_hasCondition = task.GetCore()->HasCondition();
  }
  virtual ~SetDifferenceLoops() = default;
  SetDifferenceLoops(const SetDifferenceLoops&) = delete;
  SetDifferenceLoops& operator=(const SetDifferenceLoops&) = delete;

  void ConditionLoop() {
    CGenerovaniInfoDlgObal level(m_progress, "Condition", 0, true);
    CCedentGenerovaniBag& condition = StartBag(m_conditionBag, CedentType::Condition, nullptr);
    m_condition = &condition;
    while (!Stopping() && condition.Next(m_list1, m_list2, true, true, true, false, m_break)) {
      if (Interrupted())
        break;
      TraceBag("\tPodminka: ", condition);
      ShowLevel(m_prefixes.condition, condition);
      if (condition.GetLastCard()->IsEmpty())
        TraceBag("\t\tZadny zaznam nesplnil podminku: ", condition);
      else
        FirstSetLoop(*condition.GetLastCard());
      FollowPosition(condition);
    }
    TraceLevelEnd();
  }
  bool IsStopped() const { return m_stop; }

protected:
  // The minimal frequency of the generators of the cedent type.
  virtual int32_t MinimalFrequency(CedentType type) const = 0;
  // Everything below a pair of sets that may be compared.
  virtual void CompareSets(const CKartaVlastnosti& condition, const CKartaVlastnosti& firstSet,
                           const CKartaVlastnosti& secondSet) = 0;

  // The run's generator of the cedent type's bag, at its first cedent
  // within the restriction: made at its first use (the evaluators' minimal
  // frequencies are known by then) and restarted afterwards, so that the
  // generators it made serve every later walk without being made again.
  CCedentGenerovaniBag& StartBag(std::unique_ptr<CCedentGenerovaniBag>& made, CedentType type,
                                 const CKartaVlastnosti* restriction) {
    if (made != nullptr) {
      made->Restart(restriction);
      return *made;
    }
    const auto id = static_cast<int32_t>(type);
    auto* bag = m_task.GetCedentBagSettings(id);
    made = std::make_unique<CCedentGenerovaniBag>(bag == nullptr ? nullptr : bag->GetCore(),
                                                  &m_task.GetCore()->GetCedentSettingsArray(id), kActionStateNone,
                                                  MinimalFrequency(type), restriction, m_pools);
    return *made;
  }
  bool Stopping() const { return m_stop || m_task.GetCore()->GetTaskRecord()->IsGenerationInterrupted(); }
  // The generation lock kept, then the user break and the time limit:
  // either stops the run.
  bool Interrupted() {
    if (!KeepLock())
      return true;
    return BreakOrTimeOut();
  }
  // A lost generation lock stops the run. The lock lives for seconds and
  // is refreshed when due, so it is asked about at most once a second (its
  // test reads the clock and looks up the lock row): the run took it just
  // before it began.
  bool KeepLock() {
    if (m_stop || m_progress.GetTicksSince(m_lockKept) < kLockKeepMs)
      return !m_stop;
    m_lockKept = m_progress.GetTickCount();
    if (!m_task.GetCore()->RefreshGenerationLock())
      m_stop = true;
    return !m_stop;
  }
  bool BreakOrTimeOut() {
    if (IsUserBreak(m_break) || (m_timeLimitSeconds > 0 &&
                                 m_progress.GetTicksSince(m_start) > static_cast<uint64_t>(m_timeLimitSeconds) * 1000))
      m_stop = true;
    return m_stop;
  }
  // One more stored hypothesis; the run stops once the count reaches
  // HypothesesCountMax. A limit of 0 is no "no limit": such a run stops
  // after its first stored hypothesis (a new task takes the metabase's
  // limit).
  void CountHypothesis() {
    ++m_found;
    const int32_t limit = m_task.GetCore()->GetTaskRecord()->GetHypothesesCountMax();
    if (m_found >= limit) {
      m_task.GetCore()->ReportHypothesesCountMax();
      m_stop = true;
    }
  }
  // The verification count of the task row, one more.
  void CountTest() {
    CDBTask* row = m_task.GetCore()->GetTaskRecord();
    row->SetGenerationNrOfTests(row->GetGenerationNrOfTests() + 1);
  }

  // The current level shows the bag's cedent, where its walk stands, and
  // the counts of the run.
  void ShowLevel(std::string_view prefix, const CCedentGenerovaniBag& bag) {
    if (!m_showProgress)
      return;
    if (CGenerovaniInfoDlg* dialog = m_progress.GetSharedDlg())
      dialog->UpdateCounters(std::string(prefix) + bag.GetText() + "  [" + bag.GetProgressText() + "]",
                             m_task.GetCore()->GetTaskRecord()->GetGenerationNrOfTests(), std::to_string(m_found));
  }
  // The level's position follows the first literal position of the bag.
  void FollowPosition(const CCedentGenerovaniBag& bag) {
    const int32_t position = bag.GetProgressPosition();
    if (!m_showProgress || position < 0)
      return;
    if (CGenerovaniInfoDlg* dialog = m_progress.GetSharedDlg())
      dialog->SetStepPos(position);
  }
  // Without a condition the first set's walk is the run's position.
  void FollowFirstSetPosition() {
    if (!m_hasCondition)
      FollowPosition(*m_firstSet);
  }

  Task& m_task;
  CardPools& m_pools;
  GenerationProgress& m_progress;
  DialogGenerationBreak m_dialogBreak;
  GenerationBreak* m_break;
  SetLoopProgressPrefixes m_prefixes;
  // The current generators of the three sets.
  CCedentGenerovaniBag* m_condition = nullptr;
  CCedentGenerovaniBag* m_firstSet = nullptr;
  CCedentGenerovaniBag* m_secondSet = nullptr;
  // The generated cedents the sets' attributes avoid, and theirs.
  CQZFTCedentArray m_list1;
  CQZFTCedentArray m_list2;
  // The step count of the levels below the condition: the condition's
  // literal settings.
  int32_t m_conditionSteps = 0;
  bool m_stop = false;

private:
  static constexpr int32_t kActionStateNone = 1;
  static constexpr uint32_t kLockKeepMs = 1000;

  void FirstSetLoop(const CKartaVlastnosti& conditionCard) {
    CGenerovaniInfoDlgObal level(m_progress, "First set", m_conditionSteps, true);
    CCedentGenerovaniBag& firstSet = StartBag(m_firstSetBag, CedentType::FirstSet, &conditionCard);
    m_firstSet = &firstSet;
    while (!Stopping() && firstSet.Next(m_list1, m_list2, false, true, true, true, m_break)) {
      if (Interrupted())
        break;
      TraceBag("\tFirstSet: ", firstSet);
      ShowLevel(m_prefixes.firstSet, firstSet);
      if (firstSet.GetLastCard()->IsEmpty())
        TraceBag("\t\t\tZadny zaznam nesplnil firstSet: ", firstSet);
      else
        SecondSetLoop(conditionCard, *firstSet.GetLastCard());
      FollowFirstSetPosition();
    }
    TraceLevelEnd();
  }
  void SecondSetLoop(const CKartaVlastnosti& conditionCard, const CKartaVlastnosti& firstSetCard) {
    CGenerovaniInfoDlgObal level(m_progress, "Second set", m_conditionSteps, true);
    CCedentGenerovaniBag& secondSet = StartBag(m_secondSetBag, CedentType::SecondSet, &conditionCard);
    m_secondSet = &secondSet;
    while (!Stopping() && secondSet.Next(m_list1, m_list2, true, true, true, true, m_break)) {
      if (Interrupted())
        break;
      TraceBag("\tSecondSet: ", secondSet);
      ShowLevel(m_prefixes.secondSet, secondSet);
      const CKartaVlastnosti& secondSetCard = *secondSet.GetLastCard();
      if (secondSetCard.IsEmpty()) {
        TraceBag("\t\t\tZadny zaznam nesplnil secondSet: ", secondSet);
        continue;
      }
      if (!SkipsSets(firstSetCard, secondSetCard, conditionCard))
        CompareSets(conditionCard, firstSetCard, secondSetCard);
    }
    TraceLevelEnd();
  }
  bool SkipsSets(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                 const CKartaVlastnosti& condition) const {
    if (!m_task.IsStrictDisjunction())
      return m_task.SetsEqual(firstSet, secondSet, condition, m_pools);
    return m_task.SetsOverlap(firstSet, secondSet, condition);
  }

  std::unique_ptr<CCedentGenerovaniBag> m_conditionBag;
  std::unique_ptr<CCedentGenerovaniBag> m_firstSetBag;
  std::unique_ptr<CCedentGenerovaniBag> m_secondSetBag;
  uint32_t m_timeLimitSeconds;
  uint32_t m_start;
  // When the lock was last refreshed: the run starts with it kept.
  uint32_t m_lockKept = m_start;
  bool m_showProgress = false;
  bool m_hasCondition = false;
  int32_t m_found = 0;
};

// One generation run of the task wrapper: the generation lock kept, then a
// `Run` (over the task and the process context, with CreateEvaluators and
// the loops) made and run under the progress level " Generation &
// verification of hypotheses", whose milliseconds go to
// GenerationTotalTime. False without card pools, without the lock, or when
// a setting has no evaluator; a run cut short marks the task row
// interrupted. The trace log gets the run's scope ("<className>::Generovani
// - " and the task name) and its first and last lines ("Zacatek" and
// "Konec generovani <procedure>").
template <class Run, class Task>
bool RunSetDifferenceGeneration(Task& task, std::string_view className, std::string_view procedure) {
  ProcessContext* context = ProcessContext::Current();
  if (context == nullptr || context->Cards() == nullptr || !task.GetCore()->KeepGenerationLock())
    return false;
  WriteGenerovaniLogMark("Zacatek generovani " + std::string(procedure));
  GenerationProgress& progress = context->Progress();
  {
    CGenerovaniInfoDlgObal level(progress, " Generation & verification of hypotheses", 0);
    const uint32_t start = progress.GetTickCount();
    CTraceScope scope(std::string(className) + "::Generovani - " + task.GetCore()->GetName(), IsTraceOn());
    Run run(task, *context);
    {
      CGenerovaniInfoDlgObal evaluators(progress, "Initialisation of quantifier(s)", 0);
      if (!run.CreateEvaluators())
        return false;
    }
    run.ConditionLoop();
    if (run.IsStopped())
      task.GetCore()->GetTaskRecord()->SetGenerationInterrupted(true);
    AddGenerationTime(*task.GetCore(), progress.GetTicksSince(start));
    StepTotalProgress(progress);
  }
  WriteGenerovaniLogMark("Konec generovani " + std::string(procedure));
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
