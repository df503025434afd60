#include "workers/sd4ft/CDFTaskDF.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/AppLog.h"
#include "core/CGenerovaniInfoDlg.h"
#include "core/CGenerovaniInfoDlgObal.h"
#include "core/CTickDoba.h"
#include "core/CTraceScope.h"
#include "core/DateTime.h"
#include "core/GenerationProgress.h"
#include "core/ModuleEnvironment.h"
#include "core/ProcessContext.h"
#include "core/StringTable.h"
#include "db/CDBObjectList.h"
#include "hypotheses/CQZHypothesisDF.h"
#include "model/CKartaVlastnosti.h"
#include "model/CardCounting.h"
#include "model/CardPools.h"
#include "schema/results/CDBHypothesis.h"
#include "tasks/CQZDFQuantifierSettings.h"
#include "tasks/CQZTaskDF.h"
#include "tasks/GenerationLog.h"
#include "workers/common/CCedentGenerovaniBag.h"
#include "workers/common/GenerationBreak.h"
#include "workers/sd4ft/CDFKvantifikator.h"
#include "workers/sd4ft/DFTableCounter.h"
#include "workers/sdkl/CGenerovaniKvantifikator.h"

namespace zelkor {

namespace {

constexpr int32_t kActionStateNone = 1;

// The cedent types of the procedure's lists, in the order they are prepared.
constexpr CedentType kDFListTypes[] = {CedentType::Antecedent, CedentType::Succedent, CedentType::Condition,
                                       CedentType::FirstSet, CedentType::SecondSet};

CQZFTCedentArray CedentsOf(const CCedentGenerovaniBag& bag) {
  CQZFTCedentArray cedents;
  const CCedentGenerovaniArray& generators = bag.GetGenerators();
  for (int32_t i = 0; i < generators.GetSize(); ++i)
    cedents.push_back(generators.GetAt(i));
  return cedents;
}

} // namespace

// One generation run: the evaluators, the generator lists and the table
// counter live for one call of Generovani. Trace lines and progress texts
// are built only while someone reads them.
class CDFTaskDF::Run {
public:
  Run(CDFTaskDF& task, ProcessContext& context)
      : m_task(task), m_pools(*context.Cards()), m_progress(context.Progress()), m_counter(m_pools),
        m_trace(AppLog::Process().Settings().traceOn), m_dialogBreak(m_progress.GetSharedDlg()),
        m_break(task.m_break != nullptr ? task.m_break : &m_dialogBreak), m_start(m_progress.GetTickCount()) {
    CGenerovaniInfoDlg* dialog = m_progress.GetSharedDlg();
    m_showProgress = dialog != nullptr && !m_progress.IsProgressOff();
    m_conditionSteps = CountLiteralSettings(task.GetCedentSettingsArray(static_cast<int32_t>(CedentType::Condition)));
    m_hasCondition = task.GetCore()->HasCondition();
  }

  bool CreateEvaluators() {
    CGenerovaniInfoDlgObal level(m_progress, "Initialisation of quantifier(s)", 0);
    CSortDFDFQuantifierSettingsOrderArray& settings = m_task.GetQuantifiers();
    for (int32_t i = 0; i < settings.GetSize(); ++i) {
      std::unique_ptr<CDFKvantifikator> evaluator = CreateDFQuantifier(*settings.GetAt(i));
      if (evaluator == nullptr)
        return false;
      m_evaluators.Add(std::move(evaluator));
    }
    // A lower bound on "a" of one table prunes that table's set; every
    // other cedent lies within both tables' bases and takes the larger.
    m_minimalFrequency = m_evaluators.GetMaxMinimalFrequency();
    m_firstSetFrequency = m_evaluators.GetMaxMinimalFrequency(1);
    m_secondSetFrequency = m_evaluators.GetMaxMinimalFrequency(2);
    return true;
  }

