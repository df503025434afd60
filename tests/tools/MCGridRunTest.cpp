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
#include "WorkerCheckExpectations.h"
#include "core/process/LoadOptions.h"
#include "db/DBTableUnit.h"
#include "db/DatabaseSwitches.h"
#include "hypotheses/CQZHypothesisMC.h"
#include "hypotheses/CQZMCCluster.h"
#include "hypotheses/CQZMCVector.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CQZCategory.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/results/CDBMCCluster.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBMCCedentSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskMC.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZMCLiteralSettings.h"
#include "tasks/CQZTaskMC.h"
#include "tools/GridPooler.h"
#include "workers/common/GenerationBreak.h"
#include "workers/mc/CMCTaskMC.h"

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

// A clock whose every reading lies two seconds after the one before.
uint32_t MCRunSecondsApart() {
  static uint32_t now = 0;
  return now += 2000;
}

class MCRunUserBreak final : public GenerationBreak {
public:
  bool IsUserBreak() override { return true; }
};

class MCGridRunTest : public test::AnalysedColumnsTest {
protected:
  static constexpr int32_t kPoints = 10;

  // The points' attributes in m_attributes.
  enum PointAttribute { kA, kB, kC, kGroup, kCopyOfA, kConstant };

  // Ten points over a, b and c (four categories each): rows 0-4 lie low,
  // rows 5-9 high; grp names the group, d repeats a, k is 1 everywhere.
  void AddPoints() {
    ASSERT_TRUE(m_data->Execute("CREATE TABLE mcpoints (pointid INTEGER PRIMARY KEY, a INTEGER, b INTEGER, "
                                "c INTEGER, grp VARCHAR(5), d INTEGER, k INTEGER)"));
    ASSERT_TRUE(m_data->Execute("INSERT INTO mcpoints (pointid, a, b, c, grp, d, k) VALUES "
                                "(1, 0, 0, 0, 'L', 0, 1), (2, 1, 0, 0, 'L', 1, 1), (3, 0, 1, 0, 'L', 0, 1), "
                                "(4, 0, 0, 1, 'L', 0, 1), (5, 1, 1, 0, 'L', 1, 1), (6, 3, 3, 3, 'H', 3, 1), "
                                "(7, 2, 3, 3, 'H', 2, 1), (8, 3, 2, 3, 'H', 3, 1), (9, 3, 3, 2, 'H', 3, 1), "
                                "(10, 2, 2, 3, 'H', 2, 1)"));
  }
  // The points' matrix and attributes, on a fresh run.
  void LoadPoints() {
    AddPoints();
    LoadWithCatalog();
    m_points = InitialisedWithKey("mcpoints", "pointid");
    ASSERT_NE(m_points, nullptr);
    for (const char* column : {"a", "b", "c", "grp", "d", "k"}) {
      m_attributes.push_back(EnumAttribute(*m_points, column));
      ASSERT_NE(m_attributes.back(), nullptr) << column;
    }
  }

  // A clustering of the points by 2 or 3 of a, b, c into 2 or 3 clusters.
  CQZTaskMC* MakeTask(int32_t algorithm) {
    auto made = std::make_unique<CQZTaskMC>("Points " + std::to_string(++m_tasks),
                                            Root().TaskGroups().GetDefaultGroup(), m_points);
    CQZTaskMC* task = AddAndHandOver(std::move(made));
    if (task == nullptr)
      return nullptr;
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
    for (const PointAttribute attribute : {kA, kB, kC})
      if (AddMCLiteral(*cedent, m_attributes[attribute]) == nullptr)
        return nullptr;
    if (!cedent->Save() || !task->GetProcedureRecord()->Save() || !task->Save())
      return nullptr;
    return task;
  }
  static CQZMCLiteralSettings* AddMCLiteral(CQZMCCedentSettings& cedent, CQZAttribute* attribute) {
    auto literal = std::make_unique<CQZMCLiteralSettings>(&cedent, attribute, -1);
    return AddAndHandOver(std::move(literal));
  }
  static bool RemoveMCLiteral(CQZMCCedentSettings& cedent, int32_t index) {
    return RemoveAndDestroy(static_cast<CQZMCLiteralSettings*>(cedent.GetLiterals().GetAt(index)));
  }
  static CQZMCCedentSettings& FirstMCCedent(CQZTaskMC& task) { return *task.GetCedentSettingsArray().GetCedent(0); }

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

