// MCGridRun started by the pooler on a small clustering task: ten points in
// two clear groups over three attributes. For each algorithm the stored
// cluster sets, loaded back by a full metabase load, hold the groups, their
// nesting, centre vectors and member trees; one job and three jobs over a
// task divided by attribute counts and cluster counts store the same sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AnalysedColumns.h"
#include "MCSetLines.h"
#include "core/LoadOptions.h"
#include "db/DBTableUnit.h"
#include "db/DatabaseSwitches.h"
#include "hypotheses/CQZHypothesisMC.h"
#include "hypotheses/CQZMCCluster.h"
#include "hypotheses/CQZMCVector.h"
#include "model/CQZAttributeColumn.h"
#include "model/CQZDataTable.h"
#include "model/CQZMetabase.h"
#include "model/CQZTaskGroup.h"
#include "schema/results/CDBMCCluster.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBMCCedentSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskMC.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"
#include "tasks/CQZMCLiteralSettings.h"
#include "tasks/CQZTaskMC.h"
#include "tools/GridPooler.h"

namespace zelkor {
namespace {

// The member rows named by a RowIndexStr, ascending.
std::vector<int32_t> MCRowsOfIndexText(const std::string& text) {
  std::vector<int32_t> rows;
  int32_t value = -1;
  for (const char c : text + ',') {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
    } else if (value >= 0) {
      rows.push_back(value);
      value = -1;
    }
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

class MCGridRunTest : public test::AnalysedColumnsTest {
protected:
  static constexpr int32_t kPoints = 10;

  // Ten points over a, b and c (four categories each): rows 0-4 lie low,
  // rows 5-9 high; grp names the group.
  void AddPoints() {
    ASSERT_TRUE(m_data->Execute(
        "CREATE TABLE mcpoints (pointid INTEGER PRIMARY KEY, a INTEGER, b INTEGER, c INTEGER, grp VARCHAR(5))"));
    ASSERT_TRUE(m_data->Execute("INSERT INTO mcpoints (pointid, a, b, c, grp) VALUES "
                                "(1, 0, 0, 0, 'L'), (2, 1, 0, 0, 'L'), (3, 0, 1, 0, 'L'), (4, 0, 0, 1, 'L'), "
                                "(5, 1, 1, 0, 'L'), (6, 3, 3, 3, 'H'), (7, 2, 3, 3, 'H'), (8, 3, 2, 3, 'H'), "
                                "(9, 3, 3, 2, 'H'), (10, 2, 2, 3, 'H')"));
  }
  // The points' matrix and attributes, on a fresh run.
  void LoadPoints() {
    AddPoints();
    LoadWithCatalog();
    m_points = InitialisedWithKey("mcpoints", "pointid");
    ASSERT_NE(m_points, nullptr);
    for (const char* column : {"a", "b", "c", "grp"}) {
      m_attributes.push_back(EnumAttribute(*m_points, column));
      ASSERT_NE(m_attributes.back(), nullptr) << column;
    }
  }

  // A clustering of the points by 2 or 3 of a, b, c into 2 or 3 clusters.
  CQZTaskMC* MakeTask(int32_t algorithm) {
    auto made = std::make_unique<CQZTaskMC>("Points " + std::to_string(++m_tasks),
                                            Root().TaskGroups().GetDefaultGroup(), m_points);
    if (!made->Add())
      return nullptr;
    CQZTaskMC* task = made.release(); // the root owns it
    task->SetTargetClusterMin(2);
    task->SetTargetClusterMax(3);
    task->SetFreqTotalMin(3);
    task->SetFreqClusterMin(1);
    task->SetIterationCountMax(5);
    task->SetRandSeedInit(7);
    task->GetProcedureRecord()->SetAlgorithmType(
        FindDBRow<CDBMCAlgorithmType>(algorithm, GetGlobalMetabaseTables()));
    CQZMCCedentSettings* cedent = task->GetCedentSettingsArray().GetCedent(0);
    cedent->GetCedentRecord()->SetLengths(2, 3);
    for (int32_t i = 0; i < 3; ++i) {
      auto literal = std::make_unique<CQZMCLiteralSettings>(cedent, m_attributes[static_cast<size_t>(i)], -1);
      if (!literal->Add())
        return nullptr;
      (void)literal.release(); // the cedent owns it
    }
    if (!cedent->Save() || !task->GetProcedureRecord()->Save() || !task->Save())
      return nullptr;
    return task;
  }

  // The pooler's run of the task with one job (undivided) or three jobs
  // over the four combinations of the cedent's length and the cluster
  // count; true when every job stored its file.
  bool RunJobs(CQZTask& task, int32_t jobs, std::vector<GridPoolerJob>& ran) {
    GridPoolerRequest request;
    request.workerProgram = ZELKOR_MC_GRID_RUN;
    request.folder = m_dir.Path().string();
    request.jobCount = jobs;
    request.taskSubMode = jobs == 1 ? -1 : 3;
    request.taskSubArraySize = jobs == 1 ? -1 : 2;
    test::ErrorLogWatch errors;
    const bool run = RunGridPooler(request, Metabase(), task, ran);
    for (const GridPoolerJob& job : ran)
      EXPECT_TRUE(job.stored && job.result.m_status == 0)
          << job.jobID << ": " << testing::PrintToString(job.result.m_log);
    EXPECT_TRUE(run) << errors.NewText();
    return run;
  }

  // A new run with the metabase loaded whole, results included; the
  // analysed data connected again for a further pooler run.
  CQZTaskMC* Reload(int32_t taskID) {
    StartProcess();
    LoadOptions& options = LoadOptions::Current();
    options.MainData = options.TaskDescription = options.SourceData = options.Interpretation = true;
    options.MCResult = true;
    EXPECT_TRUE(Root().LoadData());
    SetDataOfflineMode(false);
    EXPECT_TRUE(m_data->Connect(Data()));
    return dynamic_cast<CQZTaskMC*>(Root().Tasks().FindByIDLinear(taskID));
  }

  // The sets of the task through the pooler with one job and with three;
  // the second run's sets must equal the first's.
  std::vector<std::string> RunOneAndThreeJobs(int32_t algorithm) {
    CQZTaskMC* task = MakeTask(algorithm);
    EXPECT_NE(task, nullptr);
    if (task == nullptr)
      return {};
    const int32_t taskID = task->GetTaskRecord()->GetID();
    std::vector<GridPoolerJob> ran;
    if (!RunJobs(*task, 1, ran))
      return {};
    task = Reload(taskID);
    EXPECT_NE(task, nullptr);
    if (task == nullptr)
      return {};
    const std::vector<std::string> single = test::MCSetLines(*task);
    ran.clear();
    if (!RunJobs(*task, 3, ran))
      return {};
    EXPECT_EQ(ran.size(), 3u);
    task = Reload(taskID);
    EXPECT_NE(task, nullptr);
    if (task == nullptr)
      return {};
    EXPECT_EQ(test::MCSetLines(*task), single);
    m_task = task;
    return single;
  }

  // The loaded set over all three attributes with t final clusters.
  const CQZHypothesisMC* SetOf(int32_t t) const {
    for (int32_t h = 0; h < m_task->GetHypotheses().GetSize(); ++h) {
      const auto* set = dynamic_cast<const CQZHypothesisMC*>(m_task->GetHypotheses().GetHypothesis(h));
      if (set != nullptr && set->CountFinalClusters() == t && !set->GetClusters().IsEmpty() &&
          set->GetClusters().GetCluster(0)->GetVectors().GetSize() == 3)
        return set;
    }
    return nullptr;
  }
  // The two final clusters of the set hold the low rows and the high rows.
  static void ExpectTheTwoGroups(const CQZHypothesisMC& set) {
    std::vector<int32_t> sizes;
    for (int32_t c = 0; c < set.GetClusters().GetSize(); ++c) {
      const CQZMCCluster* cluster = set.GetClusters().GetCluster(c);
      if (!cluster->IsLeaf())
        continue;
      sizes.push_back(cluster->GetClusterRecord()->GetFreq());
      // The centre lies on its group's side in every coordinate.
      const bool low = cluster->GetVectors().GetVector(0)->GetValue() < 0.5;
      for (int32_t v = 0; v < cluster->GetVectors().GetSize(); ++v)
        EXPECT_EQ(cluster->GetVectors().GetVector(v)->GetValue() < 0.5, low) << set.GetText();
    }
    EXPECT_EQ(sizes, (std::vector<int32_t>{5, 5}));
  }

  test::TempDir m_dir;
  CQZDataTable* m_points = nullptr;
  std::vector<CQZAttribute*> m_attributes;
  CQZTaskMC* m_task = nullptr;
  int32_t m_tasks = 0;
};

TEST_P(MCGridRunTest, KMeansFindsTheGroupsWithOneJobAndWithThree) {
  ASSERT_TRUE(Ready());
  LoadPoints();
  ASSERT_FALSE(HasFailure());
  const std::vector<std::string> sets = RunOneAndThreeJobs(1);
  // Four attribute sets, each clustered into 2 and into 3.
  ASSERT_EQ(sets.size(), 8u) << testing::PrintToString(sets);
  const CQZHypothesisMC* two = SetOf(2);
  ASSERT_NE(two, nullptr);
  ExpectTheTwoGroups(*two);
  EXPECT_EQ(two->CountTopLevelClusters(), 2);
}

TEST_P(MCGridRunTest, BisectionNestsItsSplitsWithOneJobAndWithThree) {
  ASSERT_TRUE(Ready());
  LoadPoints();
  ASSERT_FALSE(HasFailure());
  const std::vector<std::string> sets = RunOneAndThreeJobs(2);
  ASSERT_EQ(sets.size(), 8u) << testing::PrintToString(sets);
  const CQZHypothesisMC* two = SetOf(2);
  ASSERT_NE(two, nullptr);
  ExpectTheTwoGroups(*two);
  const CQZHypothesisMC* three = SetOf(3);
  ASSERT_NE(three, nullptr);
  // All rows, split in two, one half split again.
  EXPECT_EQ(three->CountTopLevelClusters(), 1);
  EXPECT_EQ(three->CountLeafClusters(), 3);
  EXPECT_EQ(three->GetClusters().GetSize(), 5);
  EXPECT_EQ(three->GetClusters().GetCluster(0)->GetClusterRecord()->GetFreq(), kPoints);
}

TEST_P(MCGridRunTest, HierarchicalClusteringKeepsItsMergeTreesWithOneJobAndWithThree) {
  ASSERT_TRUE(Ready());
  LoadPoints();
  ASSERT_FALSE(HasFailure());
  const std::vector<std::string> sets = RunOneAndThreeJobs(3);
  ASSERT_EQ(sets.size(), 8u) << testing::PrintToString(sets);
  const CQZHypothesisMC* two = SetOf(2);
  ASSERT_NE(two, nullptr);
  ExpectTheTwoGroups(*two);
  // Each group's member tree names its five rows, nested by the merges.
  std::set<std::vector<int32_t>> groups;
  for (int32_t c = 0; c < two->GetClusters().GetSize(); ++c) {
    const std::string& tree = two->GetClusters().GetCluster(c)->GetClusterRecord()->GetRowIndexStr();
    EXPECT_EQ(tree.rfind("{{", 0), 0u) << tree;
    groups.insert(MCRowsOfIndexText(tree));
  }
  EXPECT_EQ(groups, (std::set<std::vector<int32_t>>{{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}}));
}

ZELKOR_ON_BOTH_DRIVERS(MCGridRunTest);

} // namespace
} // namespace zelkor