  void ConditionLoop() {
    CGenerovaniInfoDlgObal level(m_progress, "Condition", 0, true);
    CCedentGenerovaniBag condition = MakeBag(CedentType::Condition, m_minimalFrequency, nullptr);
    m_candidate.condition = &condition;
    while (!Stopping() && condition.Next(m_list1, m_list2, true, true, true, false, m_break)) {
      if (Interrupted())
        break;
      Trace("\tPodminka: ", condition);
      ShowLevel("C: ", condition);
      if (condition.GetLastCard()->IsEmpty())
        Trace("\t\tZadny zaznam nesplnil podminku: ", condition);
      else
        FirstSetLoop(*condition.GetLastCard());
      FollowPosition(condition);
    }
    TraceLevelEnd();
  }

  bool IsStopped() const { return m_stop; }

private:
  CCedentGenerovaniBag MakeBag(CedentType type, int32_t minFrequency, const CKartaVlastnosti* restriction) {
    const auto id = static_cast<int32_t>(type);
    CDFFTCedentBagSettings* bag = m_task.GetCedentBagSettings(id);
    return CCedentGenerovaniBag(bag == nullptr ? nullptr : bag->GetCore(),
                                &m_task.GetCore()->GetCedentSettingsArray(id), kActionStateNone, minFrequency,
                                restriction, m_pools);
  }

  bool Stopping() const { return m_stop || m_task.GetCore()->GetTaskRecord()->IsGenerationInterrupted(); }

  // The lock kept, then the user break and the time limit: either stops
  // the run.
  bool Interrupted() {
    if (!m_task.GetCore()->RefreshGenerationLock())
      m_stop = true;
    return BreakOrTimeOut();
  }
  bool BreakOrTimeOut() {
    const uint32_t limit = m_task.m_timeLimitSeconds;
    if (IsUserBreak(m_break) || (limit > 0 && m_progress.GetTicksSince(m_start) > static_cast<uint64_t>(limit) * 1000))
      m_stop = true;
    return m_stop;
  }