  // The points clustered by the algorithm through the pooler: four
  // attribute sets, each into 2 and into 3 clusters, the same with one job
  // and with three. The set over a, b, c into two clusters, which must hold
  // the two groups; null when any of it failed.
  const CQZHypothesisMC* RunAndFindTheGroups(int32_t algorithm) {
    LoadPoints();
    if (HasFailure())
      return nullptr;
    const std::vector<std::string> sets = RunOneAndThreeJobs(algorithm);
    EXPECT_EQ(sets.size(), 8u) << testing::PrintToString(sets);
    const CQZHypothesisMC* two = sets.size() == 8u ? SetOf(2) : nullptr;
    if (two != nullptr)
      ExpectTheTwoGroups(*two);
    return two;
  }

  test::TempDir m_dir;
  CQZDataTable* m_points = nullptr;
  std::vector<CQZAttribute*> m_attributes;
  CQZTaskMC* m_task = nullptr;
  int32_t m_tasks = 0;
};

TEST_P(MCGridRunTest, KMeansFindsTheGroupsWithOneJobAndWithThree) {
  ASSERT_TRUE(Ready());
  const CQZHypothesisMC* two = RunAndFindTheGroups(kMCAlgorithmKMeans);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->CountTopLevelClusters(), 2);
}

TEST_P(MCGridRunTest, BisectionNestsItsSplitsWithOneJobAndWithThree) {
  ASSERT_TRUE(Ready());
  const CQZHypothesisMC* two = RunAndFindTheGroups(kMCAlgorithmBisection);
  ASSERT_NE(two, nullptr);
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
  const CQZHypothesisMC* two = RunAndFindTheGroups(kMCAlgorithmHierarchical);
  ASSERT_NE(two, nullptr);
  // Each group's member tree names its five rows, nested by the merges.
  std::set<std::vector<int32_t>> groups;
  for (int32_t c = 0; c < two->GetClusters().GetSize(); ++c) {
    const std::string& tree = two->GetClusters().GetCluster(c)->GetClusterRecord()->GetRowIndexStr();
    EXPECT_EQ(tree.rfind("{{", 0), 0u) << tree;
    groups.insert(MCRowsOfIndexText(tree));
  }
  EXPECT_EQ(groups, (std::set<std::vector<int32_t>>{{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}}));
}

