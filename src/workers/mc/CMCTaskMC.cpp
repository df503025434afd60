#include "workers/mc/CMCTaskMC.h"

#include <memory>
#include <unordered_map>

#include "core/DateTime.h"
#include "core/Numbers.h"
#include "hypotheses/CMCCetnost.h"
#include "hypotheses/CQZHypothesisMC.h"
#include "schema/tasks/CDBTaskMC.h"
#include "tasks/CQZTaskMC.h"
#include "tasks/GenerationLog.h"
#include "workers/mc/CMCAlgorithmShell.h"

namespace zelkor {
namespace {

// The stored clusters of one set by the algorithm's clusters they store.
using StoredMCClusters = std::unordered_map<const CMCClusterGenerovani*, CQZMCCluster*>;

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
  const auto parent = stored.find(source.GetParent());
  auto cluster = std::make_unique<CQZMCCluster>(
      CDBMCCluster::NewID(), &set, parent == stored.end() ? nullptr : parent->second, source.GetIndex(),
      source.GetSize(), ClassCategoryOf(classAttribute, source.GetClassCategory()), source.GetClassFrequency(),
      source.GetIntraDistanceAvg(), source.GetIntraDistanceMin(), source.GetIntraDistanceMax());
  if (memberTrees) {
    cluster->SetMemberRows(source.GetMemberRows());
    std::string text;
    source.BuildRowIndexText(text);
    cluster->GetClusterRecord()->SetRowIndexStr(std::move(text));
  }
  if (!cluster->Add())
    return false;
  CQZMCCluster* added = cluster.release(); // the set's list owns it
  stored[&source] = added;
  bool allAdded = true;
  for (size_t i = 0; i < attributeSet.size(); ++i) {
    auto vector = std::make_unique<CQZMCVector>(added, attributeSet[i]);
    const CDoubleArray& centre = source.GetCentre();
    vector->SetValue(static_cast<int32_t>(i) < centre.GetSize() ? centre.GetAt(static_cast<int32_t>(i)) : 0);
    if (vector->Add())
      (void)vector.release(); // the cluster's list owns it
    else
      allAdded = false;
  }
  return allAdded;
}

} // namespace

CMCTaskMC::CMCTaskMC(CQZTaskMC* core) : CMCTask(core), m_core(core) {}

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

bool CMCTaskMC::StoreClusterSet(const CMCAlgorithmShell& algorithm, int32_t nCond,
                                const std::vector<CQZFTCedent*>& condition,
                                const std::vector<CQZMCLiteralSettings*>& attributeSet, int32_t nRows) {
  CMCCetnost statistics;
  algorithm.FillStatistics(statistics, nCond);
  const CQZAttribute* classAttribute = m_core->GetTargetClass();
  if (classAttribute != nullptr) {
    algorithm.GetStoredClusters().AssignClassCategories(*classAttribute, nRows);
    int32_t matches = 0;
    (void)algorithm.GetClassMatchCount(matches);
    statistics.SetClassMatchCount(matches);
  }
  if (!AcceptsClusterSet(algorithm, statistics, nCond))
    return false;

  const uint32_t start = GetTickCount();
  auto set = std::make_unique<CQZHypothesisMC>(m_core, nCond, statistics.GetClassMatchCount(),
                                               statistics.GetExtraDistanceAvgW(),
                                               m_core->GetHypotheses().GetSize() + 1);
  set->GetStatistics().CopyFrom(statistics);
  set->GetHypothesisRecord()->SetWeight(statistics.GetAverageValue());
  // A set whose own rows were refused is dropped: nothing of it counts.
  if (!set->Add()) {
    if (set->IsRegistered())
      (void)set->Remove();
    return false;
  }
  CQZHypothesisMC* added = set.release(); // the task's list owns it
  auto dropSet = [added] {
    if (added->Remove())
      delete added;
    return false;
  };
  if (!condition.empty() && !added->GetCedent(HypothesisPosition::Condition).CopyFromGenerated(condition))
    return dropSet();
  StoredMCClusters stored;
  bool allAdded = true;
  for (const CMCClusterGenerovani* cluster : algorithm.GetStoredClusters())
    allAdded = StoreMCCluster(*added, *cluster, classAttribute, algorithm.KeepsMemberTrees(), attributeSet, stored) &&
               allAdded;
  CDBTaskMC* row = m_core->GetProcedureRecord();
  row->SetGenerationClusterCountTotal(row->GetGenerationClusterCountTotal() + added->GetClusters().GetSize());
  if (!allAdded)
    return dropSet();
  if (!added->GetHypothesisRecord()->SetValid(true))
    return dropSet();
  m_storeTime += GetTickCount() - start;
  WriteGenerovaniLogRaw("\t\t\t\t\t\tHypothesis (" + std::to_string(added->GetHypothesisRecord()->GetID()) +
                        "): VERIFIED");
  WriteGenerovaniLogEmptyLine();
  return true;
}

} // namespace zelkor
