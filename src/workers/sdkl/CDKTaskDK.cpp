#include "workers/sdkl/CDKTaskDK.h"

#include <memory>
#include <string>
#include <utility>

#include "core/DateTime.h"
#include "core/ProcessContext.h"
#include "core/StringTable.h"
#include "db/CDBObjectList.h"
#include "hypotheses/CQZHypothesisDK.h"
#include "model/CKartaVlastnosti.h"
#include "model/CQZAttribute.h"
#include "model/CardCounting.h"
#include "model/CardPools.h"
#include "schema/description/CDBAttribute.h"
#include "schema/results/CDBHypothesis.h"
#include "tasks/CQZDKQuantifierSettings.h"
#include "tasks/CQZTaskDK.h"
#include "workers/common/CCedentGenerovaniBag.h"
#include "workers/common/GenerationBreak.h"
#include "workers/sdkl/CGenerovaniKvantifikator.h"
#include "workers/sdkl/DKTableCounter.h"
#include "workers/sdkl/SetPairBases.h"

namespace zelkor {

namespace {

constexpr int32_t kActionStateNone = 1;
constexpr int32_t kColumnAttributesType = 11;

// The set lists the generation reads beside the condition.
constexpr CedentType kDKSetListTypes[] = {CedentType::FirstSet, CedentType::SecondSet};

CQZFTCedentArray CedentsOf(const CCedentGenerovaniBag& bag) {
  CQZFTCedentArray cedents;
  const CCedentGenerovaniArray& generators = bag.GetGenerators();
  for (int32_t i = 0; i < generators.GetSize(); ++i)
    cedents.push_back(generators.GetAt(i));
  return cedents;
}

int32_t UpdateStampOf(const CQZAttribute& attribute) {
  const CDBAttribute* row = attribute.GetAttributeRecord();
  return row == nullptr ? 0 : row->GetUpdateVersion();
}

} // namespace

// One generation run: the evaluators, the generator lists, the table pair
// and its counter live for one call of Generovani.
class CDKTaskDK::Run {
public:
  Run(CDKTaskDK& task, CardPools& pools) : m_task(task), m_pools(pools), m_counter(pools) {}

  bool CreateEvaluators() {
    CSortDKDKQuantifierSettingsOrderArray& settings = m_task.GetQuantifiers();
    for (int32_t i = 0; i < settings.GetSize(); ++i) {
      std::unique_ptr<CDKKvantifikator> evaluator = CreateDKQuantifier(*settings.GetAt(i));
      if (evaluator == nullptr)
        return false;
      m_evaluators.Add(std::move(evaluator));
    }
    m_minimalFrequency = m_evaluators.GetMaxMinimalFrequency();
    return true;
  }