// Each check of the task refuses a task spoiled for it, with its message in
// the task's generation message; through the pooler the job ends with the
// check status and the message in its log.
TEST_P(MCGridRunTest, TheChecksRefuseWithTheirMessage) {
  ASSERT_TRUE(Ready());
  LoadPoints();
  ASSERT_FALSE(HasFailure());
  struct Case {
    const char* message;
    std::function<bool(CQZTaskMC&)> spoil;
  };
  auto lengths = [](int32_t minLen, int32_t maxLen) {
    return [minLen, maxLen](CQZTaskMC& task) {
      FirstMCCedent(task).GetCedentRecord()->SetLengths(minLen, maxLen);
      return true;
    };
  };
  // One attribute left in the cedent: enough for MinLen 1, too few to cluster.
  auto oneAttribute = [](int32_t minLen) {
    return [minLen](CQZTaskMC& task) {
      FirstMCCedent(task).GetCedentRecord()->SetLengths(minLen, 1);
      return RemoveMCLiteral(FirstMCCedent(task), 2) && RemoveMCLiteral(FirstMCCedent(task), 1);
    };
  };
  const Case cases[] = {
      {"No attribute selected for ",
       [](CQZTaskMC& task) { return AddMCLiteral(FirstMCCedent(task), nullptr) != nullptr; }},
      {"Attribute 'a' weight must be greater than zero!",
       [](CQZTaskMC& task) {
         // Below the tolerance of the comparison: taken as 0.
         static_cast<CQZMCLiteralSettings*>(FirstMCCedent(task).GetLiterals().GetAt(0))->SetWeight(0.000004);
         return true;
       }},
      {"Attribute 'k' have less than 2 categories! Exclude it from clustering.",
       [this](CQZTaskMC& task) { return AddMCLiteral(FirstMCCedent(task), m_attributes[kConstant]) != nullptr; }},
      {"There is not enough attributes in ", oneAttribute(2)},
      {"There must be at least two attributes for clustering!", oneAttribute(1)},
      {"An optional target class must have at least two categories!",
       [this](CQZTaskMC& task) {
         task.SetTargetClass(m_attributes[kConstant]);
         return true;
       }},
      {"Effective minimal number of attributes could not be less than two!", lengths(1, 3)},
      {"Duplicite entries for attribute 'a' found!",
       [this](CQZTaskMC& task) {
         auto second = std::make_unique<CQZMCCedentSettings>(&task, FindDBCedentType(14), 0, "Second", -1);
         second->GetCedentRecord()->SetLengths(0, 1);
         CQZMCCedentSettings* listed = AddAndHandOver(std::move(second));
         return listed != nullptr && AddMCLiteral(*listed, m_attributes[kA]) != nullptr;
       }},
      {"Minimal number of clustered objects has to be at least equal to maximal number of clusters!",
       [](CQZTaskMC& task) {
         task.SetFreqTotalMin(2);
         return true;
       }},
      {"Minimal matching class ratio is available only after a target attribute is set!",
       [](CQZTaskMC& task) {
         task.GetProcedureRecord()->SetFreqQualityMinTest(true);
         return true;
       }},
      {"Maximal number of clusters must be less than the number of rows (10) in the data matrix!",
       [](CQZTaskMC& task) {
         task.SetTargetClusterMax(10);
         task.SetFreqTotalMin(10);
         return true;
       }},
      // Settings that admit no clustering: the run would find nothing
      // without a word.
      {"' must be greater or equal to minimal length!", lengths(3, 2)},
      {"Maximal number of clusters has to be at least equal to minimal number of clusters!",
       [](CQZTaskMC& task) {
         task.SetTargetClusterMin(3);
         task.SetTargetClusterMax(2);
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CQZTaskMC* task = MakeTask(kMCAlgorithmKMeans);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(c.spoil(*task));
    test::ExpectCheckRefuses<CMCTaskMC>(*task, c.message);
  }

  // Through the pooler, the worker's own check and the core's limit on
  // HypothesesCountMax (the worker leaves the grid-worker switch off).
  const Case pooled[] = {
      cases[4],
      cases[12],
      {"maximal number of hypotheses is too high at 50001",
       [](CQZTaskMC& task) {
         task.SetHypothesesCountMax(50001);
         return true;
       }},
  };
  for (const Case& c : pooled) {
    SCOPED_TRACE(c.message);
    CQZTaskMC* task = MakeTask(kMCAlgorithmKMeans);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(c.spoil(*task) && FirstMCCedent(*task).Save() && task->Save());
    test::ExpectPooledCheckRefuses(ZELKOR_MC_GRID_RUN, m_dir.Path().string(), Metabase(), *task, c.message);
  }
}

// Two attributes alike in every row: a notice, but only from a silent
// check; the check itself passes.
TEST_P(MCGridRunTest, CorrelationNoticesComeOnlyFromASilentCheck) {
  ASSERT_TRUE(Ready());
  LoadPoints();
  ASSERT_FALSE(HasFailure());
  CQZTaskMC* task = MakeTask(kMCAlgorithmKMeans);
  ASSERT_NE(task, nullptr);
  ASSERT_NE(AddMCLiteral(FirstMCCedent(*task), m_attributes[kCopyOfA]), nullptr);
  CMCTaskMC procedure(task);
  ASSERT_TRUE(procedure.LoadSettings());
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "not silent");
    CQZValidator validator;
    validator.SetSilent(silent);
    EXPECT_TRUE(procedure.CheckGenerovani(validator));
    std::vector<std::string> notices;
    for (const CQZValidatorItem& item : validator.Items())
      if (item.kind == CQZValidatorItem::Info)
        notices.push_back(item.text);
    EXPECT_EQ(validator.GetInfoCount(), static_cast<int32_t>(notices.size()));
    if (!silent) {
      EXPECT_TRUE(notices.empty()) << testing::PrintToString(notices);
      continue;
    }
    ASSERT_EQ(notices.size(), 1u) << testing::PrintToString(notices);
    EXPECT_EQ(notices[0], "Strong correlation of 1.000 between attributes 'a' and 'd'. Consired removing one of "
                          "them from the list of attributes for clustering.");
  }
}

