/*
 * Runs a clustering task from the check of its settings to the stored results. InitGenerovani
 * clears old results and builds the category cards, Generovani does the search, and DoneGenerovani
 * releases the literals and logs the storing time. The search itself is in Run, whose loops nest
 * as condition, attribute set and cluster count; each finished clustering goes to StoreClusterSet,
 * which applies the thresholds. Run's m_stop ties the loops together: a break, the time limit, a
 * failure or the hypothesis limit sets it, and Generovani turns it into the task's interrupted
 * flag.
 */
#include "workers/mc/CMCTaskMC.h"

#include <cmath>
#include <memory>
#include <set>
#include <unordered_map>

#include "core/files/AppLog.h"
#include "core/values/CRandMother.h"
#include "core/files/CTraceScope.h"
#include "core/values/DateTime.h"
#include "core/values/Numbers.h"
#include "core/process/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "db/CDBObjectList.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/GlobalMetabase.h"
#include "counting/CMCCetnost.h"
#include "hypotheses/CQZHypothesisMC.h"
#include "model/ObjectOwnership.h"
#include "model/cards/CKartaVlastnosti.h"
#include "schema/description/CDBDataTable.h"
#include "schema/tasks/CDBTaskMC.h"
#include "tasks/CQZTaskMC.h"
#include "tasks/GenerationLog.h"
#include "workers/common/CCedentGenerovaniBag.h"
#include "workers/common/GenerationBreak.h"
#include "workers/mc/CMCAlgorithmShell.h"
#include "workers/mc/CMCBisectionKMeans.h"
#include "workers/mc/CMCBottomUpHAC.h"
#include "workers/mc/CMCCedentBagGenerovani.h"
#include "workers/mc/CMCKMeansPokusArray.h"
#include "workers/mc/MCVectorOps.h"

namespace zelkor {
namespace {

// The stored clusters of one set by the algorithm's clusters they store.
using StoredMCClusters = std::unordered_map<const CMCClusterGenerovani*, CQZMCCluster*>;

// Null stands for no class category: without a class attribute, for the -1 that
// AssignClassCategories leaves when there are no categories, and for an index past the end.
CQZCategory* ClassCategoryOf(const CQZAttribute* classAttribute, int32_t index) {
  if (classAttribute == nullptr || index < 0 || index >= classAttribute->GetCategoryCount())
    return nullptr;
  return classAttribute->Categories().GetCategory(index);
}

// One stored cluster with its vectors; false when a row was not added (the
// objects made stay with the set for its removal).
bool StoreMCCluster(CQZHypothesisMC& set, const CMCClusterGenerovani& source, const CQZAttribute* classAttribute,
                    bool memberTrees, const std::vector<CQZMCLiteralSettings*>& attributeSet,
                    StoredMCClusters& stored) {
  // The parent is looked up among the clusters stored so far, so the list has to bring parents
  // before their children; a cluster whose parent is not found is stored without one.
  const auto parent = stored.find(source.GetParent());
  auto cluster = std::make_unique<CQZMCCluster>(
      NewMCClusterID(), &set, parent == stored.end() ? nullptr : parent->second, source.GetIndex(),
      source.GetSize(), ClassCategoryOf(classAttribute, source.GetClassCategory()), source.GetClassFrequency(),
      source.GetIntraDistanceAvg(), source.GetIntraDistanceMin(), source.GetIntraDistanceMax());
  if (memberTrees) {
    cluster->SetMemberRows(source.GetMemberRows());
    std::string text;
    source.BuildRowIndexText(text);
    cluster->GetClusterRecord()->SetRowIndexStr(std::move(text));
  }
  CQZMCCluster* added = AddAndHandOver(std::move(cluster));
  if (added == nullptr)
    return false;
  // Registered before the vectors are made, so children still find their parent when one of its
  // vectors is refused.
  stored[&source] = added;
  bool allAdded = true;
  for (size_t i = 0; i < attributeSet.size(); ++i) {
    auto vector = std::make_unique<CQZMCVector>(added, attributeSet[i]);
    const CDoubleArray& centre = source.GetCentre();
    // Coordinate i of the centre belongs to attribute i of the set; a centre with fewer
    // coordinates gives 0 for the rest.
    vector->SetValue(static_cast<int32_t>(i) < centre.GetSize() ? centre.GetAt(static_cast<int32_t>(i)) : 0);
    if (AddAndHandOver(std::move(vector)) == nullptr)
      allAdded = false;
  }
  return allAdded;
}

// Hierarchical clustering keeps two tables of every pair of rows.
constexpr int32_t kMCHierarchicalRowLimit = 5000;
// Attributes correlated at least this strongly are worth a notice.
constexpr double kMCStrongCorrelation = 0.9;

std::string MCCedentTypeName(const CQZMCCedentSettings& cedent) {
  const CDBCedentType* type = cedent.GetCedentRecord()->GetCedentType();
  return type == nullptr ? std::string() : type->GetName();
}

std::string MCAttributeName(const CQZAttribute* attribute) {
  return attribute == nullptr ? std::string() : attribute->GetName();
}

// The condition's generator takes no action literals.
constexpr int32_t kMCActionStateNone = 1;

// The attribute-set enumeration's view of one MC cedent wrapper.
class MCWrappedCedentView final : public MCCedentView {
public:
  explicit MCWrappedCedentView(const CMCMCCedentSettings& cedent) : m_cedent(cedent) {}
  int32_t GetMinLen() const override { return m_cedent.GetCore()->GetCedentRecord()->GetMinLen(); }
  int32_t GetMaxLen() const override { return m_cedent.GetCore()->GetMaxLengthEffective(); }
  int32_t GetLiteralCount() const override { return m_cedent.GetLiterals().GetSize(); }
  const MCLiteralView& GetLiteral(int32_t position) const override {
    return *m_cedent.GetLiterals().GetAt(position)->GetCore();
  }
  int32_t GetCedentTypeID() const override { return m_cedent.GetCore()->GetCedentTypeID(); }

private:
  // Not owned: the task's wrapper has to outlive the view, as it does for the views Run builds
  // from m_mcCedents.
  const CMCMCCedentSettings& m_cedent;
};

// The generation lock of the task still held (and refreshed); always in a
// worker, which has no database.
bool MCTaskLockHeld(int32_t taskID) {
  CDBMetabase* metabase = GetGlobalMetabase();
  if (metabase == nullptr)
    return true;
  CSortDBParamsMBArray& params = metabase->GetParams();
  // The lock is refreshed only when the check finds it still held, and the result is true only if
  // both succeed.
  return params.CheckTaskGenLock(taskID) && params.RefreshTaskGenLock(taskID);
}

void MCLogLine(const std::string& line) { WriteGenerovaniLogRaw(line); }

// "d.m.yyyy hh:mm:ss - text".
void MCLogStamped(std::string_view text) {
  const SDateTime now = AppLog::Process().Clock().now();
  WriteGenerovaniLogRaw(FormatDateDMY(now.Date()) + ' ' + now.Time().Format() + " - " + std::string(text));
}

} // namespace

std::string MCCedentLengthsText(const std::string& cedentTypeName, const std::string& cedentName) {
  return "Maximal length of " + cedentTypeName + " '" + cedentName + "' must be greater or equal to minimal length!";
}

// One run of the generation: the condition loop, the attribute sets of
// each condition and the clusterings of each set.
class CMCTaskMC::Run {
public:
  // The context is built from m_random and a callback that reads the task's break state, so
  // m_random has to be declared before m_context. The cedent views are made once here and reused
  // for every condition.
  Run(CMCTaskMC& task, CardPools& pools)
      : m_task(task), m_core(*task.m_core), m_row(*task.m_core->GetProcedureRecord()), m_pools(pools),
        m_context{m_random, [this] { return IsUserBreak(m_task.m_break); }, MCGenerationLog()} {
    for (const auto& cedent : task.m_mcCedents)
      m_views.push_back(std::make_unique<MCWrappedCedentView>(*cedent));
  }

