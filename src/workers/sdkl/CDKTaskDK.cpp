/*
 * Walks the candidates from the outside in: the inherited loops hand each comparable pair of sets
 * to CompareSets, which prepares the table counter, runs through the row attributes and, for each,
 * the column attributes, and passes the filled pair to VerifyAndStore. The wrapper around these
 * loops loads the settings, checks them, builds the category cards in InitGenerovani, generates,
 * and tidies up in DoneGenerovani. Cards have to exist before the loops start, since a category
 * without one counts as zero rows. Run holds what a single generation needs, while the row, column
 * and quantifier lists stay with the task and serve checks, set-up and loops alike.
 */
#include "workers/sdkl/CDKTaskDK.h"

#include <memory>
#include <string>
#include <utility>

#include "core/process/ProcessContext.h"
#include "core/texts/StringTable.h"
#include "core/values/DateTime.h"
#include "db/CDBObjectList.h"
#include "hypotheses/CQZHypothesisDK.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CardCounting.h"
#include "model/cards/CardPools.h"
#include "model/description/CQZAttribute.h"
#include "schema/description/CDBAttribute.h"
#include "schema/results/CDBHypothesis.h"
#include "tasks/CQZDKQuantifierSettings.h"
#include "tasks/CQZTaskDK.h"
#include "workers/common/CCedentGenerovaniBag.h"
#include "workers/common/GenerationBreak.h"
#include "workers/sdkl/DKTableCounter.h"
#include "workers/setdiff/CGenerovaniKvantifikator.h"
#include "workers/setdiff/SetDifferenceRun.h"
#include "workers/setdiff/SetPairBases.h"

namespace zelkor {

namespace {

constexpr int32_t kColumnAttributesType = 11;

// The set lists the generation reads beside the condition.
constexpr CedentType kDKSetListTypes[] = {CedentType::FirstSet, CedentType::SecondSet};

// An attribute without a record gets stamp 0, so a hypothesis can still be built for it.
int32_t UpdateStampOf(const CQZAttribute& attribute) {
  const CDBAttribute* row = attribute.GetAttributeRecord();
  return row == nullptr ? 0 : row->GetUpdateVersion();
}

} // namespace

// One generation run: the evaluators, the generator lists, the table pair
// and its counter live for one call of Generovani.
class CDKTaskDK::Run : public SetDifferenceLoops<CDKTaskDK> {
public:
  // The base class is initialised before the members, so m_pools is already bound when the counter
  // takes it.
  Run(CDKTaskDK& task, ProcessContext& context)
      : SetDifferenceLoops(task, context, {"", "  ", "    "}), m_counter(m_pools) {}

  bool CreateEvaluators() { return m_evaluators.CreateAll(m_task.GetQuantifiers(), &CreateDKQuantifier); }

private:
  // No SDKL quantifier bounds a cedent's frequency.
  int32_t MinimalFrequency(CedentType) const override { return m_evaluators.GetMaxMinimalFrequency(); }

  void CompareSets(const CKartaVlastnosti& condition, const CKartaVlastnosti& firstSet,
                   const CKartaVlastnosti& secondSet) override {
    // The candidate borrows the bags the outer loops are advancing and owns none of them, so it is
    // good only while those loops stand on this combination.
    m_candidate.condition = m_condition;
    m_candidate.firstSet = m_firstSet;
    m_candidate.secondSet = m_secondSet;
    // The base cards come first: BeginRowAttribute cuts its cards from them and would otherwise
    // work on the previous pair of sets.
    m_counter.BeginSets(condition, firstSet, secondSet, m_task.GetConstructionType());
    RowAttributeLoop();
    ShowLevel(m_prefixes.secondSet, *m_secondSet);
  }

  void RowAttributeLoop() {
    for (const auto& cedent : m_task.m_rows)
      for (const auto& row : cedent->GetLiterals()) {
        // The return leaves both loops, so a stop raised in the column loop ends the row loop at
        // its next literal.
        if (m_stop || !KeepLock())
          return;
        if (const CQZAttribute* attribute = row->GetAttribute()) {
          if (IsTraceOn())
            TraceLine("\t\tAntecedent: " + attribute->GetName());
          m_candidate.row = row.get();
          // This cost is paid once per row attribute; the column loop then reuses the cards for
          // all its tables.
          m_counter.BeginRowAttribute(*attribute);
          ColumnAttributeLoop(*attribute);
        }
      }
  }