// The edges of a generation, each on its own task run in this process:
// what is stored, how many clusterings were offered, whether the run was
// cut short.
TEST_P(MCGridRunTest, GenerationEdges) {
  ASSERT_TRUE(Ready());
  LoadPoints();
  ASSERT_FALSE(HasFailure());
  // An algorithm type the worker does not know.
  CDBMCAlgorithmType unknown;
  unknown.SetID(4);
  MCRunUserBreak userBreak;
  struct Case {
    const char* name;
    int32_t algorithm;
    std::function<bool(CQZTaskMC&)> set;
    int32_t stored;
    int64_t offered;
    bool interrupted;
    // The run's services (break, clock); none by default.
    std::function<void(CMCTaskMC&)> serve = {};
  };
  // The conditions grp = H and grp = L (five rows each), the cluster
  // counts from low to high.
  auto byGroup = [this](int32_t low, int32_t high) {
    return [this, low, high](CQZTaskMC& task) {
      task.SetTargetClusterMin(low);
      task.SetTargetClusterMax(high);
      task.SetFreqTotalMin(high);
      auto* condition = static_cast<CQZFTCedentSettings*>(task.GetCedentSettingsArray(4).GetAt(0));
      condition->GetCedentRecord()->SetLengths(1, 1);
      return AddTaskLiteral(task, 4, m_attributes[kGroup]);
    };
  };
  const Case cases[] = {
      // One cluster count: one clustering per attribute set, the HAC merging
      // from the single rows down to it.
      {"TargetClusterMin = TargetClusterMax", kMCAlgorithmHierarchical,
       [](CQZTaskMC& task) {
         task.SetTargetClusterMax(2);
         return true;
       },
       4, 4, false},
      // Conditions of five rows each with counts from five: no clustering.
      {"a condition of TargetClusterMin rows", kMCAlgorithmKMeans, byGroup(5, 6), 0, 0, false},
      // The same conditions with a lowest count below their rows: each set
      // of each condition clustered once.
      {"a condition of more rows than the lowest count", kMCAlgorithmHierarchical, byGroup(4, 4), 8, 8, false},
      {"HypothesesCountMax 1", kMCAlgorithmKMeans,
       [](CQZTaskMC& task) {
         task.SetHypothesesCountMax(1);
         return true;
       },
       1, 1, true},
      // Every clustering has a cluster of fewer rows than six: offered all
      // the same.
      {"FreqClusterMin above every clustering", kMCAlgorithmBisection,
       [](CQZTaskMC& task) {
         task.SetFreqClusterMin(6);
         return true;
       },
       0, 8, false},
      {"algorithm type 4", kMCAlgorithmKMeans,
       [&unknown](CQZTaskMC& task) {
         task.GetProcedureRecord()->SetAlgorithmType(&unknown);
         return true;
       },
       0, 0, true},
      // A user break or the time limit stops the run at its first step,
      // without a message.
      {"a user break", kMCAlgorithmKMeans, [](CQZTaskMC&) { return true; }, 0, 0, true,
       [&userBreak](CMCTaskMC& procedure) { procedure.SetGenerationBreak(&userBreak); }},
      {"the time limit", kMCAlgorithmKMeans, [](CQZTaskMC&) { return true; }, 0, 0, true,
       [](CMCTaskMC& procedure) { procedure.SetGenerationTimeLimit(1, &MCRunSecondsApart); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQZTaskMC* task = MakeTask(c.algorithm);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(c.set(*task));
    CMCTaskMC procedure(task);
    ASSERT_TRUE(procedure.LoadSettings());
    if (c.serve)
      c.serve(procedure);
    CQZValidator validator;
    ASSERT_TRUE(procedure.CheckGenerovani(validator)) << task->GetTaskRecord()->GetGenerationMsg();
    ASSERT_TRUE(procedure.InitGenerovani(CMCTaskMC::kPlatformType)) << task->GetTaskRecord()->GetGenerationMsg();
    EXPECT_TRUE(procedure.IsRunning());
    EXPECT_TRUE(procedure.Generovani());
    const CDBTask& row = *task->GetTaskRecord();
    EXPECT_EQ(task->GetHypotheses().GetSize(), c.stored);
    EXPECT_EQ(row.GetGenerationNrOfTests(), c.offered);
    EXPECT_EQ(row.IsGenerationInterrupted(), c.interrupted);
    EXPECT_EQ(Counted("tiHypothesisMC", "Count(*)", "TaskID = " + std::to_string(row.GetID())), c.stored);
    if (c.stored == 1) {
      EXPECT_NE(row.GetGenerationMsg().find("Too many hypotheses found!"), std::string::npos);
    }
    if (c.serve) {
      EXPECT_EQ(row.GetGenerationMsg(), "");
    }
    procedure.DoneGenerovani();
    EXPECT_FALSE(procedure.IsRunning());
    task->GetProcedureRecord()->SetAlgorithmType(nullptr);
  }

  // Without the category of the first row's value of c, the start fails
  // naming that row, counted from 1.
  CQZTaskMC* task = MakeTask(kMCAlgorithmKMeans);
  ASSERT_NE(task, nullptr);
  CQZAttribute& c = *m_attributes[kC];
  ASSERT_TRUE(c.BuildCategoryCards(task->GetTaskRecord()->GetID()));
  const int32_t first = c.GetCategoryIndexOfRow(0, false);
  ASSERT_GE(first, 0);
  CQZCategory* category = c.Categories().GetCategory(first);
  ASSERT_TRUE(RemoveAndDestroy(category));
  c.ReleaseBitStrings();
  CMCTaskMC procedure(task);
  ASSERT_TRUE(procedure.LoadSettings());
  CQZValidator validator;
  ASSERT_TRUE(procedure.CheckGenerovani(validator)) << task->GetTaskRecord()->GetGenerationMsg();
  EXPECT_FALSE(procedure.InitGenerovani(CMCTaskMC::kPlatformType));
  EXPECT_NE(task->GetTaskRecord()->GetGenerationMsg().find(
                "No category of attribute 'c' contains the value of row 1! Update categories definition to cover "
                "all the values found in the database column!"),
            std::string::npos)
      << task->GetTaskRecord()->GetGenerationMsg();
}

// No clusters at all: K-means fails at its first count. Through the pooler
// what the run found is stored as the generation left it, the task marked
// interrupted with the error as its message, and the run says that its
// generation ended in that error.
TEST_P(MCGridRunTest, AnAlgorithmErrorIsStoredAsTheRunLeftItAndSaid) {
  ASSERT_TRUE(Ready());
  LoadPoints();
  ASSERT_FALSE(HasFailure());
  CQZTaskMC* task = MakeTask(kMCAlgorithmKMeans);
  ASSERT_NE(task, nullptr);
  task->SetTargetClusterMin(0);
  task->SetTargetClusterMax(0);
  ASSERT_TRUE(task->GetProcedureRecord()->Save());
  GridPoolerRequest request;
  request.workerProgram = ZELKOR_MC_GRID_RUN;
  request.folder = m_dir.Path().string();
  std::vector<GridPoolerJob> ran;
  GridRunOutcome outcome;
  test::ErrorLogWatch errors;
  ASSERT_TRUE(RunGridPooler(request, Metabase(), *task, ran, &outcome)) << errors.NewText();
  const std::string error = "K-Means algorithm error (0)";
  EXPECT_EQ(outcome.generationError, error);
  EXPECT_EQ(outcome.hypotheses, 0);
  const std::string ofTask = "TaskID = " + std::to_string(task->GetTaskRecord()->GetID());
  EXPECT_EQ(Counted("taTask", "TaskGenerationStatus", ofTask), kTaskInterrupted);
  EXPECT_EQ(StoredText("taTask", "GenerationMsg", ofTask), error);
}

ZELKOR_ON_BOTH_DRIVERS(MCGridRunTest);

} // namespace
} // namespace zelkor
