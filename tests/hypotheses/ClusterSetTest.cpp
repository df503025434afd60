// Cluster sets over a real metabase: a set stored with its nested clusters
// and centre vectors loads back with its texts, statistics and cluster
// assignment; a vector naming a setting its task lacks fails the load; a
// removed set leaves no row. The statistics' measures on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../model/ObjectModelFixture.h"
#include "LoansMatrix.h"
#include "core/values/CRandMother.h"
#include "core/dialogs/CSExtListBoxHiliteArray.h"
#include "core/process/LoadOptions.h"
#include "counting/CMCCetnost.h"
#include "hypotheses/CQZDataColumnHypotezaMC.h"
#include "hypotheses/CQZHypothesisMC.h"
#include "hypotheses/MCAttributeSet.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/TagArray.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "support/ErrorLogWatch.h"
#include "support/ListedObjects.h"
#include "tasks/CQZTaskMC.h"

namespace zelkor {
namespace {

// One cluster of a set to build: the index of its parent among the plans
// before it (-1 none), ClusterIndex, Freq, IntraDistanceAvg, centre and
// RowIndexStr.
struct ClusterPlan {
  // A parent has to stand before its children in the list, as AddClusterSet looks it up among the
  // clusters already made.
  int parent;
  // Counted from 0 among the children of one parent, while the path in the texts counts from 1:
  // indices 0, 1, 1 from the top down read as 1.2.2.
  int32_t index;
  int32_t freq;
  double intraAvg;
  // One value for each attribute of the task in literal order, so at most three here.
  std::vector<double> centre;
  std::string rowIndexStr;
};

class ClusterSetTest : public test::ObjectModelTest {
protected:
  // Leaves early when the base fixture is not ready; each test then fails on its own
  // ASSERT_TRUE(Ready()). The rows are written by SQL before the tests load, so the first load
  // already sees the new names.
  void SetUp() override {
    ObjectModelTest::SetUp();
    if (!Ready())
      return;
    test::InsertLoansMatrix([this](const std::string& sql) { Execute(sql); });
    // Age keeps its three named categories (young, mid, old).
    Execute("UPDATE tmQuantity SET Name = 'Age' WHERE QuantityID = 1");
    Execute("UPDATE tmQuantity SET Name = 'Income' WHERE QuantityID = 2");
    Execute("UPDATE tmQuantity SET Name = 'Region' WHERE QuantityID = 3");
  }

  // Switches on the model parts and the MC results in the shared options before loading. The
  // answer is returned and not asserted, since one test discards it and reads the error log
  // instead.
  bool LoadModelAnswer() {
    LoadOptions& options = LoadOptions::Current();
    options.MainData = options.TaskDescription = options.SourceData = options.Interpretation = true;
    options.MCResult = true;
    return Root().LoadData();
  }
  CQZAttribute* Attribute(int32_t id) { return static_cast<CQZAttribute*>(Root().Attributes().FindByID(id)); }

  // A clustering task of the algorithm with the three attributes in its
  // first cedent, in attribute order.
  CQZTaskMC* AddTask(int32_t algorithm) {
    // The checks here are EXPECT and not ASSERT because a fatal assertion needs a function
    // returning void; callers test the returned pointer.
    auto task = std::make_unique<CQZTaskMC>("MC" + std::to_string(algorithm), Root().TaskGroups().GetDefaultGroup(),
                                            static_cast<CQZDataTable*>(Root().DataTables().FindByID(1)));
    EXPECT_TRUE(task->Add());
    // After the handover the local pointer no longer owns the task, so all further work goes
    // through added, which is null when the task was not registered.
    CQZTaskMC* added = HandOverIfRegistered(std::move(task));
    if (added == nullptr)
      return nullptr;
    // The subtype and the algorithm sit in two records, and each needs its own Save to outlast the
    // restart the tests make.
    added->GetTaskRecord()->SetTaskSubType(FindDBTaskSubType(CQZTaskMC::kTaskSubType));
    EXPECT_TRUE(added->GetTaskRecord()->Save());
    added->GetProcedureRecord()->SetAlgorithmType(FindDBRow<CDBMCAlgorithmType>(algorithm, GetGlobalMetabaseTables()));
    EXPECT_TRUE(added->GetProcedureRecord()->Save());
    CQZMCCedentSettings* cedent = added->GetCedentSettingsArray().GetCedent(0);
    // The order of this loop fixes the order of the literals, on which the centre values, the
    // vector positions and the expected texts all rely.
    for (int32_t attribute = 1; attribute <= 3; ++attribute) {
      auto literal = std::make_unique<CQZMCLiteralSettings>(cedent, Attribute(attribute), -1);
      EXPECT_TRUE(literal->Add());
      // The cedent's list is what the test reads.
      static_cast<void>(HandOverIfRegistered(std::move(literal)));
    }
    return added;
  }
  // Lists the settings of the first cedent in their stored order, so that index i here matches
  // component i of a centre.
  static std::vector<CQZMCLiteralSettings*> Literals(CQZTaskMC& task) {
    std::vector<CQZMCLiteralSettings*> literals;
    const auto& list = task.GetCedentSettingsArray().GetCedent(0)->GetLiterals();
    for (int32_t at = 0; at < list.GetSize(); ++at)
      literals.push_back(static_cast<CQZMCLiteralSettings*>(list.GetLiteral(at)));
    return literals;
  }