  // Every column attribute but the row attribute itself.
  void ColumnAttributeLoop(const CQZAttribute& rowAttribute) {
    for (const auto& cedent : m_task.m_columns)
      for (const auto& column : cedent->GetLiterals()) {
        if (m_stop || !KeepLock())
          return;
        const CQZAttribute* attribute = column->GetAttribute();
        // The test compares objects, not names, and keeps both orders of a pair. Rows A, B with
        // columns A, B, C give A-B, A-C, B-A and B-C: four candidates out of six combinations.
        if (attribute == nullptr || attribute == &rowAttribute)
          continue;
        if (IsTraceOn())
          TraceLine("\t\t\tSuccedent: " + attribute->GetName());
        // Checked before the count, so a candidate cut off here is not entered as a test.
        if (BreakOrTimeOut())
          return;
        // Counted ahead of the verdict, so refused candidates are in the number of tests too.
        CountTest();
        m_candidate.column = column.get();
        // One pair object serves all candidates, so its contents hold only until the next column
        // is filled.
        m_counter.Fill(*attribute, m_pair);
        if (m_task.VerifyAndStore(m_pair, m_candidate, m_evaluators))
          CountHypothesis();
        ShowLevel(m_prefixes.secondSet, *m_secondSet);
      }
  }

  CDKKvantifikatorArray m_evaluators;
  DKTableCounter m_counter;
  CDKCetnost m_pair;
  // Value-initialised, so its pointers are null until CompareSets and the two attribute loops set
  // them.
  DKCandidate m_candidate{};
};

CDKTaskDK::CDKTaskDK(CQZTaskDK* core) : CDKTask(core) {}

CDKTaskDK::~CDKTaskDK() = default;

// The constructor accepts only a CQZTaskDK core, which is what the unchecked cast relies on.
CQZTaskDK& CDKTaskDK::GetDKCore() const { return *static_cast<CQZTaskDK*>(GetCore()); }

CSortDKKLCedentSettingsOrderArray& CDKTaskDK::GetKLCedentArray(int32_t cedentType) {
  return cedentType == kColumnAttributesType ? m_columns : m_rows;
}

std::vector<DKRangeAttribute> CDKTaskDK::GetRangeAttributes(bool columns) const {
  std::vector<DKRangeAttribute> attributes;
  // Literals without an attribute are left out, so the result can be shorter than the list and its
  // positions need not match the literals'.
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
  // The first failure ends the chain and leaves the later lists unbuilt.
  return CDKKLCedentSettings::CreateAll(this, core.GetRowCedents(), m_rows) &&
         CDKKLCedentSettings::CreateAll(this, core.GetColumnCedents(), m_columns) &&
         m_quantifiers.CreateAll(this, core.GetQuantifiers());
}

bool CDKTaskDK::Add() { return AddWrappingSettings(); }

int32_t CDKTaskDK::GetConstructionType() const { return ConstructionTypeOf(GetDKCore().GetProcedureRecord()); }

bool CDKTaskDK::IsStrictDisjunction() const { return StrictDisjunctionOf(GetDKCore().GetProcedureRecord()); }

// With a silent validator a failed check does not end the method: the conditions test `silent` and
// RefuseSetCheck answers true, so the later checks still report. Otherwise the first failure
// returns false.
bool CDKTaskDK::CheckGenerovani(CQZValidator& validator) {
  const CTraceScope scope = TaskTraceScope("CDKTaskDK", "CheckGenerovani", *this);
  const bool silent = validator.IsSilent();
  CQZTask& core = *GetCore();
  if (!CDKTask::CheckGenerovani(validator) && !silent)
    return false;
  if (!CheckSetsHoldLiterals(*this, validator, 31748))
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
          // Reached only in a silent check, for an attribute that passed CheckBeforeBuild: 2
          // categories give the warning, 3 do not. The warning does not change the answer.
          validator.AddWarning("Attribute '" + attribute->GetName() + "' has only " +
                               std::to_string(attribute->GetCategoryCount()) +
                               " categories and therefore is not suitable for SDKL-Dredger task");
        }
      }
  if ((TotalChildCount(m_rows) == 0 || TotalChildCount(m_columns) == 0) && !RefuseSetCheck(core, validator, 31747))
    return false;
  // A minimal length above 0 is asked of the first set alone; the second may be empty, as the
  // complement construction requires.
  if (!CheckBagMinLength(*this, CedentType::FirstSet, validator, 31749) ||
      !CheckComplementSecondSet(*this, validator) || !CheckQuantifiersAndResults(*this, m_quantifiers, validator))
    return false;
  // The joined construction takes the second set within the first, so the strict rule leaves no
  // pair to compare. The check still passes, and the finding goes into the note instead.
  if (GetConstructionType() == kSDConstructionJoined && IsStrictDisjunction() && !m_noted) {
    m_note = "Sets construction 'Set1 versus Set1 and Set2' with sets that must differ in all rows compares no "
             "sets: no hypothesis can be stored.";
    m_noted = true;
  }
  return true;
}

