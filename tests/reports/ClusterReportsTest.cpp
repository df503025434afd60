// The reports and summary lines of cluster sets over a fresh metabase,
// compared with golden texts: flat K-means clusters, a bisection tree with
// its drawing, a task without class attribute, no objects, and a set
// without any cluster.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ReportModelFixture.h"
#include "hypotheses/CQZHypothesisMC.h"
#include "schema/results/CDBMCCluster.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "support/ListedObjects.h"
#include "tasks/CQZTaskMC.h"

namespace zelkor {
namespace {

using namespace test;

// One cluster to store: the index of its parent among the plans before it
// (-1 none), ClusterIndex, Freq, the three intra-cluster distances and the
// centre, one value per attribute.
struct ClusterReportPlan {
  int parent;
  int32_t index;
  int32_t freq;
  double avg, min, max;
  std::vector<double> centre;
};

// A set to store: the task's algorithm, clustering attributes and class
// attribute (0 none), the set's counts and its clusters.
struct ClusterReportSet {
  int32_t algorithm;
  std::vector<int32_t> attributes;
  int32_t classAttribute;
  int32_t freq, freqClass;
  double extra;
  std::vector<ClusterReportPlan> clusters;
};

class ClusterReportsTest : public ReportModelTest {
protected:
  // The task with the set stored as its hypothesis 1; the task's ID.
  int32_t AddClusterSet(const std::string& name, const ClusterReportSet& plan, bool withCondition) {
    auto* task = AddTask<CQZTaskMC>(name);
    if (task == nullptr)
      return -1;
    task->GetTaskRecord()->SetTaskSubType(FindDBTaskSubType(CQZTaskMC::kTaskSubType));
    EXPECT_TRUE(task->GetTaskRecord()->Save());
    task->GetProcedureRecord()->SetAlgorithmType(FindDBRow<CDBMCAlgorithmType>(plan.algorithm, GetGlobalMetabaseTables()));
    if (plan.classAttribute != 0)
      task->SetTargetClass(Attribute(plan.classAttribute));
    EXPECT_TRUE(task->GetProcedureRecord()->Save());
    std::vector<CQZMCLiteralSettings*> literals;
    for (int32_t attribute : plan.attributes)
      literals.push_back(TableSetting<CQZMCLiteralSettings>(task->GetCedentSettingsArray().GetCedent(0), attribute));
    CQZFTLiteralSettings* condition = withCondition ? Setting(*task, CedentType::Condition, kReportRegion) : nullptr;

    auto set = std::make_unique<CQZHypothesisMC>(task, plan.freq, plan.freqClass, plan.extra, 1);
    EXPECT_TRUE(set->Add());
    CQZHypothesisMC* added = HandOverIfRegistered(std::move(set));
    if (added == nullptr)
      return -1;
    std::vector<CQZMCCluster*> made;
    for (const ClusterReportPlan& c : plan.clusters) {
      CQZMCCluster* parent = c.parent < 0 ? nullptr : made[static_cast<size_t>(c.parent)];
      auto cluster = std::make_unique<CQZMCCluster>(CDBMCCluster::NewID(), added, parent, c.index, c.freq, nullptr, 0,
                                                    c.avg, c.min, c.max);
      made.push_back(test::AddListed(std::move(cluster)));
      for (size_t i = 0; i < c.centre.size(); ++i) {
        auto vector = std::make_unique<CQZMCVector>(made.back(), literals[i]);
        vector->SetValue(c.centre[i]);
        EXPECT_NE(AddAndHandOver(std::move(vector)), nullptr);
      }
    }
    if (condition != nullptr) {
      CQZFTCedent generated;
      auto literal = std::make_unique<CQZFTLiteral>(&generated, condition, 0);
      literal->InsertCategory(Attribute(kReportRegion)->Categories().GetCategory(0));
      EXPECT_GE(generated.Literals().Add(literal), 0);
      EXPECT_TRUE(added->GetCedent(HypothesisPosition::Condition).CopyFromGenerated({&generated}));
    }
    EXPECT_TRUE(added->GetHypothesisRecord()->SetValid(true));
    return task->GetTaskRecord()->GetID();
  }
};

TEST_P(ClusterReportsTest, ReportsOfClusterSetsMatchTheirGoldenTexts) {
  ASSERT_TRUE(Ready());
  struct Case {
    const char* file;
    ClusterReportSet set;
    bool withCondition;
    int32_t taskID = -1;
  };
  Case cases[] = {
      // Flat clusters: no hierarchy; two attributes: three dashes in the
      // totals; a class attribute: its class-match line.
      {"mc-kmeans.txt",
       {kMCAlgorithmKMeans,
        {kReportSex, kReportSize},
        kReportGrade,
        10,
        7,
        0.5,
        {{-1, 0, 5, 0.2, 0.1, 0.4, {0, 0}}, {-1, 1, 3, 0.4, 0.2, 0.8, {1, 0.5}}, {-1, 2, 2, 0.1, 0, 0.3, {0.5, 1}}}},
       true},
      // One root, two children, two grandchildren under the first child;
      // no class attribute.
      {"mc-bisection.txt",
       {kMCAlgorithmBisection,
        {kReportSex, kReportSize, kReportScore},
        0,
        10,
        -1,
        0.25,
        {{-1, 0, 10, 0.5, 0, 1.5, {0.5, 0.5, 0.5}},
         {0, 0, 6, 0.3, 0, 1, {0, 0, 1}},
         {0, 1, 4, 0.2, 0.1, 0.6, {1, 1, 0}},
         {1, 0, 2, 0.1, 0, 0.2, {0, 0, 0.5}},
         {1, 1, 4, 0.15, 0.05, 0.3, {0, 0.5, 1}}}},
       false},
      // No object satisfied the condition.
      {"mc-zero.txt", {kMCAlgorithmKMeans, {kReportSex, kReportSize}, kReportGrade, 0, 0, 0, {{-1, 0, 0, 0, 0, 0, {0, 0}}}},
       false},
      // No cluster at all: no smallest or largest of anything.
      {"mc-no-clusters.txt", {kMCAlgorithmKMeans, {}, 0, 10, -1, 0.5, {}}, false},
  };
  for (Case& c : cases) {
    c.taskID = AddClusterSet(c.file, c.set, c.withCondition);
    ASSERT_GT(c.taskID, 0) << c.file;
  }
  Reload();
  for (const Case& c : cases) {
    const std::string report = ReportText(Loaded<CQZHypothesisMC>(c.taskID, 1));
    ExpectGolden(report, c.file);
    EXPECT_EQ(SummaryValueCount(report), 13u) << c.file;
  }
}

ZELKOR_ON_BOTH_DRIVERS(ClusterReportsTest);

} // namespace
} // namespace zelkor