  // The set with its clusters and vectors, stored and valid; its ID.
  int32_t AddClusterSet(CQZTaskMC& task, int32_t freq, double extra, const std::vector<ClusterPlan>& plans) {
    // Stores from the top down: first the set, then each cluster under its parent, then the
    // cluster's vectors. Each step needs the object made before it. Returns -1 when the set was
    // not registered, which the callers' ASSERT_GT(..., 0) catches.
    auto set = std::make_unique<CQZHypothesisMC>(&task, freq, -1, extra, 1);
    EXPECT_TRUE(set->Add());
    CQZHypothesisMC* added = HandOverIfRegistered(std::move(set));
    if (added == nullptr)
      return -1;
    const std::vector<CQZMCLiteralSettings*> literals = Literals(task);
    std::vector<CQZMCCluster*> made;
    for (const ClusterPlan& plan : plans) {
      CQZMCCluster* parent = plan.parent < 0 ? nullptr : made[static_cast<size_t>(plan.parent)];
      // The plan gives only the average distance; half and double of it fill the other two, so 0.2
      // is stored with 0.1 and 0.4.
      auto cluster = std::make_unique<CQZMCCluster>(CDBMCCluster::NewID(), added, parent, plan.index, plan.freq,
                                                    nullptr, 0, plan.intraAvg, plan.intraAvg / 2, plan.intraAvg * 2);
      // Must be set before the cluster is added, as nothing saves its record again afterwards.
      cluster->GetClusterRecord()->SetRowIndexStr(plan.rowIndexStr);
      made.push_back(test::AddListed(std::move(cluster)));
      for (size_t i = 0; i < plan.centre.size(); ++i) {
        auto vector = std::make_unique<CQZMCVector>(made.back(), literals[i]);
        vector->SetValue(plan.centre[i]);
        EXPECT_NE(AddAndHandOver(std::move(vector)), nullptr);
      }
    }
    // The set is marked valid last, once all its clusters and vectors are stored.
    EXPECT_TRUE(added->GetHypothesisRecord()->SetValid(true));
    return added->GetHypothesisRecord()->GetID();
  }

  // The tests carry task IDs, not pointers, across StartProcess and find the reloaded objects
  // here. Gives null for an unknown ID or a task of another kind.
  CQZTaskMC* LoadedTask(int32_t taskID) {
    for (CDBWrap* wrap : Root().Tasks())
      if (wrap->GetRecord()->GetID() == taskID)
        return dynamic_cast<CQZTaskMC*>(wrap);
    return nullptr;
  }
  // Insists on exactly one set in the task, so a lost or doubled set also shows up as null.
  CQZHypothesisMC* LoadedSet(int32_t taskID) {
    CQZTaskMC* task = LoadedTask(taskID);
    if (task == nullptr || task->GetHypotheses().GetSize() != 1)
      return nullptr;
    return dynamic_cast<CQZHypothesisMC*>(task->GetHypotheses().GetHypothesis(0));
  }