  void ConditionLoop() {
    m_rows = TaskRowCount(&m_core);
    m_start = m_task.m_ticks();
    // The smallest cluster count serves as the least number of rows a condition must have, since
    // fewer rows could not be clustered even at that count.
    const int32_t base = m_row.GetTargetClusterMin();
    CMCFTCedentBagSettings* bag = m_task.GetCedentBagSettings(static_cast<int32_t>(CedentType::Condition));
    CCedentGenerovaniBag condition(bag == nullptr ? nullptr : bag->GetCore(),
                                   &m_core.GetCedentSettingsArray(static_cast<int32_t>(CedentType::Condition)),
                                   kMCActionStateNone, base, nullptr, m_pools);
    CQZFTCedentArray avoided;
    CQZFTCedentArray entered;
    while (!Stopping() && condition.Next(avoided, entered, true, true, true, false, m_task.m_break)) {
      if (BreakOrTimeUp())
        break;
      const std::string text = condition.GetText();
      MCLogLine("\tPodminka: " + text);
      const CKartaVlastnosti& card = *condition.GetLastCard();
      const int32_t nCond = card.Count();
      // With a minimum of 3, a condition of 2 rows is skipped here. One of 3 rows passes, but
      // ForEachClusterCount then skips the count 3 and above, because it wants more rows than
      // clusters. Zero rows are tested separately, so they are skipped even for a minimum of 0.
      if (nCond == 0 || nCond < base) {
        MCLogLine((nCond == 0 ? "\t\tZadny zaznam nesplnil podminku: " : "\t\tSamotna podminka nesplnuje BASE: ") +
                  text);
        WriteGenerovaniLogEmptyLine();
        continue;
      }
      // Refilled for each condition, so that Store can save the literals of the condition now
      // being clustered.
      m_condition.clear();
      for (int32_t i = 0; i < condition.GetGenerators().GetSize(); ++i)
        m_condition.push_back(condition.GetGenerators().GetAt(i));
      AttributeSetLoop(card, nCond, text);
    }
  }