  void ConditionLoop() {
    CCedentGenerovaniBag condition = MakeBag(CedentType::Condition, nullptr);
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
  CCedentGenerovaniBag MakeBag(CedentType type, const CKartaVlastnosti* restriction) {
    const auto id = static_cast<int32_t>(type);
    CDKFTCedentBagSettings* bag = m_task.GetCedentBagSettings(id);
    return CCedentGenerovaniBag(bag == nullptr ? nullptr : bag->GetCore(),
                                &m_task.GetCore()->GetCedentSettingsArray(id), kActionStateNone, m_minimalFrequency,
                                restriction, m_pools);
  }

  bool Stopping() const { return m_stop || m_task.GetCore()->GetTaskRecord()->IsGenerationInterrupted(); }
  bool CheckBreak() {
    if (IsUserBreak(m_task.m_break))
      m_stop = true;
    return m_stop;
  }

  void FirstSetLoop(const CKartaVlastnosti& conditionCard) {
    CCedentGenerovaniBag firstSet = MakeBag(CedentType::FirstSet, &conditionCard);
    m_candidate.firstSet = &firstSet;
    while (!Stopping() && firstSet.Next(m_list1, m_list2, false, true, true, true, m_task.m_break)) {
      if (CheckBreak())
        break;
      if (!firstSet.GetLastCard()->IsEmpty())
        SecondSetLoop(conditionCard, *firstSet.GetLastCard());
    }
  }

  void SecondSetLoop(const CKartaVlastnosti& conditionCard, const CKartaVlastnosti& firstSetCard) {
    CCedentGenerovaniBag secondSet = MakeBag(CedentType::SecondSet, &conditionCard);
    m_candidate.secondSet = &secondSet;
    while (!Stopping() && secondSet.Next(m_list1, m_list2, true, true, true, true, m_task.m_break)) {
      if (CheckBreak())
        break;
      const CKartaVlastnosti& secondSetCard = *secondSet.GetLastCard();
      if (secondSetCard.IsEmpty() || SkipsSets(firstSetCard, secondSetCard, conditionCard))
        continue;
      m_counter.BeginSets(conditionCard, firstSetCard, secondSetCard, m_task.GetConstructionType());
      RowAttributeLoop();
    }
  }

  bool SkipsSets(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                 const CKartaVlastnosti& condition) const {
    if (!m_task.IsStrictDisjunction())
      return m_task.SetsEqual(firstSet, secondSet, condition, m_pools);
    return m_task.SetsOverlap(firstSet, secondSet, condition);
  }

  void RowAttributeLoop() {
    for (const auto& cedent : m_task.m_rows)
      for (const auto& row : cedent->GetLiterals()) {
        if (m_stop)
          return;
        const CQZAttribute* attribute = row->GetAttribute();
        if (attribute == nullptr)
          continue;
        m_candidate.row = row.get();
        m_counter.BeginRowAttribute(*attribute);
        ColumnAttributeLoop(*attribute);
      }
  }

  void ColumnAttributeLoop(const CQZAttribute& rowAttribute) {
    CDBTask* task = m_task.GetCore()->GetTaskRecord();
    for (const auto& cedent : m_task.m_columns)
      for (const auto& column : cedent->GetLiterals()) {
        if (m_stop)
          return;
        const CQZAttribute* attribute = column->GetAttribute();
        if (attribute == nullptr || attribute == &rowAttribute)
          continue;
        if (CheckBreak())
          return;
        task->SetGenerationNrOfTests(task->GetGenerationNrOfTests() + 1);
        m_candidate.column = column.get();
        m_counter.Fill(*attribute, m_pair);
        if (m_task.VerifyAndStore(m_pair, m_candidate, m_evaluators))
          CountHypothesis(*task);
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

  CDKTaskDK& m_task;
  CardPools& m_pools;
  CDKKvantifikatorArray m_evaluators;
  DKTableCounter m_counter;
  CDKCetnost m_pair;
  DKCandidate m_candidate{};
  CQZFTCedentArray m_list1;
  CQZFTCedentArray m_list2;
  int32_t m_minimalFrequency = 0;
  int32_t m_found = 0;
  bool m_stop = false;
};

CDKTaskDK::CDKTaskDK(CQZTaskDK* core) : CDKTask(core) {}

CDKTaskDK::~CDKTaskDK() = default;

CQZTaskDK& CDKTaskDK::GetDKCore() const { return *static_cast<CQZTaskDK*>(GetCore()); }

CSortDKKLCedentSettingsOrderArray& CDKTaskDK::GetKLCedentArray(int32_t cedentType) {
  return cedentType == kColumnAttributesType ? m_columns : m_rows;
}

std::vector<DKRangeAttribute> CDKTaskDK::GetRangeAttributes(bool columns) const {
  std::vector<DKRangeAttribute> attributes;
  for (const auto& cedent : columns ? m_columns : m_rows)
    for (const auto& literal : cedent->GetLiterals())
      if (const CQZAttribute* attribute = literal->GetAttribute())
        attributes.push_back({attribute->GetName(), attribute->GetCategoryCount()});
  return attributes;
}

bool CDKTaskDK::LoadSettings() {
  if (!CDKTask::LoadSettings())
    return false;
  CQZTaskDK& core = GetDKCore();
  return CDKKLCedentSettings::CreateAll(this, core.GetRowCedents(), m_rows) &&
         CDKKLCedentSettings::CreateAll(this, core.GetColumnCedents(), m_columns) &&
         m_quantifiers.CreateAll(this, core.GetQuantifiers());
}

int32_t CDKTaskDK::GetConstructionType() const {
  const CDBTaskDK* row = GetDKCore().GetProcedureRecord();
  const CDBObjectList* type = row == nullptr ? nullptr : row->GetSdConstructionType();
  return type == nullptr ? kSDConstructionSimple : type->GetID();
}

bool CDKTaskDK::IsStrictDisjunction() const {
  const CDBTaskDK* row = GetDKCore().GetProcedureRecord();
  return row != nullptr && row->GetStrictDisjunction();
}

bool CDKTaskDK::CheckGenerovani(CQZValidator& validator) {
  const bool silent = validator.IsSilent();
  CQZTask& core = *GetCore();
  auto refuse = [&](const std::string& text) {
    core.AddGenerationMessage(text, validator);
    return silent;
  };
  if (!CDKTask::CheckGenerovani(validator) && !silent)
    return false;
  if (CountLiteralSettings(GetCedentSettingsArray(static_cast<int32_t>(CedentType::FirstSet))) +
              CountLiteralSettings(GetCedentSettingsArray(static_cast<int32_t>(CedentType::SecondSet))) ==
          0 &&
      !refuse(std::string(LoadResourceString(31748))))
    return false;
  const int32_t taskID = core.GetTaskRecord()->GetID();
  for (const CSortDKKLCedentSettingsOrderArray* list : {&m_rows, &m_columns})
    for (const auto& cedent : *list)
      for (const auto& literal : cedent->GetLiterals()) {
        CQZAttribute* attribute = literal->GetAttribute();
        if (attribute == nullptr)
          continue;
        if (!attribute->CheckBeforeBuild(validator, taskID)) {
          if (!silent)
            return false;
        } else if (silent && attribute->GetCategoryCount() < 3) {
          validator.AddWarning("Attribute '" + attribute->GetName() + "' has only " +
                               std::to_string(attribute->GetCategoryCount()) +
                               " categories and therefore is not suitable for SDKL-Dredger task");
        }
      }
  if ((TotalChildCount(m_rows) == 0 || TotalChildCount(m_columns) == 0) &&
      !refuse(std::string(LoadResourceString(31747))))
    return false;
  CDKFTCedentBagSettings* firstSet = GetCedentBagSettings(static_cast<int32_t>(CedentType::FirstSet));
  if ((firstSet == nullptr || firstSet->GetCore()->GetMinLengthEffective() <= 0) &&
      !refuse(std::string(LoadResourceString(31749))))
    return false;
  CDKFTCedentBagSettings* secondSet = GetCedentBagSettings(static_cast<int32_t>(CedentType::SecondSet));
  if (GetConstructionType() == kSDConstructionInverse && secondSet != nullptr &&
      secondSet->GetCore()->GetMaxLengthEffective() > 0 &&
      !refuse("The second set must be empty in the sets construction mode of 'Set1 versus not Set1'."))
    return false;
  if (!m_quantifiers.CheckGenerovani(validator, core) && !silent)
    return false;
  if (!GetDKCore().GetHypotheses().CanDeleteAll(nullptr) && !refuse(std::string(LoadResourceString(30233))))
    return false;
  if (GetConstructionType() == kSDConstructionJoined && IsStrictDisjunction() && !m_noted) {
    m_note = "Sets construction 'Set1 versus Set1 and Set2' with sets that must differ in all rows compares no "
             "sets: no hypothesis can be stored.";
    m_noted = true;
  }
  return true;
}

std::string CDKTaskDK::TakeJobNote() { return std::exchange(m_note, std::string()); }

template <class Step>
bool CDKTaskDK::ForEachOwnAttribute(Step step) {
  for (const CedentType type : kDKSetListTypes)
    for (const auto& cedent : GetCedentSettingsArray(static_cast<int32_t>(type)))
      for (const auto& literal : cedent->GetLiterals())
        if (CQZAttribute* attribute = literal->GetAttribute(); attribute != nullptr && !step(*attribute))
          return false;
  for (const CSortDKKLCedentSettingsOrderArray* list : {&m_rows, &m_columns})
    for (const auto& cedent : *list)
      for (const auto& literal : cedent->GetLiterals())
        if (CQZAttribute* attribute = literal->GetAttribute(); attribute != nullptr && !step(*attribute))
          return false;
  return true;
}

bool CDKTaskDK::InitGenerovani(int32_t platformType) {
  if (!m_resultsDeleted) {
    if (!GetDKCore().DeleteResults())
      return false;
    m_resultsDeleted = true;
  }
  if (!CDKTask::InitGenerovani(platformType))
    return false;
  const int32_t taskID = GetCore()->GetTaskRecord()->GetID();
  if (!ForEachOwnAttribute([taskID](CQZAttribute& attribute) { return attribute.BuildCategoryCards(taskID); })) {
    // The job loop ends a failed start without DoneGenerovani.
    EndCardRecycling();
    return false;
  }
  (void)m_quantifiers.FindPrimaryIM();
  m_storeTimeMs = 0;
  return true;
}

bool CDKTaskDK::Generovani() {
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

void CDKTaskDK::DoneGenerovani() {
  DoneCedentLiterals(m_rows);
  DoneCedentLiterals(m_columns);
  CDKTask::DoneGenerovani();
}

void CDKTaskDK::ReleaseAttributeCards() {
  (void)ForEachOwnAttribute([](CQZAttribute& attribute) {
    attribute.ReleaseBitStrings();
    return true;
  });
  CDKTask::ReleaseAttributeCards();
}

bool CDKTaskDK::HasClusterAttributes() {
  return TotalChildCount(m_rows) > 0 && TotalChildCount(m_columns) > 0 &&
         CountLiteralSettings(GetCedentSettingsArray(static_cast<int32_t>(CedentType::FirstSet))) > 0;
}

bool CDKTaskDK::SetsEqual(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                          const CKartaVlastnosti& condition, CardPools& pools) const {
  std::unique_ptr<CKartaVlastnosti> first = CKartaVlastnosti::Create(pools, &firstSet);
  first->And(condition);
  std::unique_ptr<CKartaVlastnosti> second = CKartaVlastnosti::Create(pools, &secondSet);
  second->And(condition);
  if (GetConstructionType() == kSDConstructionJoined)
    second->And(*first);
  const bool equal = first->IsEqual(*second);
  CKartaVlastnosti::Release(pools, std::move(first));
  CKartaVlastnosti::Release(pools, std::move(second));
  return equal;
}

bool CDKTaskDK::SetsOverlap(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                            const CKartaVlastnosti& condition) const {
  const int32_t type = GetConstructionType();
  // The complement's second table never shares a row with the first.
  if (type == kSDConstructionInverse)
    return false;
  return type == kSDConstructionJoined || CountAnd(firstSet, secondSet, condition) > 0;
}

void CDKTaskDK::FillTables(CDKCetnost& pair, const CQZAttribute& rowAttribute, const CQZAttribute& columnAttribute,
                           const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                           const CKartaVlastnosti& condition, CardPools& pools) const {
  FillDKTables(pair, rowAttribute, columnAttribute, firstSet, secondSet, condition, GetConstructionType(), pools);
}

double CDKTaskDK::WeightOf(const CDKCetnost& pair) const {
  const CDKDKQuantifierSettings* primary = m_quantifiers.GetPrimaryIM();
  if (primary == nullptr)
    return 1.0;
  double weight = primary->GetCore()->ComputeValue(pair);
  const CDBDKQuantifierSettings* row = primary->GetCore()->GetQuantifierRecord();
  if (row->GetPrimaryIMNormalize())
    NormalizeToUnitRange(weight, row->GetPrimaryIMNormalizeMin(), row->GetPrimaryIMNormalizeMax());
  return weight;
}

bool CDKTaskDK::VerifyAndStore(const CDKCetnost& pair, const DKCandidate& candidate,
                               CDKKvantifikatorArray& evaluators) {
  const CQZFTCedent* condition = candidate.condition->GetGenerators().GetLast();
  if (!evaluators.EvaluateAll(pair, candidate.firstSet->GetGenerators().GetLast(),
                              candidate.secondSet->GetGenerators().GetLast(), condition) ||
      !evaluators.AcceptAllHypothesisParts())
    return false;
  const uint32_t start = GetTickCount();
  CQZTaskDK& task = GetDKCore();
  const CQZAttribute& rowAttribute = *candidate.row->GetAttribute();
  const CQZAttribute& columnAttribute = *candidate.column->GetAttribute();
  auto hypothesis = std::make_unique<CQZHypothesisDK>(&task, candidate.row->GetCore(), candidate.column->GetCore(),
                                                      UpdateStampOf(rowAttribute), UpdateStampOf(columnAttribute),
                                                      pair, task.GetHypotheses().GetSize() + 1);
  hypothesis->GetHypothesisRecord()->SetWeight(WeightOf(pair));
  const bool added = hypothesis->Add();
  CQZHypothesisDK* stored = hypothesis->IsRegistered() ? hypothesis.release() : nullptr;
  // A hypothesis that is not wholly in the tables is taken out again and
  // not counted.
  bool complete = added && stored != nullptr;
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