  static std::string ClusterTexts(const CQZHypothesisMC& set) {
    std::string texts;
    for (int32_t at = 0; at < set.GetClusters().GetSize(); ++at)
      texts += set.GetClusters().GetCluster(at)->GetText() + "\n";
    return texts;
  }
};

// A flat set whose sizes add up to 10. The Age values 0.5 and 0.25 are chosen to fall on a
// category and halfway between two, for the centre texts checked later.
const std::vector<ClusterPlan> kKMeansPlans = {
    {-1, 0, 4, 0.1, {0, 0, 0}, ""},
    {-1, 1, 3, 0.2, {0.5, 1, 0}, ""},
    {-1, 2, 2, 0.3, {1, 0, 1}, ""},
    {-1, 3, 1, 0.4, {0.25, 1, 1}, ""},
};
// Cluster 1 split into 1.1 and 1.2, then 1.2 into 1.2.1 and 1.2.2.
const std::vector<ClusterPlan> kBisectionPlans = {
    {-1, 0, 10, 0.5, {0.5, 0.5, 0.5}, ""}, {0, 0, 4, 0.2, {0, 0, 0}, ""},   {0, 1, 6, 0.4, {1, 1, 0.5}, ""},
    {2, 0, 2, 0.1, {1, 1, 0}, ""},         {2, 1, 4, 0.3, {1, 1, 1}, ""},
};
// The number of rows listed in each string equals the size beside it, 3 and 2. The first string
// nests its groups to show that they are flattened on reading, and row 4 is left out of both on
// purpose.
const std::vector<ClusterPlan> kHierarchyPlans = {
    {-1, 0, 3, 0.2, {0, 0, 0}, "{{0,3},{5}}"},
    {-1, 1, 2, 0.1, {1, 1, 1}, "{1,2}"},
};

TEST_P(ClusterSetTest, SetsLoadBackWithTheirClustersTextsAndStatistics) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadModelAnswer());
  CQZTaskMC* kMeans = AddTask(kMCAlgorithmKMeans);
  CQZTaskMC* bisection = AddTask(kMCAlgorithmBisection);
  CQZTaskMC* hierarchy = AddTask(kMCAlgorithmHierarchical);
  ASSERT_TRUE(kMeans != nullptr && bisection != nullptr && hierarchy != nullptr);
  // Taken now because the objects are looked up again by ID after the restart.
  const int32_t ids[] = {kMeans->GetTaskRecord()->GetID(), bisection->GetTaskRecord()->GetID(),
                         hierarchy->GetTaskRecord()->GetID()};
  ASSERT_GT(AddClusterSet(*kMeans, 10, 0.5, kKMeansPlans), 0);
  ASSERT_GT(AddClusterSet(*bisection, 10, 0, kBisectionPlans), 0);
  ASSERT_GT(AddClusterSet(*hierarchy, 5, 0.4, kHierarchyPlans), 0);
  // Only the root of the bisection tree is stored with parent -1; the other four clusters name a
  // real parent.
  EXPECT_EQ(Count("tiMCCluster", "TaskID = " + std::to_string(ids[1]) + " AND MCParentClusterID = -1"), 1);
  // Five clusters with three attributes each make 15 vector rows.
  EXPECT_EQ(Count("tiMCVectorI", "TaskID = " + std::to_string(ids[1])), 15);

  // From here on the checks read what came back from the metabase, not the objects built above.
  StartProcess();
  test::ErrorLogWatch log;
  ASSERT_TRUE(LoadModelAnswer()) << log.NewText();
  CQZHypothesisMC* k = LoadedSet(ids[0]);
  CQZHypothesisMC* b = LoadedSet(ids[1]);
  CQZHypothesisMC* h = LoadedSet(ids[2]);
  ASSERT_TRUE(k != nullptr && b != nullptr && h != nullptr);