  bool IsStopped() const { return m_stop; }

private:
  static std::function<void(std::string_view)> MCGenerationLog() {
    return [](std::string_view line) { WriteGenerovaniLogRaw(line); };
  }
  // Besides the run's own flag this reads the task's interrupted flag, which the callback in
  // AttributeSetLoop can raise.
  bool Stopping() const { return m_stop || m_core.GetTaskRecord()->IsGenerationInterrupted(); }
  // A user break or the job's time limit stops the run.
  bool BreakOrTimeUp() {
    (void)MCTaskLockHeld(m_core.GetTaskRecord()->GetID()); // a worker has no metabase: always true there
    // The limit is in seconds and the ticks are compared as milliseconds. The product is taken in
    // 64 bits, since 5,000,000 seconds would already exceed 32 bits. A limit of 0 means none.
    const uint32_t limit = m_task.m_timeLimitSeconds;
    if (m_context.IsInterrupted() ||
        (limit > 0 && static_cast<uint64_t>(limit) * 1000 < m_task.m_ticks() - m_start))
      m_stop = true;
    return m_stop;
  }
  // The algorithms return false for a user break as well as for a failure. On a break they have
  // already set m_stop, so no error message is written; a real failure finds it unset and is
  // reported.
  void Fail(const std::string& text) {
    if (!m_stop)
      m_core.AppendGenerationMessage(text);
    m_stop = true;
  }

  void AttributeSetLoop(const CKartaVlastnosti& card, int32_t nCond, const std::string& conditionText) {
    std::vector<const MCCedentView*> views;
    for (const auto& view : m_views)
      views.push_back(view.get());
    // The callback marks the task itself as interrupted, and as Stopping reads that mark, the
    // condition loop ends along with this one.
    CMCCedentBagGenerovani sets(views, [this] { m_core.GetTaskRecord()->SetGenerationInterrupted(true); });
    while (!Stopping() && sets.Next(m_context.interrupted)) {
      if (BreakOrTimeUp())
        break;
      MCLogLine("\t\tMCAntecedent: " + sets.GetText());
      std::vector<const MCLiteralView*> literals;
      // A set whose literal settings cannot be collected is passed over, and the enumeration goes
      // on with the next.
      if (!sets.CollectLiteralSettings(literals))
        continue;
      ClusterSet(MCAttributeSet(literals), card, nCond, conditionText);
      WriteGenerovaniLogEmptyLine();
    }
  }

  // Builds the data vectors once for the attribute set and condition, then lets the chosen
  // algorithm go through the cluster counts on them. Hard errors go through Fail and end the whole
  // run, while a soft error is logged and only costs its own cluster count.
  void ClusterSet(const MCAttributeSet& set, const CKartaVlastnosti& card, int32_t nCond,
                  const std::string& conditionText) {
    CSVectorNDArray vectors;
    if (!BuildDataVectors(vectors, set, card, m_rows, m_context, m_stop)) {
      Fail("Error preparing data vector! There were propably some X-values in data!");
      return;
    }
    const int32_t distance = IDOf(m_row.GetDistanceType());
    // Done once, before any algorithm sees the data. ComputeQuality normalizes its overall centre
    // for the same distance type, so the two stay comparable.
    if (distance == static_cast<int32_t>(MCDistanceType::Cosinus))
      NormalizeDataVectors(vectors);
    // Kept in the order of the set, because StoreMCCluster pairs these settings with the centre's
    // coordinates by index.
    m_set = StoredLiterals(set);
    const MCData data{m_rows, vectors, set, distance};
    const int32_t attempts = m_row.GetIterationCountMax();
    switch (IDOf(m_row.GetAlgorithmType())) {
      case kMCAlgorithmKMeans:
        ForEachClusterCount(false, nCond, conditionText, [&](int32_t t) {
          // K-means seeds the generator again for each count, so the result for one count does not
          // depend on which counts ran before it.
          m_random.RandomInit(m_row.GetRandSeedInit());
          CMCKMeansPokusArray tries(distance);
          bool soft = false;
          if (!tries.RunAttempts(t, data, nullptr, card, attempts, soft, m_context, m_stop))
            return Fail("K-Means algorithm error (" + std::to_string(t) + ")");
          if (soft)
            return MCLogLine("\t\t\tSoft-error: TargetCluster: " + std::to_string(t));
          if (const CMCKMeansPokus* best = tries.GetBest(); best != nullptr)
            return Store(*best, nCond);
          // Reached when the iteration maximum is 0 or less: RunAttempts then succeeds without
          // making an attempt, and GetBest has nothing to return.
          Fail("K-Means algorithm error - no best (" + std::to_string(t) + ")");
        });
        break;
      case kMCAlgorithmBisection: {
        // Seeded once before the loop, unlike K-means, since one bisection object serves all the
        // counts. Its random sequence therefore runs on from count to count, and a result may
        // depend on the counts before it.
        m_random.RandomInit(m_row.GetRandSeedInit());
        CMCBisectionKMeans bisection(distance);
        ForEachClusterCount(false, nCond, conditionText, [&](int32_t t) {
          bool soft = false;
          if (!bisection.Run(t, data, card, attempts, soft, m_context, m_stop))
            return Fail("Bisection K-means algorithm error (" + std::to_string(t) + ")");
          if (soft)
            return MCLogLine("\t\t\tBisection K-means Soft-error: TargetCluster: " + std::to_string(t));
          Store(bisection, nCond);
        });
        break;
      }
      case kMCAlgorithmHierarchical: {
        m_random.RandomInit(m_row.GetRandSeedInit());
        CMCBottomUpHAC hac(distance, IDOf(m_row.GetLinkageType()));
        // Counts go from the highest down, the direction in which merging clusters proceeds, with
        // one object for all of them.
        ForEachClusterCount(true, nCond, conditionText, [&](int32_t t) {
          bool soft = false;
          if (!hac.Run(t, data, card, soft, m_context, m_stop))
            return Fail("HAC algorithm error (" + std::to_string(t) + ")");
          if (soft)
            return MCLogLine("\t\t\tHAC Soft-error: TargetCluster: " + std::to_string(t));
          Store(hac, nCond);
        });
        break;
      }
      default:
        // An algorithm without a case here ends the run; no message is added, but the task is
        // marked as interrupted.
        m_stop = true;
    }
  }