// The note is handed out once: the exchange leaves an empty string, and m_noted keeps a later
// check from setting it again.
std::string CDKTaskDK::TakeJobNote() { return std::exchange(m_note, std::string()); }

// The first false from `step` ends the walk and becomes the answer. An attribute used in several
// places is visited each time, so `step` must bear repeated calls on the same object.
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
  const CTraceScope scope = TaskTraceScope("CDKTaskDK", "InitGenerovani", *this);
  // The flag is set only after a successful deletion, so a failed one is tried again at the next
  // start, while later sub-tasks skip it.
  if (!m_resultsDeleted) {
    if (!GetDKCore().DeleteResults())
      return false;
    m_resultsDeleted = true;
  }
  const bool started = RunTimedInitialisation(*GetCore(), [this, platformType] {
    if (!CDKTask::InitGenerovani(platformType))
      return false;
    const int32_t taskID = GetCore()->GetTaskRecord()->GetID();
    // Runs after the template's own start has succeeded. The first attribute whose cards cannot be
    // built stops the walk and leaves the rest unbuilt.
    if (!ForEachOwnAttribute([taskID](CQZAttribute& attribute) { return attribute.BuildCategoryCards(taskID); })) {
      // The job loop ends a failed start without DoneGenerovani.
      EndCardRecycling();
      return false;
    }
    (void)m_quantifiers.FindPrimaryIM();
    return true;
  });
  // Reset at each start, so the time DoneGenerovani writes does not include earlier runs.
  m_storeTimeMs = 0;
  return started;
}

bool CDKTaskDK::Generovani() { return RunSetDifferenceGeneration<Run>(*this, "CDKTaskDK", "DK-Dredger"); }

void CDKTaskDK::DoneGenerovani() {
  const CTraceScope scope = TaskTraceScope("CDKTaskDK", "DoneGenerovani", *this);
  DoneCedentLiterals(m_rows);
  DoneCedentLiterals(m_columns);
  // The template ends the condition's partial cedents; the sets' too.
  for (const CedentType type : kDKSetListTypes)
    for (const auto& cedent : GetCedentSettingsArray(static_cast<int32_t>(type)))
      cedent->SetEnabled(false);
  CDKTask::DoneGenerovani();
  TraceStoreTime(m_storeTimeMs);
}

// A failed reset is ignored, so the cards are released in either case.
void CDKTaskDK::ReleaseAttributeCards() {
  (void)ResetResults();
  (void)ForEachOwnAttribute([](CQZAttribute& attribute) {
    attribute.ReleaseBitStrings();
    return true;
  });
  CDKTask::ReleaseAttributeCards();
}

// Literals in the second set alone are not enough: the first set needs at least one, beside
// non-empty row and column lists.
bool CDKTaskDK::HasClusterAttributes() {
  return TotalChildCount(m_rows) > 0 && TotalChildCount(m_columns) > 0 &&
         CountLiteralSettings(GetCedentSettingsArray(static_cast<int32_t>(CedentType::FirstSet))) > 0;
}

bool CDKTaskDK::SetsEqual(const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                          const CKartaVlastnosti& condition, CardPools& pools) const {
  return SetsSelectSameRows(firstSet, secondSet, condition, GetConstructionType(), pools);
}

// Counts one candidate from its cards alone, without the counter of Run and its required order of
// calls.
void CDKTaskDK::FillTables(CDKCetnost& pair, const CQZAttribute& rowAttribute, const CQZAttribute& columnAttribute,
                           const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                           const CKartaVlastnosti& condition, CardPools& pools) const {
  FillDKTables(pair, rowAttribute, columnAttribute, firstSet, secondSet, condition, GetConstructionType(), pools);
}

// The hypothesis is made inside the lambda, so its construction is left to
// VerifyAndStoreCandidate, which supplies the number. Row and column must both have attributes
// because they are dereferenced; the loops see to that by skipping literals without one.
bool CDKTaskDK::VerifyAndStore(const CDKCetnost& pair, const DKCandidate& candidate,
                               CDKKvantifikatorArray& evaluators) {
  return VerifyAndStoreCandidate(evaluators, pair, candidate,
                                 [&](int32_t number) {
                                   return std::make_unique<CQZHypothesisDK>(
                                       &GetDKCore(), candidate.row->GetCore(), candidate.column->GetCore(),
                                       UpdateStampOf(*candidate.row->GetAttribute()),
                                       UpdateStampOf(*candidate.column->GetAttribute()), pair, number);
                                 },
                                 {{HypothesisPosition::Condition, candidate.condition},
                                  {HypothesisPosition::FirstSet, candidate.firstSet},
                                  {HypothesisPosition::SecondSet, candidate.secondSet}});
}

} // namespace zelkor