  struct Expected {
    CQZHypothesisMC* set;
    const char* text;
    // The bisection set keeps these counts apart: five clusters in all, one at the top and three
    // leaves (1.1, 1.2.1 and 1.2.2). Its text and its statistics count the leaves, hence 3C and
    // not 5C.
    int32_t clusters, topLevel, leaves, statisticsCount;
  };
  const Expected expected[] = {
      {k, "4C,3A: (Age, Income, Region)", 4, 4, 4, 4},
      {b, "3C,3A: (Age, Income, Region)", 5, 1, 3, 3},
      {h, "2C,3A: (Age, Income, Region)", 2, 2, 2, 2},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.text);
    EXPECT_EQ(e.set->GetText(), e.text);
    EXPECT_EQ(e.set->GetClusters().GetSize(), e.clusters);
    EXPECT_EQ(e.set->CountTopLevelClusters(), e.topLevel);
    EXPECT_EQ(e.set->CountLeafClusters(), e.leaves);
    EXPECT_EQ(e.set->GetStatistics().GetClusterCount(), e.statisticsCount);
    EXPECT_EQ(e.set->GetLength(), 3);
  }
  // Nesting, path names and centres, in level order.
  EXPECT_EQ(ClusterTexts(*b), "1: Size= 10; {Age= 0.50000000, Income= 0.50000000, Region= 0.50000000}\n"
                              "1.1: Size= 4; {Age= 0.00000000, Income= 0.00000000, Region= 0.00000000}\n"
                              "1.2: Size= 6; {Age= 1.00000000, Income= 1.00000000, Region= 0.50000000}\n"
                              "1.2.1: Size= 2; {Age= 1.00000000, Income= 1.00000000, Region= 0.00000000}\n"
                              "1.2.2: Size= 4; {Age= 1.00000000, Income= 1.00000000, Region= 1.00000000}\n");
  // The last in level order is 1.2.2. Levels count from 0 at the top, so its grandparent is the
  // root and its level tag reads 2.
  const CQZMCCluster* deepest = b->GetClusters().GetCluster(4);
  std::string tag;
  EXPECT_TRUE(deepest->GetParent()->GetParent()->IsTopLevel());
  EXPECT_TRUE(const_cast<CQZMCCluster*>(deepest)->GetTagValue(tag, "clusterlevel"));
  EXPECT_EQ(tag, "2");
  EXPECT_EQ(CQZMCVector::FormatVectorValues(deepest->GetVectors()), "(1.00000000; 1.00000000; 1.00000000)");
  // Template tags and loops of the set, a cluster and a vector.
  TagArray* loop = nullptr;
  // On the set this loop runs over all five clusters, nested ones included; the same name asked of
  // a cluster below gives only its direct children, two for the root.
  ASSERT_TRUE(b->GetTagArray(loop, "MCCluster"));
  EXPECT_EQ(loop->GetTagSize(), 5);
  ASSERT_TRUE(const_cast<CQZMCCluster*>(deepest)->GetTagArray(loop, "MCVector"));
  EXPECT_EQ(loop->GetTagSize(), 3);
  ASSERT_TRUE(b->GetClusters().GetCluster(0)->GetTagArray(loop, "MCCluster"));
  EXPECT_EQ(loop->GetTagSize(), 2);
  EXPECT_TRUE(b->GetTagValue(tag, "Freq"));
  EXPECT_EQ(tag, "10");
  EXPECT_TRUE(b->GetClusters().GetCluster(0)->GetTagValue(tag, "IsTopLevel"));
  EXPECT_EQ(tag, "Y");
  EXPECT_TRUE(deepest->GetVectors().GetVector(2)->GetTagValue(tag, "Name"));
  EXPECT_EQ(tag, "Region= 1.00000000");
  // Sorted by final cluster count first.
  EXPECT_EQ(k->CompareForSort(*b), 1);
  EXPECT_EQ(b->CompareForSort(*k), -1);
  EXPECT_EQ(k->CompareForSort(*k), 0);
  // The statistics of the bisection set: its three leaves.
  const CMCCetnost& statistics = b->GetStatistics();
  // The leaves hold 4 + 2 + 4 = 10 objects. Adding the inner clusters of 10 and 6 as well would
  // count the same objects again.
  EXPECT_EQ(statistics.GetSizeSum(), 10);
  EXPECT_EQ(statistics.GetSizeMin(), 2);
  // Each leaf's average weighs by its size: (0.8 + 0.2 + 1.2) / 10 = 0.22.
  EXPECT_DOUBLE_EQ(statistics.GetWeightedMean(), (4 * 0.2 + 2 * 0.1 + 4 * 0.3) / 10);
  EXPECT_EQ(statistics.GetAverageValue(), 0); // no extra distance
  EXPECT_TRUE(std::isnan(statistics.GetClassMatchRatio()));

  // Centre texts over the named categories young, mid, old.
  const CQZMCVector* midAge = k->GetClusters().GetCluster(1)->GetVectors().GetVector(0);
  // Three categories lie at 0, 0.5 and 1, so 0.25 is halfway between young and mid and the text
  // gives each 50 %.
  const CQZMCVector* quarterAge = k->GetClusters().GetCluster(3)->GetVectors().GetVector(0);
  EXPECT_EQ(midAge->GetText(), "mid");
  EXPECT_EQ(quarterAge->GetText(), "young {50 % : 50 %} mid");

  // Highlight parts spell the text.
  CSExtListBoxHiliteArray parts;
  // The parts joined together differ slightly from GetText: a space follows the first comma and
  // the brackets around the attributes are gone.
  k->GetHighlightParts(parts, 0);
  std::string spelled;
  for (const auto& part : parts)
    spelled += part.text;
  EXPECT_EQ(spelled, "4C, 3A: Age, Income, Region");

  // Rows of the hierarchical set by their clusters' RowIndexStr.
  const CQZMCCluster* first = h->GetClusters().GetCluster(0);
  // AssignToCluster measures through these views, so they must follow the literal order of the
  // hierarchical task, and the weights have to be normalised before any distance is taken.
  std::vector<const MCLiteralView*> views;
  // The distances weigh each attribute by its normalised weight.
  for (CQZTaskMC* task : {LoadedTask(ids[0]), LoadedTask(ids[2])})
    ASSERT_TRUE(task->GetCedentSettingsArray().GetCedent(0)->GetLiterals().NormalizeWeights());
  for (CQZMCLiteralSettings* literal : Literals(*dynamic_cast<CQZTaskMC*>(h->GetTask())))
    views.push_back(literal);
  const MCAttributeSet attributes(views);
  CRandMother random(7);
  CDoubleArray values;
  for (double x : {0.0, 0.0, 0.0})
    values.Add(x);
  // Starts away from 0 so that the next check proves the call wrote it.
  double distance = 1;
  EXPECT_EQ(h->AssignToCluster(3, values, distance, attributes, 1, random), first);
  EXPECT_DOUBLE_EQ(distance, 0);
  // The nested groups {0,3} and {5} come out as one list of rows.
  EXPECT_EQ(first->GetMemberRows(), (std::vector<int32_t>{0, 3, 5}));
  // Row 4 stands in neither cluster's list, so there is no cluster and the distance is not a
  // number, even though the values equal the first centre.
  EXPECT_EQ(h->AssignToCluster(4, values, distance, attributes, 1, random), nullptr);
  EXPECT_TRUE(std::isnan(distance));
  // K-means: the nearest centre, no draw without a tie.
  const int32_t draws = random.GetDrawCount();
  // The values are the centre of cluster 0 itself, at distance 0, and no other centre matches
  // them, so the random source must stay untouched.
  EXPECT_EQ(k->AssignToCluster(0, values, distance, attributes, 1, random), k->GetClusters().GetCluster(0));
  EXPECT_EQ(random.GetDrawCount(), draws);
}