  // The task's cluster counts in the algorithm's order; a count not below
  // the condition's rows is only logged.
  template <class Step>
  void ForEachClusterCount(bool descending, int32_t nCond, const std::string& conditionText, Step step) {
    const int32_t low = m_row.GetTargetClusterMin();
    const int32_t high = m_row.GetTargetClusterMax();
    for (int32_t t = descending ? high : low; descending ? t >= low : t <= high; t += descending ? -1 : 1) {
      if (m_context.IsInterrupted()) {
        m_stop = true;
        break;
      }
      // With counts 2 to 5 and 4 rows, the ascending order runs 2 and 3 and then logs 4 and 5; the
      // descending order logs 5 and 4 and then runs 3 and 2. The loop therefore goes on after a
      // skipped count instead of ending.
      if (t >= nCond) {
        MCLogLine("\t\tSamotna podminka nesplnuje TargetClusterCount: " + conditionText);
        WriteGenerovaniLogEmptyLine();
        continue;
      }
      // A step reports trouble only through m_stop, so the flag is tested right after it.
      step(t);
      if (m_stop)
        break;
    }
  }

  void Store(const CMCAlgorithmShell& clustering, int32_t nCond) {
    CDBTask& task = *m_core.GetTaskRecord();
    // Each clustering handed over counts as a test, even if the thresholds then reject it; only
    // accepted ones count towards the hypothesis limit below.
    task.SetGenerationNrOfTests(task.GetGenerationNrOfTests() + 1);
    if (!m_task.StoreClusterSet(clustering, nCond, m_condition, m_set, m_rows))
      return;
    // The run stops once the count reaches the limit; 0 stops it after
    // the first stored set.
    const int32_t limit = task.GetHypothesesCountMax();
    if (++m_stored >= limit) {
      m_core.ReportHypothesesCountMax();
      m_stop = true;
    }
  }

  // The task's literal settings behind the set's views, in set order.
  std::vector<CQZMCLiteralSettings*> StoredLiterals(const MCAttributeSet& set) const {
    // Finds each setting by address: the set refers to the very objects that the wrappers hold as
    // their cores. The cast makes both sides pointers to the view type before they are compared.
    // The outer loop runs over the set, which gives the result its order.
    std::vector<CQZMCLiteralSettings*> literals;
    for (int32_t i = 0; i < set.GetCount(); ++i)
      for (const auto& cedent : m_task.m_mcCedents)
        for (const auto& literal : cedent->GetLiterals())
          if (static_cast<const MCLiteralView*>(literal->GetCore()) == &set.GetAt(i))
            literals.push_back(literal->GetCore());
    return literals;
  }
  static int32_t IDOf(const CDBObjectList* row) { return row == nullptr ? 0 : row->GetID(); }