  void Trace(std::string_view label, const CCedentGenerovaniBag& bag) const {
    if (!m_trace)
      return;
    WriteGenerovaniLogRaw(std::string(label) + bag.GetText());
    WriteGenerovaniLogEmptyLine();
  }
  void TraceLevelEnd() const {
    if (m_trace)
      WriteGenerovaniLogEmptyLine();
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
  void FollowPosition(const CCedentGenerovaniBag& bag) {
    const int32_t position = bag.GetProgressPosition();
    if (!m_showProgress || position < 0)
      return;
    if (CGenerovaniInfoDlg* dialog = m_progress.GetSharedDlg())
      dialog->SetStepPos(position);
  }

  void FirstSetLoop(const CKartaVlastnosti& conditionCard) {
    CGenerovaniInfoDlgObal level(m_progress, "First set", m_conditionSteps, true);
    CCedentGenerovaniBag firstSet = MakeBag(CedentType::FirstSet, m_firstSetFrequency, &conditionCard);
    m_candidate.firstSet = &firstSet;
    while (!Stopping() && firstSet.Next(m_list1, m_list2, false, true, true, true, m_break)) {
      if (Interrupted())
        break;
      Trace("\tFirstSet: ", firstSet);
      ShowLevel("  1: ", firstSet);
      if (firstSet.GetLastCard()->IsEmpty())
        Trace("\t\t\tZadny zaznam nesplnil firstSet: ", firstSet);
      else
        SecondSetLoop(conditionCard, *firstSet.GetLastCard());
      if (!m_hasCondition)
        FollowPosition(firstSet);
    }
    TraceLevelEnd();
  }

  void SecondSetLoop(const CKartaVlastnosti& conditionCard, const CKartaVlastnosti& firstSetCard) {
    CGenerovaniInfoDlgObal level(m_progress, "Second set", m_conditionSteps, true);
    CCedentGenerovaniBag secondSet = MakeBag(CedentType::SecondSet, m_secondSetFrequency, &conditionCard);
    m_candidate.secondSet = &secondSet;
    while (!Stopping() && secondSet.Next(m_list1, m_list2, true, true, true, true, m_break)) {
      if (Interrupted())
        break;
      Trace("\tSecondSet: ", secondSet);
      ShowLevel("    2: ", secondSet);
      const CKartaVlastnosti& secondSetCard = *secondSet.GetLastCard();
      if (secondSetCard.IsEmpty()) {
        Trace("\t\t\tZadny zaznam nesplnil secondSet: ", secondSet);
        continue;
      }
      if (SkipsSets(firstSetCard, secondSetCard, conditionCard))
        continue;
      m_counter.BeginSets(conditionCard, firstSetCard, secondSetCard, m_task.GetConstructionType());
      AntecedentLoop(conditionCard);
    }
    TraceLevelEnd();
  }

  bool SkipsSets(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                 const CKartaVlastnosti& condition) const {
    if (!m_task.IsStrictDisjunction())
      return m_task.SetsEqual(firstSet, secondSet, condition, m_pools);
    return m_task.SetsOverlap(firstSet, secondSet, condition);
  }

  void AntecedentLoop(const CKartaVlastnosti& conditionCard) {
    CGenerovaniInfoDlgObal level(m_progress, "Antecedent", m_conditionSteps, true);
    // The antecedent and succedent avoid every attribute of the condition
    // and the sets.
    m_list3.assign(m_list1.begin(), m_list1.end());
    m_list3.insert(m_list3.end(), m_list2.begin(), m_list2.end());
    CCedentGenerovaniBag antecedent = MakeBag(CedentType::Antecedent, m_minimalFrequency, &conditionCard);
    m_candidate.antecedent = &antecedent;
    while (!Stopping() && antecedent.Next(m_list3, m_received, true, true, true, false, m_break)) {
      if (Interrupted())
        break;
      Trace("\t\tAntecedent: ", antecedent);
      ShowLevel("      A: ", antecedent);
      if (antecedent.GetLastCard()->IsEmpty()) {
        Trace("\t\t\tZadny zaznam nesplnil antecedent: ", antecedent);
        continue;
      }
      m_counter.BeginAntecedent(*antecedent.GetLastCard());
      SuccedentLoop(conditionCard, antecedent);
      if (!m_hasCondition)
        FollowPosition(*m_candidate.firstSet);
    }
    TraceLevelEnd();
  }

  void SuccedentLoop(const CKartaVlastnosti& conditionCard, const CCedentGenerovaniBag& antecedent) {
    if (Stopping())
      return;
    CCedentGenerovaniBag succedent = MakeBag(CedentType::Succedent, m_minimalFrequency, &conditionCard);
    m_candidate.succedent = &succedent;
    CDBTask* row = m_task.GetCore()->GetTaskRecord();
    while (!Stopping() && succedent.Next(m_list3, m_received, false, true, true, false, m_break)) {
      Trace("\t\t\tSukcedent: ", succedent);
      if (BreakOrTimeOut())
        break;
      row->SetGenerationNrOfTests(row->GetGenerationNrOfTests() + 1);
      m_counter.Fill(*succedent.GetLastCard(), m_pair);
      if (m_task.VerifyAndStore(m_pair, m_candidate, m_evaluators))
        CountHypothesis(*row);
      ShowLevel("     A:", antecedent);
    }
    TraceLevelEnd();
  }

  void CountHypothesis(const CDBTask& row) {
    ++m_found;
    const int32_t limit = row.GetHypothesesCountMax();
    if (limit > 0 && m_found >= limit) {
      m_task.GetCore()->ReportHypothesesCountMax();
      m_stop = true;
    }
  }

  CDFTaskDF& m_task;
  CardPools& m_pools;
  GenerationProgress& m_progress;
  CDFKvantifikatorArray m_evaluators;
  DFTableCounter m_counter;
  CDFCetnost m_pair;
  DFCandidate m_candidate{};
  CQZFTCedentArray m_list1;
  CQZFTCedentArray m_list2;
  CQZFTCedentArray m_list3;
  CQZFTCedentArray m_received;
  bool m_trace;
  bool m_showProgress = false;
  bool m_hasCondition = false;
  DialogGenerationBreak m_dialogBreak;
  GenerationBreak* m_break;
  uint32_t m_start;
  int32_t m_conditionSteps = 0;
  int32_t m_minimalFrequency = 0;
  int32_t m_firstSetFrequency = 0;
  int32_t m_secondSetFrequency = 0;
  int32_t m_found = 0;
  bool m_stop = false;
};

CDFTaskDF::CDFTaskDF(CQZTaskDF* core) : CDFTask(core) {}

CDFTaskDF::~CDFTaskDF() = default;

CQZTaskDF& CDFTaskDF::GetDFCore() const { return *static_cast<CQZTaskDF*>(GetCore()); }

bool CDFTaskDF::LoadSettings() {
  return CDFTask::LoadSettings() && m_quantifiers.CreateAll(this, GetDFCore().GetQuantifiers());
}

int32_t CDFTaskDF::GetConstructionType() const {
  const CDBTaskDF* row = GetDFCore().GetProcedureRecord();
  const CDBObjectList* type = row == nullptr ? nullptr : row->GetSdConstructionType();
  return type == nullptr ? kDFConstructionSimple : type->GetID();
}

bool CDFTaskDF::IsStrictDisjunction() const {
  const CDBTaskDF* row = GetDFCore().GetProcedureRecord();
  return row != nullptr && row->GetStrictDisjunction();
}

bool CDFTaskDF::CheckGenerovani(CQZValidator& validator) {
  const bool silent = validator.IsSilent();
  CQZTask& core = *GetCore();
  auto refuse = [&](const std::string& text) {
    core.AddGenerationMessage(text, validator);
    return silent;
  };
  if (!CDFTask::CheckGenerovani(validator) && !silent)
    return false;
  if (CountLiteralSettings(GetCedentSettingsArray(static_cast<int32_t>(CedentType::FirstSet))) +
              CountLiteralSettings(GetCedentSettingsArray(static_cast<int32_t>(CedentType::SecondSet))) ==
          0 &&
      !refuse(std::string(LoadResourceString(31234))))
    return false;
  auto minLength = [this](CedentType type) {
    CDFFTCedentBagSettings* bag = GetCedentBagSettings(static_cast<int32_t>(type));
    return bag == nullptr ? 0 : bag->GetCore()->GetMinLengthEffective();
  };
  if (minLength(CedentType::Succedent) <= 0 && !refuse(std::string(LoadResourceString(31233))))
    return false;
  if (minLength(CedentType::FirstSet) <= 0 && !refuse(std::string(LoadResourceString(31235))))
    return false;
  CDFFTCedentBagSettings* secondSet = GetCedentBagSettings(static_cast<int32_t>(CedentType::SecondSet));
  if (GetConstructionType() == kDFConstructionInverse && secondSet != nullptr &&
      secondSet->GetCore()->GetMaxLengthEffective() > 0 &&
      !refuse("The second set must be empty in the sets construction mode of 'Set1 versus not Set1'."))
    return false;
  if (GetConstructionType() == kDFConstructionJoined && IsStrictDisjunction() &&
      !refuse("Combination of the Sets construction mode of 'Set1 versus Set1 and Set2' and enabled option 'Sets "
              "must differ in all rows' is not allowed."))
    return false;
  if (!m_quantifiers.CheckGenerovani(validator, core) && !silent)
    return false;
  if (!GetDFCore().GetHypotheses().CanDeleteAll(nullptr) && !refuse(std::string(LoadResourceString(30233))))
    return false;
  return true;
}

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
  CTraceScope scope("CDFTaskDF::InitGenerovani - " + GetCore()->GetName(), IsMainThread());
  if (!m_resultsDeleted) {
    if (!GetDFCore().DeleteResults())
      return false;
    m_resultsDeleted = true;
  }
  GenerationProgress& progress = ProcessContext::Current()->Progress();
  CGenerovaniInfoDlgObal level(progress, "Task initialisation", 0);
  const uint32_t start = progress.GetTickCount();
  if (!CDFTask::InitGenerovani(platformType))
    return false;
  if (!PrepareAllAttributes()) {
    // The job loop ends a failed start without DoneGenerovani.
    EndCardRecycling();
    return false;
  }
  (void)m_quantifiers.FindPrimaryIM();
  AddGenerationTime(progress.GetTicksSince(start));
  StepTotalProgress(progress);
  m_storeTimeMs = 0;
  return true;
}

void CDFTaskDF::AddGenerationTime(uint32_t milliseconds) {
  CDBTask* row = GetCore()->GetTaskRecord();
  const int64_t total = static_cast<int64_t>(row->GetGenerationTotalTime()) + milliseconds;
  row->SetGenerationTotalTime(static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
}

void CDFTaskDF::StepTotalProgress(GenerationProgress& progress) {
  if (CGenerovaniInfoDlg* dialog = progress.GetSharedDlg())
    dialog->StepTotal();
}

bool CDFTaskDF::Generovani() {
  ProcessContext* context = ProcessContext::Current();
  if (context == nullptr || context->Cards() == nullptr || !GetCore()->TakeGenerationLock())
    return false;
  WriteGenerovaniLogMark("Zacatek generovani DF-Dredger");
  GenerationProgress& progress = context->Progress();
  CGenerovaniInfoDlgObal level(progress, " Generation & verification of hypotheses", 0);
  const uint32_t start = progress.GetTickCount();
  CTraceScope scope("CDFTaskDF::Generovani - " + GetCore()->GetName(), IsMainThread());
  Run run(*this, *context);
  if (!run.CreateEvaluators())
    return false;
  run.ConditionLoop();
  if (run.IsStopped())
    GetCore()->GetTaskRecord()->SetGenerationInterrupted(true);
  AddGenerationTime(progress.GetTicksSince(start));
  StepTotalProgress(progress);
  WriteGenerovaniLogMark("Konec generovani DF-Dredger");
  return true;
}

void CDFTaskDF::DoneGenerovani() {
  CTraceScope scope("CDFTaskDF::DoneGenerovani - " + GetCore()->GetName(), IsMainThread());
  CDFTask::DoneGenerovani();
  WriteTimeLog("* ODBC Time: " + FormatDurationMs(static_cast<uint32_t>(m_storeTimeMs)));
}

void CDFTaskDF::ReleaseAttributeCards() {
  for (const CedentType type : kDFListTypes)
    for (const auto& cedent : GetCedentSettingsArray(static_cast<int32_t>(type)))
      for (const auto& literal : cedent->GetLiterals())
        if (CQZAttribute* attribute = literal->GetAttribute())
          attribute->ReleaseBitStrings();
}

bool CDFTaskDF::HasClusterAttributes() {
  return CountLiteralSettings(GetCedentSettingsArray(static_cast<int32_t>(CedentType::Succedent))) > 0 &&
         CountLiteralSettings(GetCedentSettingsArray(static_cast<int32_t>(CedentType::FirstSet))) > 0;
}

bool CDFTaskDF::SetsEqual(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                          const CKartaVlastnosti& condition, CardPools& pools) const {
  const int32_t type = GetConstructionType();
  if (type == kDFConstructionInverse)
    return false;
  std::unique_ptr<CKartaVlastnosti> first = CKartaVlastnosti::Create(pools, &firstSet);
  first->And(condition);
  std::unique_ptr<CKartaVlastnosti> second = CKartaVlastnosti::Create(pools, &secondSet);
  second->And(type == kDFConstructionJoined ? *first : condition);
  const bool equal = first->IsEqual(*second);
  CKartaVlastnosti::Release(pools, std::move(first));
  CKartaVlastnosti::Release(pools, std::move(second));
  return equal;
}

bool CDFTaskDF::SetsOverlap(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                            const CKartaVlastnosti& condition) const {
  const int32_t type = GetConstructionType();
  if (type == kDFConstructionInverse)
    return false;
  return type == kDFConstructionJoined || CountAnd(firstSet, secondSet, condition) > 0;
}

void CDFTaskDF::FillTables(CDFCetnost& pair, const CKartaVlastnosti& antecedent, const CKartaVlastnosti& succedent,
                           const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                           const CKartaVlastnosti& condition, CardPools& pools) const {
  FillDFTables(pair, antecedent, succedent, firstSet, secondSet, condition, GetConstructionType(), pools);
}

double CDFTaskDF::WeightOf(const CDFCetnost& pair) const {
  const CDFDFQuantifierSettings* primary = m_quantifiers.GetPrimaryIM();
  if (primary == nullptr)
    return 1.0;
  double weight = primary->GetCore()->ComputeValue(pair);
  const CDBDFQuantifierSettings* row = primary->GetCore()->GetQuantifierRecord();
  if (row->GetPrimaryIMNormalize())
    NormalizeToUnitRange(weight, row->GetPrimaryIMNormalizeMin(), row->GetPrimaryIMNormalizeMax());
  return weight;
}

bool CDFTaskDF::VerifyAndStore(const CDFCetnost& pair, const DFCandidate& candidate,
                               CDFKvantifikatorArray& evaluators) {
  const CQZFTCedent* condition = candidate.condition->GetGenerators().GetLast();
  if (!evaluators.EvaluateAll(pair, candidate.firstSet->GetGenerators().GetLast(),
                              candidate.secondSet->GetGenerators().GetLast(), condition) ||
      !evaluators.AcceptAllHypothesisParts())
    return false;
  const uint32_t start = GetTickCount();
  CQZTaskDF& task = GetDFCore();
  auto hypothesis = std::make_unique<CQZHypothesisDF>(&task, pair, task.GetHypotheses().GetSize() + 1);
  hypothesis->GetHypothesisRecord()->SetWeight(WeightOf(pair));
  const bool added = hypothesis->Add();
  CQZHypothesisDF* stored = hypothesis->IsRegistered() ? hypothesis.release() : nullptr;
  // A hypothesis that is not wholly in the tables is taken out again and
  // not counted.
  bool complete = added && stored != nullptr;
  complete =
      complete && stored->GetCedent(HypothesisPosition::Antecedent).CopyFromGenerated(CedentsOf(*candidate.antecedent));
  complete =
      complete && stored->GetCedent(HypothesisPosition::Succedent).CopyFromGenerated(CedentsOf(*candidate.succedent));
  if (complete && candidate.condition->GetGenerators().GetSize() > 0)
    complete = stored->GetCedent(HypothesisPosition::Condition).CopyFromGenerated(CedentsOf(*candidate.condition));
  complete =
      complete && stored->GetCedent(HypothesisPosition::FirstSet).CopyFromGenerated(CedentsOf(*candidate.firstSet));
  complete =
      complete && stored->GetCedent(HypothesisPosition::SecondSet).CopyFromGenerated(CedentsOf(*candidate.secondSet));
  complete = complete && stored->GetHypothesisRecord()->SetValid(true);
  if (!complete) {
    if (stored != nullptr) {
      (void)stored->Remove();
      delete stored;
    }
    return false;
  }
  m_storeTimeMs += GetTickCount() - start;
  return true;
}

} // namespace zelkor