// Rows 0-7 over Age (young, mid, old; row 7 in none), Income and Region.
const std::vector<std::vector<int32_t>> kClusterColumnCards[] = {
    {{0, 3, 6}, {1, 4}, {2, 5}}, {{0, 1, 2, 3}, {4, 5, 6, 7}}, {{0, 2, 4, 6}, {1, 3, 5, 7}}};
// Must exceed the highest row named in the cards above, which is 7.
constexpr int32_t kClusterColumnRows = 8;

// A column over a K-means set gives each row the position of the cluster
// its category positions fall into; the reference assigns the vector made
// here from the same cards, normalised for the cosine distance.
TEST_P(ClusterSetTest, AColumnOverASetGivesThePositionOfTheRowsCluster) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadModelAnswer());
  const int32_t distanceTypes[] = {static_cast<int32_t>(MCDistanceType::Euclidean),
                                   static_cast<int32_t>(MCDistanceType::Cosinus)};
  // Filled in the order of distanceTypes, so the second loop can pair both arrays by the same
  // index.
  std::vector<int32_t> taskIDs;
  for (int32_t distanceType : distanceTypes) {
    CQZTaskMC* task = AddTask(kMCAlgorithmKMeans);
    ASSERT_NE(task, nullptr);
    task->GetProcedureRecord()->SetDistanceType(FindDBRow<CDBMCDistanceType>(distanceType, GetGlobalMetabaseTables()));
    ASSERT_TRUE(task->GetProcedureRecord()->Save());
    // Unequal weights: the column normalises them.
    for (CQZMCLiteralSettings* literal : Literals(*task)) {
      // Weights 3, 1 and 1 become 0.6, 0.2 and 0.2 once normalised to a sum of 1. They are saved
      // raw, so the reloaded task starts from the unnormalised ones.
      literal->SetWeight(literal->GetAttribute() == Attribute(1) ? 3 : 1);
      ASSERT_TRUE(literal->Save());
    }
    const int32_t set = AddClusterSet(*task, 8, 1, kKMeansPlans);
    taskIDs.push_back(task->GetTaskRecord()->GetID());
    // The column is written straight into the table with the set's ID as its source. Its own ID is
    // 80 plus the distance type, by which it is found again after the load.
    Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
            "SourceHypothesisID, wSavedCountUsed) VALUES (" +
            std::to_string(80 + distanceType) + ", 'Cluster" + std::to_string(distanceType) + "', 1, 5, 1, " +
            std::to_string(set) + ", 0)");
  }
  StartProcess();
  ASSERT_TRUE(LoadModelAnswer());
  // The cards are handed to the reloaded attributes, as those from before the restart are gone,
  // and must be in place before PrepareSourceData.
  CardPools& pools = *Context().Cards();
  for (int32_t id = 1; id <= 3; ++id)
    test::GiveCategoryCards(pools, *Attribute(id), kClusterColumnCards[id - 1], kClusterColumnRows);
  auto* matrix = static_cast<CQZDataTable*>(Root().DataTables().FindByID(1));
  for (size_t t = 0; t < taskIDs.size(); ++t) {
    const int32_t distanceType = distanceTypes[t];
    SCOPED_TRACE(distanceType);
    auto* column = dynamic_cast<CQZDataColumnHypotezaMC*>(matrix->Columns().FindByIDLinear(80 + distanceType));
    ASSERT_NE(column, nullptr);
    CQZHypothesisMC* set = LoadedSet(taskIDs[t]);
    ASSERT_EQ(column->GetSourceHypothesis(), set);
    // Has to come before the weights are read below, as their sum of 1 is checked as the work of
    // this call.
    ASSERT_TRUE(column->PrepareSourceData());
    std::vector<const MCLiteralView*> views;
    double weights = 0;
    for (CQZMCLiteralSettings* literal : Literals(*LoadedTask(taskIDs[t]))) {
      views.push_back(literal);
      weights += literal->GetNormalizedWeight();
    }
    EXPECT_DOUBLE_EQ(weights, 1) << "normalised by the column";
    const MCAttributeSet attributes(views);
    CRandMother random(taskIDs[t]);
    std::unique_ptr<CQZValue> value = NewValue(FindMetabaseValueSubType(1), nullptr);
    std::set<std::string> seen;
    for (int32_t row = 0; row < kClusterColumnRows; ++row) {
      // Rebuilds the row's position on each attribute as index / (categories - 1). Row 4 is mid,
      // second and first, giving (0.5, 1, 0). Row 7 is in no Age card, so only two values are
      // found and NULL stays expected.
      std::vector<double> x;
      for (const auto& cards : kClusterColumnCards)
        for (size_t i = 0; i < cards.size(); ++i)
          if (std::find(cards[i].begin(), cards[i].end(), row) != cards[i].end())
            x.push_back(static_cast<double>(i) / static_cast<double>(cards.size() - 1));
      std::string expected = "NULL";
      if (x.size() == 3) {
        // Cosine values are scaled to length 1. Row 0 is (0, 0, 0), and the check for a norm above
        // 0 keeps it as it is instead of dividing by zero.
        double norm = 0;
        for (double v : x)
          norm += v * v;
        CDoubleArray values;
        for (double v : x)
          values.Add(distanceType == static_cast<int32_t>(MCDistanceType::Cosinus) && norm > 0 ? v / std::sqrt(norm)
                                                                                               : v);
        double distance = 0;
        const CQZMCCluster* cluster = set->AssignToCluster(row, values, distance, attributes, distanceType, random);
        ASSERT_NE(cluster, nullptr);
        // Positions in the column count from 1, while the cluster list counts from 0.
        expected = std::to_string(set->GetClusters().IndexOfElement(cluster) + 1);
      }
      ASSERT_TRUE(column->GetValue(*value, row));
      EXPECT_EQ(value->IsNull() ? "NULL" : value->GetText(), expected) << row;
      seen.insert(expected);
    }
    // NULL from row 7 counts as one of the values seen, so at least two different clusters must
    // occur.
    EXPECT_GE(seen.size(), 3U) << "rows fall into several clusters";
  }
}