  CMCTaskMC& m_task;
  CQZTaskMC& m_core;
  const CDBTaskMC& m_row;
  CardPools& m_pools;
  CRandMother m_random;
  // Carries the random generator, the break test and the log into the algorithms, so they need not
  // know the task.
  MCRunContext m_context;
  std::vector<std::unique_ptr<MCWrappedCedentView>> m_views;
  std::vector<CQZFTCedent*> m_condition;
  std::vector<CQZMCLiteralSettings*> m_set;
  int32_t m_rows = 0;
  // Accepted sets over the whole run, not per condition; compared with the hypothesis limit in
  // Store.
  int32_t m_stored = 0;
  uint32_t m_start = 0;
  // Once set it is never cleared in this run. The algorithms get it by reference as their stop
  // argument and set it on a user break.
  bool m_stop = false;
};

CMCTaskMC::CMCTaskMC(CQZTaskMC* core, CMCDatabase* database) : CMCProcedureTask(core, database), m_core(core) {}

CMCTaskMC::~CMCTaskMC() = default;

// The tick source has to count milliseconds, as the limit is multiplied by 1000 before the two are
// compared. It also times the start and the run for the task's total time.
void CMCTaskMC::SetGenerationTimeLimit(uint32_t seconds, TickSource ticks) {
  m_timeLimitSeconds = seconds;
  m_ticks = ticks;
}

bool CMCTaskMC::WrapSettings() {
  return CMCTask::WrapSettings() && CMCMCCedentSettings::CreateAll(this, m_core->GetCedentSettingsArray(), m_mcCedents);
}

CMCTask* CMCTaskMC::Clone() { return CloneAs<CMCTaskMC, CQZTaskMC>(); }

// Builds the attribute's category cards and then requires a category for every row. The first row
// without one ends the preparation, with a message that counts rows from 1, so row index 0 is
// reported as row 1.
bool CMCTaskMC::PrepareLiteralData(const CMCMCLiteralSettings& literal) {
  CQZAttribute* attribute = literal.GetAttribute();
  if (attribute == nullptr || !attribute->BuildCategoryCards(m_core->GetTaskRecord()->GetID()))
    return false;
  const int32_t rows = TaskRowCount(m_core);
  for (int32_t row = 0; row < rows; ++row)
    if (attribute->GetCategoryIndexOfRow(row, true) < 0) {
      m_core->AppendGenerationMessage("No category of attribute '" + attribute->GetName() +
                                      "' contains the value of row " + std::to_string(row + 1) +
                                      "! Update categories definition to cover all the values found in the "
                                      "database column!");
      return false;
    }
  return true;
}

bool CMCTaskMC::PrepareMCData() {
  for (const auto& cedent : m_mcCedents) {
    for (const auto& literal : cedent->GetLiterals())
      if (!PrepareLiteralData(*literal))
        return false;
    (void)cedent->GetCore()->GetLiterals().NormalizeWeights(); // always true
  }
  // The target class is optional, so its absence is a success; when there is one, its category
  // cards are needed later to assign classes to clusters.
  CQZAttribute* target = m_core->GetTargetClass();
  return target == nullptr || target->BuildCategoryCards(m_core->GetTaskRecord()->GetID());
}

bool CMCTaskMC::InitGenerovani(int32_t platformType) {
  const CTraceScope trace("CMCTaskMC::InitGenerovani - " + m_core->GetName(), true);
  // Results are deleted once per task object. A later start finds the flag set and leaves the
  // results alone.
  if (!m_resultsDeleted) {
    if (!m_core->DeleteResults())
      return false;
    m_resultsDeleted = true;
  }
  // Read after the deletion, so the total time covers the preparation but not the removal of old
  // results.
  const uint32_t start = m_ticks();
  if (!CMCTask::InitGenerovani(platformType))
    return false;
  if (!PrepareMCData()) {
    // The job loop ends a failed start without DoneGenerovani.
    EndCardRecycling();
    return false;
  }
  CDBTask* row = m_core->GetTaskRecord();
  // Added to the stored total, not assigned, as Generovani later adds its own share to the same
  // field.
  row->SetGenerationTotalTime(row->GetGenerationTotalTime() + static_cast<int32_t>(m_ticks() - start));
  m_storeTime = 0;
  m_running = true;
  return true;
}

bool CMCTaskMC::Generovani() {
  CDBTask* row = m_core->GetTaskRecord();
  ProcessContext* context = ProcessContext::Current();
  // Nothing is logged or timed before these conditions hold: the generation lock, a process
  // context and its card pools, which the condition generator needs.
  if (!MCTaskLockHeld(row->GetID()) || context == nullptr || context->Cards() == nullptr)
    return false;
  WriteGenerovaniLog("Zacatek generovani MC-Dredger");
  WriteGenerovaniLogEmptyLine();
  const CTraceScope trace("CMCTaskMC::Generovani - " + m_core->GetName(), true);
  const uint32_t start = m_ticks();
  Run run(*this, *context->Cards());
  run.ConditionLoop();
  // A stopped run still returns true below; that it ended early shows only in the task's
  // interrupted flag.
  if (run.IsStopped())
    row->SetGenerationInterrupted(true);
  row->SetGenerationTotalTime(row->GetGenerationTotalTime() + static_cast<int32_t>(m_ticks() - start));
  MCLogStamped("Konec generovani MC-Dredger");
  WriteGenerovaniLogEmptyLine();
  return true;
}

void CMCTaskMC::DoneGenerovani() {
  const CTraceScope trace("CMCTaskMC::DoneGenerovani - " + m_core->GetName(), true);
  DoneCedentLiterals(m_mcCedents);
  CMCTask::DoneGenerovani();
  // The time covers only sets that were stored completely, because StoreClusterSet adds to it
  // after its commit.
  WriteTimeLog("* ODBC Time: " + FormatDurationMs(m_storeTime));
  m_running = false;
}

bool CMCTaskMC::Add() { return AddWrappingSettings(); }

// The results are reset only after the base class has agreed to the change, so a refusal there
// leaves them in place.
bool CMCTaskMC::CanChange() { return CMCTask::CanChange() && ResetResults(); }

void CMCTaskMC::ReleaseAttributeCards() {
  (void)ResetResults(); // a refusal is noted in the generation message; the cards go all the same
  ReleaseCedentLiterals(m_mcCedents);
  CMCTask::ReleaseAttributeCards();
}

bool CMCTaskMC::HasClusterAttributes() { return TotalChildCount(m_mcCedents) > 0; }

// Applies the user's thresholds to a finished clustering: rows of the condition, average value,
// size of each final cluster and class match ratio. The value and ratio tests apply only when
// switched on, the ratio also only with a target class. A figure equal to its limit passes.
bool CMCTaskMC::AcceptsClusterSet(const CMCAlgorithmShell& algorithm, const CMCCetnost& statistics,
                                  int32_t nCond) const {
  const CDBTaskMC* row = m_core->GetProcedureRecord();
  if (nCond < row->GetFreqTotalMin())
    return false;
  if (row->GetRatioMaxTest() && CompareDoubles(statistics.GetAverageValue(), row->GetRatioMax()) > 0)
    return false;
  for (const CMCClusterGenerovani* cluster : algorithm.GetFinalClusters())
    if (cluster->GetSize() < row->GetFreqClusterMin())
      return false;
  return !(row->GetFreqQualityMinTest() && m_core->GetTargetClass() != nullptr &&
           CompareDoubles(statistics.GetClassMatchRatio(), row->GetFreqQualityMin()) < 0);
}

// Fills the statistics, tests them and saves the set with its condition, clusters and vectors.
// True means the set was accepted and kept, or merely counted in the text-only mode; false means
// it was rejected or could not be stored completely.
bool CMCTaskMC::StoreClusterSet(const CMCAlgorithmShell& algorithm, int32_t nCond,
                                const std::vector<CQZFTCedent*>& condition,
                                const std::vector<CQZMCLiteralSettings*>& attributeSet, int32_t nRows) {
  CMCCetnost statistics;
  algorithm.FillStatistics(statistics, nCond);
  const CQZAttribute* classAttribute = m_core->GetTargetClass();
  // The class matches have to be in the statistics before AcceptsClusterSet, which may test their
  // ratio. The categories assigned here are also what StoreMCCluster saves with each cluster.
  if (classAttribute != nullptr) {
    algorithm.GetStoredClusters().AssignClassCategories(*classAttribute, nRows);
    int32_t matches = 0;
    (void)algorithm.GetClassMatchCount(matches); // always true
    statistics.SetClassMatchCount(matches);
  }
  if (!AcceptsClusterSet(algorithm, statistics, nCond))
    return false;
  // "Hypo-no-DBStore": the accepted set counts, but no row of it goes to the
  // tables the result file carries.
  if (CDBTask* task = m_core->GetTaskRecord(); task->GetHypothesesInTxtFlag()) {
    task->SetHypothesesInTxtCount(task->GetHypothesesInTxtCount() + 1);
    return true;
  }

  const uint32_t start = GetTickCount();
  auto set = std::make_unique<CQZHypothesisMC>(m_core, nCond, statistics.GetClassMatchCount(),
                                               statistics.GetExtraDistanceAvgW(),
                                               m_core->GetHypotheses().GetSize() + 1);
  set->GetStatistics().CopyFrom(statistics);
  set->GetHypothesisRecord()->SetWeight(statistics.GetAverageValue());
  // A set whose own rows were refused is dropped: nothing of it counts.
  CQZHypothesisMC* added = AddAndHandOverOrUndo(std::move(set));
  if (added == nullptr)
    return false;
  // From here on each early return removes the set together with what was stored under it; only
  // the commit near the end keeps it.
  UndoUnlessCommitted dropSet([added] { (void)RemoveAndDestroy(added); }); // stays listed when it cannot go
  if (!condition.empty() && !added->GetCedent(HypothesisPosition::Condition).CopyFromGenerated(condition))
    return false;
  StoredMCClusters stored;
  bool allAdded = true;
  // StoreMCCluster stands first in the condition, so the remaining clusters are still stored after
  // one has failed; the other order would skip them.
  for (const CMCClusterGenerovani* cluster : algorithm.GetStoredClusters())
    allAdded = StoreMCCluster(*added, *cluster, classAttribute, algorithm.KeepsMemberTrees(), attributeSet, stored) &&
               allAdded;
  CDBTaskMC* row = m_core->GetProcedureRecord();
  row->SetGenerationClusterCountTotal(row->GetGenerationClusterCountTotal() + added->GetClusters().GetSize());
  // The set is marked valid last and only when every part was added, so an incomplete set is never
  // marked.
  if (!allAdded || !added->GetHypothesisRecord()->SetValid(true))
    return false;
  dropSet.Commit();
  m_storeTime += GetTickCount() - start;
  WriteGenerovaniLogRaw("\t\t\t\t\t\tHypothesis (" + std::to_string(added->GetHypothesisRecord()->GetID()) +
                        "): VERIFIED");
  WriteGenerovaniLogEmptyLine();
  return true;
}

// Records the message and says whether checking may go on. A silent validator gets true, so it
// collects all the problems in one go; otherwise the result is false and the caller ends at the
// first.
bool CMCTaskMC::Refuse(const std::string& text, CQZValidator& validator) {
  m_core->AddGenerationMessage(text, validator);
  return validator.IsSilent();
}

// In silent mode failures of the base check and of the parameters do not turn the result to false,
// so such a caller has to look at the collected messages. A false from the cedent list ends the
// check in both modes.
bool CMCTaskMC::CheckGenerovani(CQZValidator& validator) {
  const CTraceScope trace("CMCTaskMC::CheckGenerovani - " + m_core->GetName(), true);
  const bool silent = validator.IsSilent();
  if (!CMCTask::CheckGenerovani(validator) && !silent)
    return false;
  if (!CheckMCCedentList(m_mcCedents, validator, [this](const CMCMCCedentSettings& cedent, CQZValidator& check) {
        return CheckMCCedent(*cedent.GetCore(), check);
      }))
    return false;
  if (!CheckClusteringParameters(validator) && !silent)
    return false;
  if (silent)
    AddCorrelationNotices(validator);
  return true;
}

// Checks that the cedent has enough attributes and a usable length range, then each literal. The
// length problems go through Refuse, so in silent mode they leave a message but do not make the
// result false; a bad literal does.
bool CMCTaskMC::CheckMCCedent(const CQZMCCedentSettings& cedent, CQZValidator& validator) {
  const auto& literals = cedent.GetLiterals();
  int32_t attributes = 0;
  for (int32_t at = 0; at < literals.GetSize(); ++at) {
    const CQZAttribute* attribute = literals.GetLiteral(at)->GetAttribute();
    const int32_t count = attribute == nullptr ? 0 : attribute->GetAttributeCount();
    // A family not generated yet cannot be counted: its cedent is let pass
    // the length test, with a note that does not end the checks.
    if (count < 0) {
      m_core->AddGenerationMessage("Cannot check minimal length of " + MCCedentTypeName(cedent) + " '" +
                                       cedent.GetCedentRecord()->GetName() +
                                       "' due to a family of attributes which was not generated yet.",
                                   validator);
      // Taking the minimal length as the count makes the next test pass, since the true number is
      // not known.
      attributes = cedent.GetCedentRecord()->GetMinLen();
      break;
    }
    attributes += count;
  }
  if (attributes < cedent.GetCedentRecord()->GetMinLen() &&
      !Refuse("There is not enough attributes in " + MCCedentTypeName(cedent) + " '" +
                  cedent.GetCedentRecord()->GetName() + "'!",
              validator))
    return false;
  // Lengths that admit no attribute set would leave the run without a
  // cluster set and without a word of why.
  if (cedent.GetCedentRecord()->GetMinLen() > cedent.GetCedentRecord()->GetMaxLen() &&
      !Refuse(MCCedentLengthsText(MCCedentTypeName(cedent), cedent.GetCedentRecord()->GetName()), validator))
    return false;
  bool passed = true;
  for (int32_t at = 0; at < literals.GetSize(); ++at)
    if (!CheckMCLiteral(cedent, *static_cast<const CQZMCLiteralSettings*>(literals.GetLiteral(at)), validator)) {
      // A silent validator sees the remaining literals checked too, and the failure is remembered
      // for the result.
      passed = false;
      if (!validator.IsSilent())
        return false;
    }
  return passed;
}

bool CMCTaskMC::CheckMCLiteral(const CQZMCCedentSettings& cedent, const CQZMCLiteralSettings& literal,
                               CQZValidator& validator) {
  CQZAttribute* attribute = literal.GetAttribute();
  if (attribute == nullptr) {
    m_core->AddGenerationMessage("No attribute selected for " + MCCedentTypeName(cedent) + "!", validator);
    return false;
  }
  // Precedes the category test, so an attribute that fails its own check is not examined further.
  if (!attribute->CheckBeforeBuild(validator, m_core->GetTaskRecord()->GetID()))
    return false;
  // Reported without the validator: a caller counting its errors does not
  // see these, yet the literal fails.
  if (attribute->GetCategoryCount() <= 1) {
    m_core->AppendGenerationMessage("Attribute '" + attribute->GetName() +
                                    "' have less than 2 categories! Exclude it from clustering.");
    return false;
  }
  // The weight has to be above zero: 0 is refused just like a negative value.
  if (CompareDoubles(literal.GetLiteralRecord()->GetWeight(), 0) <= 0) {
    m_core->AppendGenerationMessage("Attribute '" + attribute->GetName() + "' weight must be greater than zero!");
    return false;
  }
  return true;
}

// Checks the settings that span the whole task. In silent mode it goes through all the tests and
// returns false if one of them failed; otherwise it returns at the first failure.
bool CMCTaskMC::CheckClusteringParameters(CQZValidator& validator) {
  const CDBTaskMC* row = m_core->GetProcedureRecord();
  const CQZDataTable* matrix = m_core->GetDataMatrix();
  // Without a data matrix there are 0 rows, so the hierarchical limit cannot be exceeded, while
  // the later test against the row count refuses any maximum of 0 or more.
  const int32_t rows = matrix == nullptr ? 0 : matrix->GetDataTableRecord()->GetRecordCount();
  const CDBObjectList* algorithm = row->GetAlgorithmType();
  bool passed = true;
  // Returns true when checking should go on, which is not the same as the test having passed; a
  // failure is kept in passed.
  auto check = [&](bool failed, const std::string& text) {
    if (!failed)
      return true;
    passed = false;
    return Refuse(text, validator);
  };
  if (!check(algorithm != nullptr && algorithm->GetID() == kMCAlgorithmHierarchical && rows > kMCHierarchicalRowLimit,
             "Hierarchical agglomerative clustering is principially limited up to " +
                 std::to_string(kMCHierarchicalRowLimit) + " rows in a data set!"))
    return false;
  const CQZAttribute* target = m_core->GetTargetClass();
  if (!check(target != nullptr && target->GetCategoryCount() < 2,
             "An optional target class must have at least two categories!"))
    return false;
  const CSortQZMCCedentSettingsOrderArray& cedents = m_core->GetCedentSettingsArray();
  std::vector<const CQZAttribute*> attributes;
  int32_t minimum = 0;
  for (int32_t at = 0; at < cedents.GetSize(); ++at) {
    const auto& literals = cedents.GetCedent(at)->GetLiterals();
    for (int32_t i = 0; i < literals.GetSize(); ++i)
      attributes.push_back(literals.GetLiteral(i)->GetAttribute());
    minimum += cedents.GetCedent(at)->GetCedentRecord()->GetMinLen();
  }
  if (!check(attributes.size() < 2, "There must be at least two attributes for clustering!"))
    return false;
  // Minimal lengths add up over the cedents: 1 and 0 give 1 and are refused, 1 and 1 give 2 and
  // pass.
  if (!check(std::max(minimum, 1) < 2, "Effective minimal number of attributes could not be less than two!"))
    return false;
  // The literal settings in cedent order compare with every later one, so
  // the first equal pair in that order is the one named.
  for (size_t i = 0; i < attributes.size(); ++i) {
    // The search starts behind position i, so an entry is not compared with itself. For A, B, A, B
    // only A is named, because the loop ends at the first duplicate. Literals without an attribute
    // are not taken as duplicates of each other.
    const auto later = std::find(attributes.begin() + static_cast<std::ptrdiff_t>(i) + 1, attributes.end(),
                                 attributes[i]);
    if (attributes[i] != nullptr && later != attributes.end()) {
      if (!check(true, "Duplicite entries for attribute '" + MCAttributeName(attributes[i]) + "' found!"))
        return false;
      break;
    }
  }
  // A range that holds no number of clusters runs no clustering at all.
  if (!check(row->GetTargetClusterMin() > row->GetTargetClusterMax(), kClusterRangeReversedText))
    return false;
  // With at most 10 clusters the minimal number of objects has to be 10 or more.
  if (!check(row->GetFreqTotalMin() < row->GetTargetClusterMax(),
             "Minimal number of clustered objects has to be at least equal to maximal number of clusters!"))
    return false;
  if (!check(row->GetFreqQualityMinTest() && target == nullptr,
             "Minimal matching class ratio is available only after a target attribute is set!"))
    return false;
  // A matrix of 100 rows allows at most 99 clusters. ForEachClusterCount applies the same rule
  // again to the rows of each condition, which may be fewer.
  if (!check(row->GetTargetClusterMax() >= rows, "Maximal number of clusters must be less than the number of rows (" +
                                                     std::to_string(rows) + ") in the data matrix!"))
    return false;
  if (!check(!m_core->GetHypotheses().CanDeleteAll(nullptr), "Cannot remove results from task!"))
    return false;
  return passed;
}

// Adds notices only, so nothing here can make the check fail. Attributes are collected over all
// the cedents, so pairs from different cedents are compared as well.
void CMCTaskMC::AddCorrelationNotices(CQZValidator& validator) {
  CQZAttributeArray attributes;
  const CSortQZMCCedentSettingsOrderArray& cedents = m_core->GetCedentSettingsArray();
  for (int32_t at = 0; at < cedents.GetSize(); ++at)
    (void)cedents.GetCedent(at)->GetLiterals().CollectAttributes(attributes); // none leaves the list empty
  // The bit strings have to be ready before AttributeCorrelation is called; if they cannot be
  // prepared, the notices are left out.
  if (attributes.IsEmpty() || !attributes.PrepareBitStrings())
    return;
  // The second index starts behind the first, so each pair is looked at once: 4 attributes give 6
  // pairs.
  for (int32_t i = 0; i < attributes.GetSize(); ++i)
    for (int32_t j = i + 1; j < attributes.GetSize(); ++j) {
      const CQZAttribute& a = *attributes.GetAt(i);
      const CQZAttribute& b = *attributes.GetAt(j);
      const double r = AttributeCorrelation(a, b);
      // The absolute value makes -0.95 as notable as 0.95, and a correlation that comes out as NaN
      // is skipped.
      if (!std::isnan(r) && std::fabs(r) >= kMCStrongCorrelation)
        validator.AddInfo("Strong correlation of " + FormatDouble(r, 3) + " between attributes '" + a.GetName() +
                          "' and '" + b.GetName() +
                          "'. Consired removing one of them from the list of attributes for clustering.");
    }
}

} // namespace zelkor
