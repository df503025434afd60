#include "workers/sd4ft/CDFTaskDF.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/DateTime.h"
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
// counter live for one call of Generovani.
class CDFTaskDF::Run {
public:
  Run(CDFTaskDF& task, CardPools& pools) : m_task(task), m_pools(pools), m_counter(pools) {}

  bool CreateEvaluators() {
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
    CCedentGenerovaniBag condition = MakeBag(CedentType::Condition, m_minimalFrequency, nullptr);
    m_candidate.condition = &condition;
    while (!Stopping() && condition.Next(m_list1, m_list2, true, true, true, false, m_task.m_break)) {
      if (CheckBreak())
        break;
      if (!condition.GetLastCard()->IsEmpty())
        FirstSetLoop(*condition.GetLastCard());
    }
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
  bool CheckBreak() {
    if (IsUserBreak(m_task.m_break))
      m_stop = true;
    return m_stop;
  }

  void FirstSetLoop(const CKartaVlastnosti& conditionCard) {
    CCedentGenerovaniBag firstSet = MakeBag(CedentType::FirstSet, m_firstSetFrequency, &conditionCard);
    m_candidate.firstSet = &firstSet;
    while (!Stopping() && firstSet.Next(m_list1, m_list2, false, true, true, true, m_task.m_break)) {
      if (CheckBreak())
        break;
      if (!firstSet.GetLastCard()->IsEmpty())
        SecondSetLoop(conditionCard, *firstSet.GetLastCard());
    }
  }

  void SecondSetLoop(const CKartaVlastnosti& conditionCard, const CKartaVlastnosti& firstSetCard) {
    CCedentGenerovaniBag secondSet = MakeBag(CedentType::SecondSet, m_secondSetFrequency, &conditionCard);
    m_candidate.secondSet = &secondSet;
    while (!Stopping() && secondSet.Next(m_list1, m_list2, true, true, true, true, m_task.m_break)) {
      if (CheckBreak())
        break;
      const CKartaVlastnosti& secondSetCard = *secondSet.GetLastCard();
      if (secondSetCard.IsEmpty() || SkipsSets(firstSetCard, secondSetCard, conditionCard))
        continue;
      m_counter.BeginSets(conditionCard, firstSetCard, secondSetCard, m_task.GetConstructionType());
      AntecedentLoop(conditionCard);
    }
  }

  bool SkipsSets(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                 const CKartaVlastnosti& condition) const {
    if (!m_task.IsStrictDisjunction())
      return m_task.SetsEqual(firstSet, secondSet, condition, m_pools);
    return m_task.SetsOverlap(firstSet, secondSet, condition);
  }

  void AntecedentLoop(const CKartaVlastnosti& conditionCard) {
    // The antecedent and succedent avoid every attribute of the condition
    // and the sets.
    m_list3.assign(m_list1.begin(), m_list1.end());
    m_list3.insert(m_list3.end(), m_list2.begin(), m_list2.end());
    CCedentGenerovaniBag antecedent = MakeBag(CedentType::Antecedent, m_minimalFrequency, &conditionCard);
    m_candidate.antecedent = &antecedent;
    while (!Stopping() && antecedent.Next(m_list3, m_received, true, true, true, false, m_task.m_break)) {
      if (CheckBreak())
        break;
      if (antecedent.GetLastCard()->IsEmpty())
        continue;
      m_counter.BeginAntecedent(*antecedent.GetLastCard());
      SuccedentLoop(conditionCard);
    }
  }

  void SuccedentLoop(const CKartaVlastnosti& conditionCard) {
    CCedentGenerovaniBag succedent = MakeBag(CedentType::Succedent, m_minimalFrequency, &conditionCard);
    m_candidate.succedent = &succedent;
    CDBTask* row = m_task.GetCore()->GetTaskRecord();
    while (!Stopping() && succedent.Next(m_list3, m_received, false, true, true, false, m_task.m_break)) {
      if (CheckBreak())
        break;
      row->SetGenerationNrOfTests(row->GetGenerationNrOfTests() + 1);
      m_counter.Fill(*succedent.GetLastCard(), m_pair);
      if (m_task.VerifyAndStore(m_pair, m_candidate, m_evaluators))
        CountHypothesis(*row);
    }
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
  CDFKvantifikatorArray m_evaluators;
  DFTableCounter m_counter;
  CDFCetnost m_pair;
  DFCandidate m_candidate{};
  CQZFTCedentArray m_list1;
  CQZFTCedentArray m_list2;
  CQZFTCedentArray m_list3;
  CQZFTCedentArray m_received;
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
  if (!m_resultsDeleted) {
    if (!GetDFCore().DeleteResults())
      return false;
    m_resultsDeleted = true;
  }
  if (!CDFTask::InitGenerovani(platformType))
    return false;
  if (!PrepareAllAttributes()) {
    // The job loop ends a failed start without DoneGenerovani.
    EndCardRecycling();
    return false;
  }
  (void)m_quantifiers.FindPrimaryIM();
  m_storeTimeMs = 0;
  return true;
}

bool CDFTaskDF::Generovani() {
  ProcessContext* context = ProcessContext::Current();
  if (context == nullptr || context->Cards() == nullptr)
    return false;
  Run run(*this, *context->Cards());
  if (!run.CreateEvaluators())
    return false;
  run.ConditionLoop();
  if (run.IsStopped())
    GetCore()->GetTaskRecord()->SetGenerationInterrupted(true);
  return true;
}

void CDFTaskDF::DoneGenerovani() { CDFTask::DoneGenerovani(); }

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