TEST_P(ClusterSetTest, AVectorOfAnotherTasksSettingFailsTheLoadAndRemoveLeavesNoRow) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadModelAnswer());
  CQZTaskMC* task = AddTask(kMCAlgorithmKMeans);
  // Needed only for the ID of a literal setting that exists but belongs to another task.
  CQZTaskMC* other = AddTask(kMCAlgorithmKMeans);
  ASSERT_TRUE(task != nullptr && other != nullptr);
  const int32_t taskID = task->GetTaskRecord()->GetID();
  const int32_t otherID = other->GetTaskRecord()->GetID();
  ASSERT_GT(AddClusterSet(*task, 10, 0.5, kKMeansPlans), 0);
  const std::string ofTask = "TaskID = " + std::to_string(taskID);

  StartProcess();
  ASSERT_TRUE(LoadModelAnswer());
  CQZHypothesisMC* set = LoadedSet(taskID);
  ASSERT_NE(set, nullptr);
  // The set is destroyed here, so the pointer must not be used again; the checks that follow go to
  // the tables by task ID.
  ASSERT_TRUE(RemoveAndDestroy(set));
  for (const char* table : {"tiHypothesisMC", "tiMCCluster", "tiMCVectorI", "tiHypothesis"})
    EXPECT_EQ(Count(table, ofTask), 0) << table;

  // A fresh set replaces the removed one in the same task and gives the second half of the test
  // its vectors.
  ASSERT_GT(AddClusterSet(*LoadedTask(taskID), 10, 0.5, kKMeansPlans), 0);
  const int32_t foreign = Literals(*LoadedTask(otherID))[0]->GetRecord()->GetID();
  // Done by SQL, so the wrong reference is already in the metabase when the next load meets it.
  Execute("UPDATE tiMCVectorI SET MCLiteralDID = " + std::to_string(foreign) + " WHERE " + ofTask);
  StartProcess();
  // Created just before the load so that the text searched below comes from that load; the load's
  // own answer is discarded.
  test::ErrorLogWatch log;
  (void)LoadModelAnswer();
  EXPECT_NE(log.NewText().find("names no clustering attribute of its task"), std::string::npos) << log.NewText();
}

TEST_P(ClusterSetTest, ARowIndexStrBeyondTheOldRecordLimitLoadsBackWhole) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(LoadModelAnswer());
  CQZTaskMC* task = AddTask(kMCAlgorithmHierarchical);
  ASSERT_NE(task, nullptr);
  const int32_t taskID = task->GetTaskRecord()->GetID();
  std::string rows;
  // The numbers take 26890 digits and the commas and braces 7001 characters more, 33891 in all.
  for (int32_t row = 0; row < 7000; ++row)
    rows += (row == 0 ? "{" : ",") + std::to_string(row);
  rows += "}";
  // Guards the premise: with fewer rows the test would still pass but no longer reach past the
  // limit.
  ASSERT_GT(rows.size(), 32766U);
  ASSERT_GT(AddClusterSet(*task, 7000, 0.5, {{-1, 0, 7000, 0.1, {0, 0, 0}, rows}}), 0);

  StartProcess();
  ASSERT_TRUE(LoadModelAnswer());
  CQZHypothesisMC* set = LoadedSet(taskID);
  ASSERT_NE(set, nullptr);
  CQZMCCluster* cluster = set->GetClusters().GetCluster(0);
  EXPECT_EQ(cluster->GetClusterRecord()->GetRowIndexStr(), rows);
  // Nothing has assigned a row in this test, so the string is parsed explicitly before the rows
  // are read.
  ASSERT_TRUE(cluster->ParseRowIndexStr());
  EXPECT_EQ(cluster->GetMemberRows().size(), 7000U);
  // Row 6999 is the last in the string and the first to go missing if the end were cut off.
  EXPECT_TRUE(cluster->ContainsRow(6999));
}

// Parameterised tests run only once their suite is instantiated, which also has to come after the
// fixture; the plain tests below need no driver.
ZELKOR_ON_BOTH_DRIVERS(ClusterSetTest);

// The measures of the statistics, by hand-made values.
TEST(MCCetnostTest, MeasuresFollowTheirDefinitions) {
  // Before it is sized the object answers -1, which keeps "not set" apart from the 0 clusters
  // tested further down.
  CMCCetnost statistics;
  EXPECT_EQ(statistics.GetClusterCount(), -1);
  statistics.SetClusterCount(3);
  statistics.SetObjectCount(10);
  ASSERT_TRUE(statistics.SetCluster(0, 5, 0.2, 0.1, 0.4));
  ASSERT_TRUE(statistics.SetCluster(1, 3, 0.4, 0.2, 0.8));
  ASSERT_TRUE(statistics.SetCluster(2, 2, 0.1, 0.0, 0.3));
  // With three clusters the valid positions are 0 to 2, so a fourth is refused and leaves the
  // values below unaffected.
  EXPECT_FALSE(statistics.SetCluster(3, 1, 0, 0, 0));
  statistics.SetExtraDistanceAvgW(0.5);
  // Works out to (1 + 1.2 + 0.2) / 10 = 0.24, and divided by the extra distance 0.5 to 0.48.
  const double weighted = (5 * 0.2 + 3 * 0.4 + 2 * 0.1) / 10;
  // Index 0 is the object count and 1 the sum of sizes, equal here; 2 and 3 are the smallest and
  // largest size, 4 and 5 the extremes of the last distance given to SetCluster, and 6 to 8 the
  // sum and extremes of the averages. Then come the extra distance, the weighted mean and their
  // ratio.
  struct {
    int32_t index;
    double value;
  } const cases[] = {{0, 10},  {1, 10},          {2, 2},  {3, 5},  {4, 0.3},        {5, 0.8}, {6, 0.7},
                     {7, 0.1}, {8, 0.4},         {9, 0.5}, {10, weighted}, {11, weighted / 0.5}, {13, 0}};
  for (const auto& c : cases)
    EXPECT_NEAR(statistics.GetSummaryValue(c.index), c.value, 1e-12) << c.index;
  EXPECT_TRUE(std::isnan(statistics.GetSummaryValue(12))); // no class attribute
  statistics.SetClassMatchCount(4);
  EXPECT_DOUBLE_EQ(statistics.GetClassMatchRatio(), 0.4);
  // A zero divisor is answered in two ways: the distance measures fall back to 0, while the class
  // match ratio becomes not a number.
  statistics.SetExtraDistanceAvgW(0);
  EXPECT_EQ(statistics.GetAverageValue(), 0);
  statistics.SetObjectCount(0);
  EXPECT_EQ(statistics.GetWeightedMean(), 0);
  EXPECT_TRUE(std::isnan(statistics.GetClassMatchRatio()));
  // Sizing anew resets every value.
  statistics.SetClusterCount(2);
  EXPECT_EQ(statistics.GetSizeSum(), 0);
  // The count of 4 set above is forgotten and reads -1 again, so the ratio is undefined until a
  // new one is given.
  EXPECT_EQ(statistics.GetClassMatchCount(), -1);
}

// A set without leaf clusters: sums of nothing, no smallest or largest
// cluster or distance, and nothing read from the empty lists.
TEST(MCCetnostTest, ASetWithoutClustersHasSumsButNoExtremes) {
  CMCCetnost statistics;
  statistics.SetClusterCount(0);
  statistics.SetObjectCount(10);
  statistics.SetExtraDistanceAvgW(0.5);
  for (int32_t index = 0; index < CMCCetnost::kSummaryValueCount; ++index) {
    // Undefined are the extremes of size and distance, which need at least one cluster, and index
    // 12, the class match ratio, because no match count was set. All other indices must give a
    // number.
    const bool undefined = (index >= 2 && index <= 5) || index == 7 || index == 8 || index == 12;
    EXPECT_EQ(std::isnan(statistics.GetSummaryValue(index)), undefined) << index;
  }
  // Index 0 keeps the 10 objects although the sizes in index 1 sum to 0. The weighted mean is then
  // 0 / 10 and its ratio to the extra distance 0 / 0.5, both 0.
  const struct {
    int32_t index;
    double value;
  } sums[] = {{0, 10}, {1, 0}, {6, 0}, {9, 0.5}, {10, 0}, {11, 0}};
  for (const auto& c : sums)
    EXPECT_EQ(statistics.GetSummaryValue(c.index), c.value) << c.index;
}

} // namespace
} // namespace zelkor
