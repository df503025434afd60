// Exploration-tree results over a real metabase: a small forest loads into
// its objects with their texts and counts, rows that point outside their
// hypothesis fail the load, Remove leaves no row; the decision rules of the
// forest against a brute-force list of its trees; the trees under
// construction (copies and counts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../model/ObjectModelFixture.h"
#include "LoansMatrix.h"
#include "core/files/AppLog.h"
#include "core/dialogs/CSExtListBoxHiliteArray.h"
#include "core/process/LoadOptions.h"
#include "core/values/Numbers.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/DatabaseSwitches.h"
#include "hypotheses/CGenerovaniETTree.h"
#include "hypotheses/CQZDataColumnHypotezaET.h"
#include "hypotheses/CQZFTCedentPart.h"
#include "hypotheses/CQZHypothesisET.h"
#include "hypotheses/ETDecisionRules.h"
#include "model/CQZMetabase.h"
#include "model/CQZObjectArray.h"
#include "model/ObjectOwnership.h"
#include "model/TagArray.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/results/CDBETRule.h"
#include "schema/results/CDBETSplit.h"
#include "schema/results/CDBETTree.h"
#include "schema/results/CDBETTrunk.h"
#include "schema/results/CDBFTCedent.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTaskET.h"
#include "support/ErrorLogWatch.h"
#include "support/FaultLoop.h"
#include "tasks/CQZETLiteralSettings.h"
#include "tasks/CQZTaskET.h"

namespace zelkor {
namespace {

// The forest of hypothesis 1 (rows 100 in all, 60 of the root class low):
//   S1 Sex: B1 m -> {S3 Age1: B5 young, B6 mid, B7 old | S4 Age1: B8 young, B9 old}, B2 f
//   S2 Age1: B3 young, B4 old -> {S5 Sex: B11 m, B12 f}, B10 (a category of Age5)
// Hypothesis 2 has one split S20 with one branch B20; hypothesis 3 has no
// split and every row in its class.
struct ETTestSplit {
  // The parent is the ID of the branch the split hangs under. Both -1 (S1) and 0 (S2) mark a root
  // split, so the load is tried with either value. The level counts from 0, while the labels in
  // the texts count from 1.
  int id, hypothesis, parent, level, index, quality;
  // InsertForestRows turns this letter into the ID of the matching literal setting, which is known
  // only after the task has been added to the metabase.
  char literal; // 'S' Sex, 'A' Age1
  double significance;
};
// Each quality is the sum of the class rows of the split's branches, so the two tables must be
// changed together: S1 has 40 + 30 = 70, S3 has 18 + 15 + 8 = 41, S5 has 25 + 28 = 53.
const ETTestSplit kETTestSplits[] = {
    {1, 1, -1, 0, 0, 70, 'S', 0.5}, {2, 1, 0, 0, 1, 80, 'A', 0.25}, {3, 1, 1, 1, 0, 41, 'A', 0.1},
    {4, 1, 1, 1, 1, 40, 'A', 0.2},  {5, 1, 4, 1, 0, 53, 'S', 0.3},  {20, 2, -1, 0, 0, 5, 'S', 0},
};
// The comparison 1 means that the row's category equals the branch's, and 5 that it is the same or
// a later one: B4 with 5 on old reads "Age1>=old". The two frequencies are the rows in the branch
// and those of them in its class, so B4 has a purity of 45 / 60 = 0.75.
struct ETTestBranch {
  int id, split, category, compare, freqBranch;
  // Kept as text because it is pasted into the INSERT as it stands, which lets B10 store a NULL
  // class.
  const char* classCategory;
  int freqClass;
};
// Categories: 1 young, 2 mid, 3 old (Age1); 4 m, 5 f (Sex); 6 low, 7 high (Age5).
const ETTestBranch kETTestBranches[] = {
    {1, 1, 4, 1, 50, "6", 40},   {2, 1, 5, 1, 50, "7", 30}, {3, 2, 1, 1, 40, "6", 35},  {4, 2, 3, 5, 60, "7", 45},
    {10, 2, 6, 1, 0, "NULL", 0}, {5, 3, 1, 1, 20, "6", 18}, {6, 3, 2, 1, 20, "6", 15},  {7, 3, 3, 1, 10, "7", 8},
    {8, 4, 1, 1, 25, "6", 20},   {9, 4, 3, 1, 25, "7", 20}, {11, 5, 4, 1, 30, "7", 25}, {12, 5, 5, 1, 30, "7", 28},
    {20, 20, 4, 1, 10, "6", 5},
};

// Adds an ET task and its forest to the loans model. The tests look objects up again by database
// ID or Ord after each reload, since a reload replaces the model; only IDs are kept in the
// members.
class HypothesisETTest : public test::LoansModelTest {
protected:
  // Switches on every part of the model the forest needs, the tree results included, and hands
  // back the answer of the load instead of asserting it, so that a test can also expect a failure.
  bool LoadModelAnswer() {
    LoadOptions& options = LoadOptions::Current();
    options.MainData = options.TaskDescription = options.SourceData = options.Interpretation = true;
    options.ETResult = true;
    return Root().LoadData();
  }

  // The ET task with attribute literals on Sex and Age1 and the class Age5,
  // and the forest's rows by SQL; then the model is loaded again.
  void AddForest() {
    // The first load supplies the task group, the data table and the attributes the task is built
    // from. A failed ASSERT in here only leaves this function and not the calling test; the null
    // checks on the looked-up hypothesis catch that.
    ASSERT_TRUE(LoadModelAnswer());
    // The task goes through the model's own classes, so its settings rows are complete. Only the
    // results below it are written by plain SQL.
    auto task = std::make_unique<CQZTaskET>("Forest", Root().TaskGroups().GetDefaultGroup(),
                                            static_cast<CQZDataTable*>(Root().DataTables().FindByID(1)));
    CQZTaskET* added = AddAndHandOver(std::move(task));
    ASSERT_NE(added, nullptr);
    auto* cedent = added->GetAttributeCedents().GetCedent(0);
    // Sex (2) is added before Age1 (1). The order of the settings does not matter to the split
    // rows, because each literal's ID is remembered under its attribute.
    for (int32_t attribute : {2, 1}) {
      auto literal =
          std::make_unique<CQZETLiteralSettings>(cedent, Attribute(attribute), FindDBAttributeBinarizeType(1), -1);
      const CQZETLiteralSettings* listed = AddAndHandOver(std::move(literal));
      ASSERT_NE(listed, nullptr);
      (attribute == 2 ? m_sexLiteral : m_ageLiteral) = listed->GetRecord()->GetID();
    }
    // The class literal belongs to the task already and is not added to the cedent. Its ID is kept
    // for the test that points a split at it by mistake.
    CQZETLiteralSettings* classLiteral = added->GetClassLiteralSettings();
    classLiteral->SetAttribute(Attribute(3));
    ASSERT_TRUE(classLiteral->Save());
    m_classLiteral = classLiteral->GetRecord()->GetID();
    // Kept as text because nearly every use pastes it into SQL; the ID must be read before the
    // reload makes the task object stale.
    m_task = std::to_string(added->GetTaskRecord()->GetID());
    // The rows go in behind the back of the loaded model, which knows nothing of them. The new
    // process and the second load turn them into objects, and pointers such as the added task must
    // not be used after that.
    InsertForestRows();
    StartProcess();
    ASSERT_TRUE(LoadModelAnswer());
  }

  // Inserts from the top down: hypotheses, splits, branches, trees, nodes, trunks. Every row
  // carries the TaskID, which is what ETRows counts by.
  void InsertForestRows() {
    // The values are ID, FreqTree, FreqQuality, class category and FreqClass. Hypothesis 1
    // therefore has a tree quality of 75 / 100 and a class share of 60 / 100, and hypothesis 3 has
    // all its 10 rows in class high.
    const char* const hypotheses[] = {"1, 100, 75, 6, 60", "2, 10, 5, 6, 5", "3, 10, 10, 7, 10"};
    for (const char* values : hypotheses) {
      // Takes just the first character as the ID, so the hypothesis IDs here must stay single
      // digits. The same number serves as HypothesisID, HypothesisETID and Ord.
      const std::string id(values, 1);
      Execute("INSERT INTO tiHypothesis (HypothesisID, TaskID, Ord, DBObjectValid) VALUES (" + id + ", " + m_task +
              ", " + id + ", 1)");
      Execute("INSERT INTO tiHypothesisET (HypothesisETID, FreqTree, FreqQuality, ClassCategoryID, FreqClass, "
              "HypothesisID, TaskID) VALUES (" +
              std::string(values) + ", " + id + ", " + m_task + ")");
    }
    // The literal letter is resolved here, so this loop can run only after AddForest has stored
    // both literal IDs.
    for (const ETTestSplit& s : kETTestSplits)
      Execute(
          "INSERT INTO tiETSplit (ETSplitID, HypothesisETID, ETParentBranchID, SplitLevel, SplitIndex, FreqQuality, "
          "ETLiteralDID, SplitSignificanceCoef, TaskID) VALUES (" +
          Values({s.id, s.hypothesis, s.parent, s.level, s.index, s.quality,
                  s.literal == 'S' ? m_sexLiteral : m_ageLiteral}) +
          ", " + FormatDouble(s.significance, 2) + ", " + m_task + ")");
    // The class category is joined in as text between the numbers, since Values takes integers
    // only and could not write the NULL of B10.
    for (const ETTestBranch& b : kETTestBranches)
      Execute("INSERT INTO tiETBranch (ETBranchID, ETSplitID, BranchCategoryID, CategoryCompareTypeID, FreqBranch, "
              "ClassCategoryID, FreqClass, TaskID) VALUES (" +
              Values({b.id, b.split, b.category, b.compare, b.freqBranch}) + ", " + b.classCategory + ", " +
              std::to_string(b.freqClass) + ", " + m_task + ")");
    // Tree 1: B1 with B5, B6, B7 below it, and B2; tree 2 has no node.
    Execute("INSERT INTO tiETTree (ETTreeID, HypothesisETID, Ord, FreqQuality, TaskID) VALUES (1, 1, 1, 75, " + m_task +
            "), (2, 1, 2, 60, " + m_task + ")");
    // The values are node ID, tree ID, parent node, branch and FreqQuality. The node on B1 has 41,
    // the sum 18 + 15 + 8 of its three children, and not the 40 class rows of B1 itself.
    const char* const nodes[] = {"1, 1, -1, 1, 41", "2, 1, 1, 5, 18", "3, 1, 1, 6, 15", "4, 1, 1, 7, 8",
                                 "5, 1, -1, 2, 30"};
    for (const char* values : nodes)
      Execute("INSERT INTO tiETNode (ETNodeID, ETTreeID, ETParentNodeID, ETBranchID, FreqQuality, TaskID) VALUES (" +
              std::string(values) + ", " + m_task + ")");
    // The heavier trunk (weight 2) is the one without a branch and has the higher ID. After the
    // load it comes first in the list, which shows that the trunks are ordered by falling weight
    // and not by ID.
    Execute("INSERT INTO tiETTrunk (ETTrunkID, HypothesisETID, ETBranchID, Weight, TaskID) VALUES (1, 1, 7, 0.5, " +
            m_task + "), (2, 1, NULL, 2, " + m_task + ")");
  }
  // Joins the numbers with commas for a VALUES list; the separator is put before every number but
  // the first.
  static std::string Values(std::initializer_list<int> values) {
    std::string text;
    for (int value : values)
      text += (text.empty() ? "" : ", ") + std::to_string(value);
    return text;
  }

  // Searches the current model by ID at each call, so it gives the right object after a reload
  // too, and null when the task was not loaded.
  CQZTaskET* Task() {
    for (CDBWrap* task : Root().Tasks())
      if (std::to_string(task->GetRecord()->GetID()) == m_task)
        return dynamic_cast<CQZTaskET*>(task);
    return nullptr;
  }
  // The hypothesis with the Ord.
  CQZHypothesisET* Hypothesis(int32_t ord) {
    CQZTaskET* task = Task();
    if (task == nullptr)
      return nullptr;
    // In this forest the Ord equals the hypothesis ID, so Hypothesis(2) is the one with the split
    // S20. The answer is null when no hypothesis has the Ord.
    for (int32_t i = 0; i < task->GetHypotheses().GetSize(); ++i)
      if (task->GetHypotheses().GetHypothesis(i)->GetHypothesisRecord()->GetOrd() == ord)
        return dynamic_cast<CQZHypothesisET*>(task->GetHypotheses().GetHypothesis(i));
    return nullptr;
  }
  // Looks through the branches of all splits, nested ones included, because the hypothesis lists
  // its splits flat. The ID is that of the database row and not the B number shown in labels.
  static CQZETBranch* Branch(const CQZHypothesisET& hypothesis, int32_t id) {
    for (const auto& split : hypothesis.GetSplits())
      for (const auto& branch : split->GetBranches())
        if (branch->GetRow()->GetID() == id)
          return branch.get();
    return nullptr;
  }
  // Counts for the whole task, so the rows of hypotheses 2 and 3 are in the number as well.
  int32_t ETRows(const char* table) { return Count(table, "TaskID = " + m_task); }

  std::string m_task;
  int32_t m_sexLiteral = 0;
  int32_t m_ageLiteral = 0;
  int32_t m_classLiteral = 0;
};

TEST_P(HypothesisETTest, AForestLoadsIntoItsObjectsWithItsTextsAndCounts) {
  ASSERT_TRUE(Ready());
  AddForest();
  CQZHypothesisET* hypothesis = Hypothesis(1);
  ASSERT_NE(hypothesis, nullptr);

  // Sorting by level, index and ID gives S1, S2, S3, S5, S4: S3 and S5 share level 1 and index 0,
  // so the ID decides. The B number in a label is the position of the category, which is why S5
  // under branch B4 (old, the third category) reads L1.S2.B3.L2.S1.
  std::vector<std::string> labels;
  for (const auto& split : hypothesis->GetSplits())
    labels.push_back(split->GetLabel());
  EXPECT_EQ(labels, (std::vector<std::string>{"L1.S1", "L1.S2", "L1.S1.B1.L2.S1", "L1.S2.B3.L2.S1", "L1.S1.B1.L2.S2"}))
      << "by level, index, then ID; the root with parent 0 is a root too";
  // Each split's branches by their categories' order: S1 m, f; the first
  // split under m young, mid, old.
  std::vector<int32_t> branchIDs;
  // The positions 0 and 2 are S1 and S3 in the order just checked.
  for (size_t split : {size_t{0}, size_t{2}})
    for (const auto& branch : hypothesis->GetSplits()[split]->GetBranches())
      branchIDs.push_back(branch->GetRow()->GetID());
  EXPECT_EQ(branchIDs, (std::vector<int32_t>{1, 2, 5, 6, 7}));
  // The trees come in the order of their Ord. The nodes of a tree are listed roots first:
  // positions 0 and 1 are the nodes on B1 and B2, and 2 to 4 the children of the first.
  const CQZETTree& tree = *hypothesis->GetTrees()[0];
  const CQZETTree& emptyTree = *hypothesis->GetTrees()[1];
  ASSERT_EQ(tree.GetNodes().size(), 5u);
  const CQZETTrunk& noBranch = *hypothesis->GetTrunks()[0];
  const CQZETTrunk& withBranch = *hypothesis->GetTrunks()[1];
  // The expected numbers follow from the two tables. A root split takes its branch frequency from
  // the whole tree (100), a nested one from its parent branch (50 for S3), so the qualities are 70
  // / 100 = 0.700 and 41 / 50 = 0.820. A category foreign to the split attribute gets the number
  // B0, and 0 of 0 rows shows as a dash.
  const struct {
    const char* what;
    std::string text, expected;
  } cases[] = {
      {"hypothesis: two literal settings, five splits", hypothesis->GetText(),
       "2 attributes: Sex, Age1, Age1, Sex, Age1"},
      {"root split", hypothesis->GetSplits()[0]->GetText(),
       "L1.S1: Sex: Significance: 0.500, Branch Frequency: 100, Branch Quality: 0.700"},
      {"nested split", hypothesis->GetSplits()[2]->GetText(),
       "L1.S1.B1.L2.S1: Age1: Significance: 0.100, Branch Frequency: 50, Branch Quality: 0.820"},
      {"branch with its comparison", Branch(*hypothesis, 4)->GetText(),
       "L1.S2.B3: Age1>=old: Age5= high, Node Purity: 0.750 (45 from 60)"},
      {"branch of a foreign category, no class, no rows", Branch(*hypothesis, 10)->GetText(),
       "L1.S2.B0: Age1=low: ?= ?, Node Purity: - (0 from 0)"},
      {"tree", tree.GetText(), "1: 0.750, {L1}: Sex, {L2}: Age1"},
      {"tree without nodes", emptyTree.GetText(), "2: 0.600, (empty)"},
      {"node with children", tree.GetNodes()[0]->GetText(),
       "L1.B1: Sex= m: Age5= low, Branch Quality: 0.820, Node Purity: 0.800 (40 from 50)"},
      {"second root node", tree.GetNodes()[1]->GetText(), "L1.B2: Sex= f: Age5= high, Node Purity: 0.600 (30 from 50)"},
      {"leaf node", tree.GetNodes()[4]->GetText(),
       "L1.B1.L2.B3: Age1= old: Age5= high, Node Purity: 0.800 (8 from 10)"},
      {"trunk without branch", noBranch.GetText(), "Age5= low <= (empty)"},
      {"trunk", withBranch.GetText(), "Age5= high <= {L1}: Sex( m)  &  {L2}: Age1( old)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.text, c.expected) << c.what;

  // The 3 is also the number of full-depth trees: S1 gives two, since B1 can take S3 or S4, and S2
  // gives one.
  EXPECT_DOUBLE_EQ(hypothesis->SumSplitValues(), 3) << "S1: (1 + 1) * 1, S2: 1 * 1 * 1";
  // Of the 12 branches of hypothesis 1 only B1 and B4 have child splits, which leaves 10.
  EXPECT_EQ(hypothesis->CountLeafBranches(), 10);
  EXPECT_EQ(hypothesis->CountSplitAttributes(), 2);
  EXPECT_EQ(hypothesis->GetLength(), 5);
  int32_t min = 0;
  int32_t max = 0;
  hypothesis->GetSplitValueRange(min, max);
  EXPECT_EQ(std::make_pair(min, max), std::make_pair(1, 1));
  hypothesis->GetTrunkValueRange(min, max);
  EXPECT_EQ(std::make_pair(min, max), std::make_pair(-1, -1)) << "rules not built here";
  // Levels count from 0, so a tree with nodes under its root nodes answers 1, and a tree without
  // nodes answers -1.
  EXPECT_EQ(tree.GetDeepestLeafLevel(), 1);
  EXPECT_EQ(emptyTree.GetDeepestLeafLevel(), -1);
  EXPECT_EQ(hypothesis->GetDefaultClassCategory()->GetCategoryName(), "low");
  EXPECT_EQ(hypothesis->GetTreeCounts().GetRatio(), 0.75);
  EXPECT_EQ(hypothesis->GetClassCounts().GetRatio(), 0.6);
  // The two trunks loaded from the database do not count as decision rules; that takes a run of
  // GenerovaniETTrunk in this process.
  EXPECT_FALSE(hypothesis->HasDecisionRules());
  EXPECT_EQ(CETCetnost::GetValueName(2), "Accuracy");
  // With no rows the ratio is 0 / 0, which must come out as NaN and is shown as a dash in the
  // texts.
  EXPECT_TRUE(std::isnan(CETCetnost(0, 0).GetValue(2)));

  // A stored rule (no loader reads them: rows made in memory).
  CDBETRule rule(1, hypothesis->GetDetailRecord(), 1, 0.5);
  // The coefficient of the deeper branch B7 is linked before the one of B1, so the expected text
  // can only come from ordering by split level and not from the order of linking.
  CDBETCoefficient deep(1, &rule, Branch(*hypothesis, 7)->GetRow());
  CDBETCoefficient top(2, &rule, Branch(*hypothesis, 1)->GetRow());
  deep.LinkToParent();
  top.LinkToParent();
  CQZETRule linked(&rule, hypothesis);
  ASSERT_TRUE(linked.LinkAfterLoad());
  EXPECT_EQ(linked.GetText(), "high (0.500): {L1}: Sex( m), {L2}: Age1( old)") << "by split level";
  EXPECT_EQ(linked.GetLastBranchID(), 7);
  // A rule without coefficients falls back on the default class of the hypothesis, low.
  CDBETRule empty(2, hypothesis->GetDetailRecord(), 2, 1);
  CQZETRule emptyRule(&empty, hypothesis);
  ASSERT_TRUE(emptyRule.LinkAfterLoad());
  EXPECT_EQ(emptyRule.GetText(), "low (1.000): (empty)");
  // The coefficients are local objects that point to rows of the hypothesis, so they are unlinked
  // before the removal below destroys those rows.
  deep.UnlinkFromParent();
  top.UnlinkFromParent();

  // Remove leaves no row of the result.
  ASSERT_TRUE(RemoveAndDestroy(hypothesis));
  // Only hypothesis 1 has trunks, nodes and trees, so the counts over the whole task must drop to
  // 0. Splits and branches also exist in hypothesis 2 and are checked apart.
  for (const char* table : {"tiETTrunk", "tiETNode", "tiETTree"})
    EXPECT_EQ(ETRows(table), 0) << table;
  EXPECT_EQ(Count("tiETSplit", "HypothesisETID = 1"), 0);
  EXPECT_EQ(ETRows("tiETBranch"), 1) << "only B20 of hypothesis 2 stays";
  EXPECT_EQ(Count("tiHypothesisET", "HypothesisETID = 1"), 0);
  EXPECT_EQ(Count("tiHypothesis", "HypothesisID = 1"), 0);
}

TEST_P(HypothesisETTest, RowsThatPointOutsideTheirHypothesisFailTheLoad) {
  ASSERT_TRUE(Ready());
  AddForest();
  const std::string literal = std::to_string(m_classLiteral);
  // Each case breaks one reference, expects the load to fail with its message, and puts the rows
  // back. The IDs used do exist in the database (branch 20 is a real row), so what is tested is
  // whether the target belongs to the same hypothesis, tree or set of literals.
  const struct {
    const char* what;
    std::vector<std::string> change, undo;
    std::string logged;
  } cases[] = {
      {"node on a branch of another hypothesis",
       {"UPDATE tiETNode SET ETBranchID = 20 WHERE ETNodeID = 2"},
       {"UPDATE tiETNode SET ETBranchID = 5 WHERE ETNodeID = 2"},
       "Could not find the referenced ETree-Node (ID= 20)!"},
      {"trunk on a branch of another hypothesis",
       {"UPDATE tiETTrunk SET ETBranchID = 20 WHERE ETTrunkID = 1"},
       {"UPDATE tiETTrunk SET ETBranchID = 7 WHERE ETTrunkID = 1"},
       "Could not find the referenced ETree-Node (ID= 20)!"},
      {"node under a parent of another tree",
       {"INSERT INTO tiETNode (ETNodeID, ETTreeID, ETParentNodeID, ETBranchID, FreqQuality, TaskID) VALUES (6, 2, -1, "
        "3, 0, " +
            m_task + ")",
        "UPDATE tiETNode SET ETParentNodeID = 6 WHERE ETNodeID = 2"},
       {"DELETE FROM tiETNode WHERE ETNodeID = 6", "UPDATE tiETNode SET ETParentNodeID = 1 WHERE ETNodeID = 2"},
       "The node 2 of an ETree result lies in another tree than its parent 6."},
      {"split on the class literal",
       {"UPDATE tiETSplit SET ETLiteralDID = " + literal + " WHERE ETSplitID = 3"},
       {"UPDATE tiETSplit SET ETLiteralDID = " + std::to_string(m_ageLiteral) + " WHERE ETSplitID = 3"},
       "The split 3 of an ETree result names no attribute setting of its task."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& sql : c.change)
      Execute(sql);
    // The load starts in a new process each time, so nothing left over from the previous failed
    // load can influence the result.
    StartProcess();
    // Created after the restart and just before the load, so the text it sees comes from this load
    // alone.
    test::ErrorLogWatch log;
    EXPECT_FALSE(LoadModelAnswer());
    EXPECT_NE(log.NewText().find(c.logged), std::string::npos) << log.NewText();
    // Undone within the loop, since a row left broken would make the next case fail for the wrong
    // reason.
    for (const std::string& sql : c.undo)
      Execute(sql);
  }
  // Shows that the failures came from the changed rows: with all of them undone the same forest
  // loads.
  StartProcess();
  EXPECT_TRUE(LoadModelAnswer()) << "the rows put back load again";
}

// The split list of the one-line text stops once it reaches 75 characters
// (not bytes), the highlight parts once they pass 74.
TEST_P(HypothesisETTest, LongAttributeListsAreCutAndTheResultAnswersItsTags) {
  ASSERT_TRUE(Ready());
  AddForest();
  // 12 characters in 14 bytes, and 29: three items make 74 characters.
  for (const char* table : {"tmAttribute", "tmQuantity"}) {
    // The name is changed in both tables of the loop, so that it holds wherever a text takes it
    // from.
    Execute(std::string("UPDATE ") + table + " SET Name = 'Pohlav\u00ed_\u017eada' WHERE Name = 'Sex'");
    Execute(std::string("UPDATE ") + table + " SET Name = 'AgeGroupOfTheApplicantInYears' WHERE Name = 'Age1'");
  }
  StartProcess();
  ASSERT_TRUE(LoadModelAnswer());
  CQZHypothesisET* hypothesis = Hypothesis(1);
  ASSERT_NE(hypothesis, nullptr);
  const std::string sex = "Pohlav\u00ed_\u017eada";
  const std::string age = "AgeGroupOfTheApplicantInYears";
  // The first three items make 12 + 2 + 29 + 2 + 29 = 74 characters, which is below 75, so a
  // fourth is added and then the list is cut. Counted in bytes the three would make 76 and the
  // list would end one item earlier. The leading "2 attributes: " is not counted.
  EXPECT_EQ(hypothesis->GetText(), "2 attributes: " + sex + ", " + age + ", " + age + ", " + sex + "...");
  // The highlight parts stop after three attributes, one earlier than the plain text. The bar
  // between the joined parts makes their borders visible in the comparison.
  CSExtListBoxHiliteArray parts;
  hypothesis->GetHighlightParts(parts, 0);
  std::string joined;
  for (int32_t i = 0; i < parts.GetSize(); ++i)
    joined += (i == 0 ? "" : "|") + parts[i].text;
  EXPECT_EQ(joined, "Age5| <= |2|A|: |" + sex + "|, |" + age + "|, |" + age + "|...");

  // Tags: the detail row's columns, then the base's.
  std::string text;
  // FreqTree and FreqClass are columns of the detail row and Ord is one of the hypothesis row; one
  // call serves both.
  EXPECT_TRUE(hypothesis->GetTagValue(text, "FreqTree"));
  EXPECT_EQ(text, "100");
  EXPECT_TRUE(hypothesis->GetTagValue(text, "FreqClass"));
  EXPECT_EQ(text, "60");
  EXPECT_TRUE(hypothesis->GetTagValue(text, "Ord"));
  EXPECT_EQ(text, "1");

  // The data columns of the split attributes, each once.
  Borrowing<CSortQZDataColumnNameArray> columns;
  // Five splits use Sex and Age1 between them, so an array that kept duplicates would hold 5
  // entries.
  EXPECT_TRUE(hypothesis->CollectAttributes(columns));
  EXPECT_EQ(columns.GetSize(), 2);

  // Stored trees asked for but none built in memory: no tree attributes.
  Task()->GetProcedureRecord()->SetStoreFlags(true, false);
  // This answer follows the task's store flag, while the counts below need trees built in memory.
  // The two can therefore disagree, as they do here, and the range then stays at -1.
  EXPECT_TRUE(hypothesis->HasTrees());
  EXPECT_EQ(hypothesis->CountTreeAttributes(), 0);
  int32_t min = 0;
  int32_t max = 0;
  hypothesis->GetTreeValueRange(min, max);
  EXPECT_EQ(std::make_pair(min, max), std::make_pair(-1, -1));
  // The loaded trunks are not counted before a run; once the rules are built below, both
  // attributes are found.
  EXPECT_EQ(hypothesis->CountTrunkAttributes(), 0) << "rules not built";
  ETTrunkRun run;
  ASSERT_TRUE(GenerovaniETTrunk(*Task(), *hypothesis, run));
  EXPECT_EQ(hypothesis->CountTrunkAttributes(), 2);
}

// ---- decision rules against a brute-force reference ---------------------

// Every decision tree of the forest, as the branches its leaves stand for:
// each branch with child splits takes one of them, or (unless full depth
// only) none.
using ETTestTree = std::vector<const CQZETBranch*>;
// Declared ahead because the two functions call each other: a split expands its branches, and a
// branch expands its child splits.
std::vector<ETTestTree> ETTestExpandSplit(const CQZETSplit& split, bool fullDepth);

// Gives the choices for one branch: to stop at it, or any tree of any of its child splits. Without
// full depth B1 has three (itself, S3, S4), with full depth only the last two.
std::vector<ETTestTree> ETTestExpandBranch(const CQZETBranch& branch, bool fullDepth) {
  std::vector<ETTestTree> trees;
  if (branch.IsLeaf() || !fullDepth)
    trees.push_back({&branch});
  for (const CQZETSplit* child : branch.GetChildSplits())
    for (ETTestTree& tree : ETTestExpandSplit(*child, fullDepth))
      trees.push_back(std::move(tree));
  return trees;
}

std::vector<ETTestTree> ETTestExpandSplit(const CQZETSplit& split, bool fullDepth) {
  // Starts with one empty tree and not with none, since each branch multiplies the list and a
  // product starting from nothing would stay empty.
  std::vector<ETTestTree> trees{{}};
  // Combines every tree so far with every choice of the next branch. Without full depth S1 gives 3
  // * 1 = 3 trees and S2 gives 1 * 2 * 1 = 2; with full depth they give 2 and 1.
  for (const auto& branch : split.GetBranches()) {
    std::vector<ETTestTree> grown;
    for (const ETTestTree& head : trees)
      for (const ETTestTree& tail : ETTestExpandBranch(*branch, fullDepth)) {
        ETTestTree tree = head;
        tree.insert(tree.end(), tail.begin(), tail.end());
        grown.push_back(tree);
      }
    trees = std::move(grown);
  }
  return trees;
}

// What the reference expects of a run: the normalised weight of each rule, and the number of trees
// looked at whether or not they pass the quality test.
struct ETTestRules {
  std::map<int32_t, double> weights; // by the leaf branch's ID
  uint64_t trees = 0;
};

// Works the rules out the slow way: list every tree, drop those of too low quality, add each
// tree's quality to its leaves, then normalise. It shares no code with the construction under test
// except the getters of the objects.
ETTestRules ETTestReference(const CQZHypothesisET& hypothesis, const CDBTaskET& settings) {
  const bool fullDepth = settings.GetFullDepthTreesOnly();
  std::vector<ETTestTree> trees;
  for (const CQZETSplit* root : hypothesis.GetRootSplits())
    for (ETTestTree& tree : ETTestExpandSplit(*root, fullDepth))
      trees.push_back(std::move(tree));
  ETTestRules rules;
  rules.trees = trees.size();
  const double classRatio = hypothesis.GetClassCounts().GetRatio();
  // A tree without any split is possible when the default class is pure enough. With full depth it
  // is allowed only if the hypothesis has no split at all, as hypothesis 3 has none.
  if (classRatio >= settings.GetNodePurityMin() && (!fullDepth || hypothesis.GetSplits().empty()))
    ++rules.trees; // the root-only tree: no leaf, no rule
  for (const ETTestTree& tree : trees) {
    // The quality is the share of rows the tree puts in the right class. For S1 with S3 below B1
    // it is (18 + 15 + 8 + 30) / 100 = 0.71, with S4 it is 0.70, and for S2 with S5 it is (35 + 25
    // + 28 + 0) / 100 = 0.88.
    int32_t correct = 0;
    for (const CQZETBranch* leaf : tree)
      correct += leaf->GetFreqClass();
    const double quality = static_cast<double>(correct) / hypothesis.GetTreeCounts().GetAll();
    // A quality of exactly the minimum passes. So does an undefined one, because a comparison with
    // NaN is false.
    if (settings.GetTreeQualityMinTest() && quality < settings.GetTreeQualityMin())
      continue;
    // Only branches without child splits become rules. The tree that stops at B1 and B2 therefore
    // adds its 0.70 to B2 alone, even though B1 took part in the quality.
    for (const CQZETBranch* leaf : tree)
      if (leaf->IsLeaf())
        rules.weights[leaf->GetRow()->GetID()] += quality;
  }
  // Dividing by the mean makes the weights average 1, so their sum equals the number of rules.
  // With full depth and no quality test B2 collects 0.71 + 0.70 = 1.41, the total over 10 rules is
  // 8.46, and B2 ends at 1.41 / 0.846 = 1.667.
  double sum = 0;
  for (const auto& [id, weight] : rules.weights)
    sum += weight;
  for (auto& [id, weight] : rules.weights)
    weight /= sum / static_cast<double>(rules.weights.size());
  return rules;
}

// A trunk without a branch is filed under -1, which the reference never holds, so a stray one
// shows up in the comparison of the sizes.
std::map<int32_t, double> ETTestBuiltWeights(const CQZHypothesisET& hypothesis) {
  std::map<int32_t, double> weights;
  for (const auto& trunk : hypothesis.GetTrunks())
    weights[trunk->GetBranch() == nullptr ? -1 : trunk->GetBranch()->GetRow()->GetID()] = trunk->GetWeight();
  return weights;
}

TEST_P(HypothesisETTest, DecisionRulesMatchEveryTreeOfTheForestCountedByHand) {
  ASSERT_TRUE(Ready());
  AddForest();
  CQZTaskET* task = Task();
  CQZHypothesisET* hypothesis = Hypothesis(1);
  ASSERT_NE(hypothesis, nullptr);
  // The tree qualities are 0.70, 0.71 and 0.88 with full depth, and 0.70, 0.80, 0.71, 0.70 and
  // 0.88 without it. The minimum 0.7 lies exactly on a tree, 0.72 leaves only those of S2, and
  // 0.85 a single one. The purity minimum 0.6 equals the class share 60 / 100, so the root-only
  // tree joins in that case.
  const struct {
    bool qualityTest;
    double qualityMin, purityMin;
    bool fullDepth;
  } cases[] = {
      {false, 0.8, 0.99, true},  {false, 0.8, 0.99, false}, {true, 0.7, 0.99, true},
      {true, 0.72, 0.99, false}, {true, 0.5, 0.6, false},   {true, 0.85, 0.5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.qualityTest) + " " + FormatDouble(c.qualityMin, 2) + " " +
                 FormatDouble(c.purityMin, 2) + " " + std::to_string(c.fullDepth));
    task->GetProcedureRecord()->SetTreeChoice(c.qualityTest, c.qualityMin, c.purityMin, c.fullDepth);
    ETTrunkRun run;
    // Starts above zero to show that a run adds to the counter and does not reset it.
    run.verifications = 7;
    ASSERT_TRUE(GenerovaniETTrunk(*task, *hypothesis, run));
    const ETTestRules expected = ETTestReference(*hypothesis, *task->GetProcedureRecord());
    const std::map<int32_t, double> built = ETTestBuiltWeights(*hypothesis);
    ASSERT_EQ(built.size(), expected.weights.size());
    for (const auto& [id, weight] : expected.weights)
      EXPECT_NEAR(built.at(id), weight, 1e-9) << "branch " << id;
    // The count is compared only without the quality test; with it the weights alone are held
    // against the reference.
    if (!c.qualityTest) {
      EXPECT_EQ(run.verifications, 7 + expected.trees) << "every tree verified once";
    }
    EXPECT_EQ(run.ruleCount, static_cast<int32_t>(built.size()));
    EXPECT_EQ(run.stop, 0);
    // The trunks are kept by falling weight, with equal weights allowed next to each other.
    for (size_t i = 1; i < hypothesis->GetTrunks().size(); ++i)
      EXPECT_GE(hypothesis->GetTrunks()[i - 1]->GetWeight(), hypothesis->GetTrunks()[i]->GetWeight());
  }
  // These checks see the state the last case left behind, so they depend on the order of the table
  // above: full depth with the minimum 0.85.
  EXPECT_TRUE(hypothesis->HasDecisionRules());
  EXPECT_FALSE(IsMemoryOnly()) << "the previous mode is back";
  EXPECT_EQ(ETRows("tiETTrunk"), 0) << "without storing, the old rules are gone and the new stay in memory";
  int32_t min = 0;
  int32_t max = 0;
  hypothesis->GetTrunkValueRange(min, max);
  EXPECT_EQ(std::make_pair(min, max), std::make_pair(0, 1)) << "only the tree of S2 passes 0.85";
}

TEST_P(HypothesisETTest, DecisionRulesAtTheirEdges) {
  ASSERT_TRUE(Ready());
  AddForest();
  CQZTaskET* task = Task();
  CDBTaskET* settings = task->GetProcedureRecord();
  CQZHypothesisET* forest = Hypothesis(1);
  ASSERT_NE(forest, nullptr);
  {
    SCOPED_TRACE("the root-only tree: one verification, no rule");
    // Hypothesis 3 has 10 of 10 rows in its class, which reaches the purity 0.99, and no split.
    // The empty tree is therefore verified, but it has no leaf that could become a rule.
    settings->SetTreeChoice(false, 0.8, 0.99, true);
    ETTrunkRun run;
    ASSERT_TRUE(GenerovaniETTrunk(*task, *Hypothesis(3), run));
    EXPECT_EQ(run.verifications, 1u);
    EXPECT_TRUE(Hypothesis(3)->GetTrunks().empty());
  }
  {
    SCOPED_TRACE("rule maximum: exactly m rules, one message");
    settings->SetTreeChoice(false, 0.8, 0.99, false);
    // The message is written only when the process is not quiet, so quiet is switched off for this
    // run and restored afterwards. The messages go to a temporary file where the test can read
    // them.
    LoadOptions::Current().Quiet = false;
    std::FILE* messages = std::tmpfile();
    AppLog::Process().SetMessageStream(messages);
    ETTrunkRun run;
    // An unlimited run would give 10 rules, one for each leaf branch, so the maximum of 3 is sure
    // to be hit.
    run.ruleMaximum = 3;
    ASSERT_TRUE(GenerovaniETTrunk(*task, *forest, run));
    // The stream is set back before the file is closed, so the log is not left writing to a closed
    // file.
    AppLog::Process().SetMessageStream(stderr);
    LoadOptions::Current().Quiet = true;
    // The file position stands at the end after writing and must go back to the start before
    // reading. At most 4096 bytes are read, and the string is cut to what was really there.
    std::rewind(messages);
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), messages));
    std::fclose(messages);
    EXPECT_EQ(run.stop, 1);
    EXPECT_EQ(run.ruleCount, 3);
    EXPECT_EQ(forest->GetTrunks().size(), 3u);
    const std::string message = "Too many Decision-rules - generation interrupted!";
    const size_t first = text.find(message);
    // The second search starts one character after the first hit, so finding nothing proves that
    // the message came only once.
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(message, first + 1), std::string::npos) << "once";
  }
  {
    SCOPED_TRACE("an interrupt during the enumeration keeps the rules found so far");
    int calls = 0;
    ETTrunkRun run;
    // Answers false six times and true at the seventh call. The count of exactly 7 below shows
    // that the run does not ask again once it has been told to stop.
    run.interrupted = [&] { return ++calls > 6; };
    ASSERT_TRUE(GenerovaniETTrunk(*task, *forest, run));
    EXPECT_EQ(run.stop, 1);
    EXPECT_EQ(calls, 7);
    EXPECT_LT(run.verifications, 9u);
    // The partial result gets the same normalisation as a full one: the weights add up to the
    // number of rules.
    EXPECT_NEAR(forest->SumWeights(), static_cast<double>(forest->GetTrunks().size()), 1e-9) << "normalised";
  }
  {
    SCOPED_TRACE("building rules that will be stored keeps the task's lock alive; without storing, no lock");
    ETTrunkRun run;
    ASSERT_TRUE(GenerovaniETTrunk(*task, *forest, run));
    // Without storing, the lock parameter does not name this task. The second run differs only in
    // its store flag, and after it the parameter holds the task's ID.
    EXPECT_NE(Stored("tpParamsDB", "longValue", "Name = 'TaskGenLock'"), task->GetTaskRecord()->GetID());
    run.store = true;
    ASSERT_TRUE(GenerovaniETTrunk(*task, *forest, run));
    EXPECT_EQ(Stored("tpParamsDB", "longValue", "Name = 'TaskGenLock'"), task->GetTaskRecord()->GetID());
    // The lock outlives the run, so it is given up here; the next block needs it free for the
    // other connection.
    Metabase().GetParams().ReleaseTaskGenLock();
  }
  {
    SCOPED_TRACE("a lock another process holds stops the construction as an interrupt, reported once");
    // A second connection plays the other process. It loads its own parameters and takes the lock
    // for the same task before the run starts.
    std::unique_ptr<CDBMetabase> other = Connect();
    ASSERT_TRUE(other->GetParams().Load());
    ASSERT_TRUE(other->GetParams().RefreshTaskGenLock(task->GetTaskRecord()->GetID()));
    test::ErrorLogWatch log;
    ETTrunkRun run;
    run.store = true;
    // The run answers true although it was stopped: a held lock counts as an interrupt and not as
    // a failure, and run.stop tells the difference.
    EXPECT_TRUE(GenerovaniETTrunk(*task, *forest, run));
    // Released before the checks, so that the following blocks can store again even when an
    // expectation here fails.
    other->GetParams().ReleaseTaskGenLock();
    EXPECT_EQ(run.stop, 1);
    EXPECT_LT(run.verifications, 2u);
    const std::string held = "The selected task is already running!";
    const size_t first = log.NewText().find(held);
    EXPECT_NE(first, std::string::npos) << log.NewText();
    EXPECT_EQ(log.NewText().find(held, first + 1), std::string::npos) << log.NewText();
  }
  {
    SCOPED_TRACE("an interrupt while storing still stores every rule");
    ETTrunkRun run;
    run.store = true;
    // While the rules are built the process is in memory-only mode and the answer is false; it
    // turns true once the run leaves that mode to store. The interrupt thus falls exactly into the
    // storing phase.
    run.interrupted = [] { return !IsMemoryOnly(); };
    ASSERT_TRUE(GenerovaniETTrunk(*task, *forest, run));
    EXPECT_EQ(run.stop, 1);
    EXPECT_GT(forest->GetTrunks().size(), 0u);
    // As many rows as rules in memory: the interrupt did not cut the storing short, and no row of
    // an earlier run is left.
    EXPECT_EQ(ETRows("tiETTrunk"), static_cast<int32_t>(forest->GetTrunks().size()));
  }
  {
    SCOPED_TRACE("a failed insert answers false and keeps the rules in memory; the next run deletes the stored ones");
    test::ErrorLogWatch log;
    Metabase().SetStatementFault("INSERT INTO tiETTrunk");
    ETTrunkRun run;
    run.store = true;
    EXPECT_FALSE(GenerovaniETTrunk(*task, *forest, run));
    Metabase().ClearStatementFault();
    EXPECT_NE(log.NewText().find("could not be stored"), std::string::npos) << log.NewText();
    // One row fewer than there are rules: a single insert was refused and the others went in after
    // it. It also shows that the rows stored by the block before were deleted, since they would
    // add to the count.
    EXPECT_EQ(ETRows("tiETTrunk"), static_cast<int32_t>(forest->GetTrunks().size()) - 1);
  }
}

TEST_P(HypothesisETTest, UndefinedTreeQualityPassesAndGivesUndefinedWeights) {
  ASSERT_TRUE(Ready());
  AddForest();
  // With no rows in the whole tree every quality divides by zero. The branch B20 keeps its own 10
  // rows and 5 class rows.
  Execute("UPDATE tiHypothesisET SET FreqTree = 0 WHERE HypothesisETID = 2");
  Execute("INSERT INTO tiETTree (ETTreeID, HypothesisETID, Ord, FreqQuality, TaskID) VALUES (3, 2, 1, 4, " + m_task +
          ")");
  StartProcess();
  ASSERT_TRUE(LoadModelAnswer());
  CQZHypothesisET* hypothesis = Hypothesis(2);
  ASSERT_NE(hypothesis, nullptr);
  // The frequency shown is 0 and not the 10 of B20, because a root split reads it from the tree
  // count of the hypothesis.
  EXPECT_EQ(hypothesis->GetSplits()[0]->GetText(),
            "L1.S1: Sex: Significance: 0.000, Branch Frequency: 0, Branch Quality: -");
  ASSERT_EQ(hypothesis->GetTrees().size(), 1u);
  EXPECT_EQ(hypothesis->GetTrees()[0]->GetText(), "1: -, (empty)");
  // The quality test is on at 0.8, yet the only tree passes: its quality 5 / 0 is undefined and so
  // is not below the minimum. The weight of its rule is then undefined as well.
  Task()->GetProcedureRecord()->SetTreeChoice(true, 0.8, 0.99, true);
  ETTrunkRun run;
  ASSERT_TRUE(GenerovaniETTrunk(*Task(), *hypothesis, run));
  ASSERT_EQ(hypothesis->GetTrunks().size(), 1u);
  EXPECT_TRUE(std::isnan(hypothesis->GetTrunks()[0]->GetWeight()));
}

// ---- classifying rows ---------------------------------------------------

// Rows 0-3 are m, 4-7 f; young {0, 4}, mid {1, 5}, old {2, 6}; rows 3 and 7
// have no Age1 category.
constexpr int32_t kETTestRows = 8;

// Gives each category of the attribute its rows, one inner list for each category in order. A row
// in none of the lists has no category.
void ETTestGiveCards(CardPools& pools, CQZAttribute& attribute, const std::vector<std::vector<int32_t>>& rows) {
  test::GiveCategoryCards(pools, attribute, rows, kETTestRows);
}

// The vote counted by hand: every trunk whose path holds the row adds its
// weight to its class; the largest total wins, the lower ID on a tie.
std::string ETTestVote(const CQZHypothesisET& hypothesis, int32_t row) {
  // Keyed by category ID in an ordered map, so the loop at the end meets the lower ID first and a
  // tie needs no extra rule.
  std::map<int32_t, double> totals;
  std::map<int32_t, std::string> names;
  for (const auto& trunk : hypothesis.GetTrunks()) {
    bool holds = true;
    // Climbs from the trunk's branch to the root split; the rule holds only if every branch on the
    // way holds the row. A trunk without branch skips the loop and so holds for every row.
    for (const CQZETBranch* b = trunk->GetBranch(); b != nullptr; b = b->GetSplit()->GetParentBranch()) {
      const CQZCategory* category = b->GetSplit()->GetAttribute()->FindCategoryOfRow(row);
      const int32_t compare = b->GetRow()->GetCompareType()->GetID();
      // Anything but the comparison 1 is taken as "this category or a later one", which is enough
      // because the forest uses only 1 and 5. A row without a category of the attribute fails
      // either way.
      holds = holds && category != nullptr &&
              (compare == 1 ? category == b->GetCategory() : category->GetOrd() >= b->GetCategory()->GetOrd());
    }
    // A trunk without branch votes for the default class. A branch without a class, such as B10,
    // has no vote at all.
    const CQZCategory* predicted =
        trunk->GetBranch() == nullptr ? hypothesis.GetDefaultClassCategory() : trunk->GetBranch()->GetClassCategory();
    if (holds && predicted != nullptr) {
      totals[predicted->GetRecord()->GetID()] += trunk->GetWeight();
      names[predicted->GetRecord()->GetID()] = predicted->GetCategoryName();
    }
  }
  // The default class wins only when no rule voted. With the loaded trunks, row 2 (m, old) gets 2
  // for low from the trunk without branch and 0.5 for high from B7, so low wins by vote.
  std::string winner = totals.empty() ? hypothesis.GetDefaultClassCategory()->GetCategoryName() : "";
  double best = -1;
  for (const auto& [id, total] : totals)
    if (total > best + 1e-12) {
      best = total;
      winner = names[id];
    }
  return winner;
}

// Shows a null answer as "none", so that a row left unclassified can be told from one given the
// default class.
std::string ETTestClassName(const CQZCategory* category) {
  return category == nullptr ? "none" : category->GetCategoryName();
}

TEST_P(HypothesisETTest, RowsAreClassifiedByTheWeightedVoteOfTheRules) {
  ASSERT_TRUE(Ready());
  AddForest();
  CardPools& pools = *Context().Cards();
  // The cards must be in place before any row is classified: ClassifyRow and the hand count both
  // ask them for the category of a row.
  ETTestGiveCards(pools, *Attribute(2), {{0, 1, 2, 3}, {4, 5, 6, 7}});
  ETTestGiveCards(pools, *Attribute(1), {{0, 4}, {1, 5}, {2, 6}});
  // Only attributes in this list are consulted by ClassifyRow. A rule on one that is missing does
  // not hold, which is checked near the end.
  const std::vector<CQZAttribute*> attributes = {Attribute(1), Attribute(2)};
  CQZTaskET* task = Task();
  CQZHypothesisET* hypothesis = Hypothesis(1);
  ASSERT_NE(hypothesis, nullptr);

  // The loaded rules (the trunk without branch matches every row) and the
  // rules of the forest, row by row against the hand count.
  for (bool fullDepth : {true, false}) {
    // Each pass classifies first and rebuilds afterwards: the first pass tests the loaded rules,
    // the second the full-depth ones, and the loop that follows the rules built last.
    SCOPED_TRACE(fullDepth);
    for (int32_t row = 0; row < kETTestRows; ++row)
      EXPECT_EQ(ETTestClassName(hypothesis->ClassifyRow(attributes, row)), ETTestVote(*hypothesis, row)) << row;
    task->GetProcedureRecord()->SetTreeChoice(false, 0.8, 0.99, fullDepth);
    ETTrunkRun run;
    ASSERT_TRUE(GenerovaniETTrunk(*task, *hypothesis, run));
  }
  for (int32_t row = 0; row < kETTestRows; ++row)
    EXPECT_EQ(ETTestClassName(hypothesis->ClassifyRow(attributes, row)), ETTestVote(*hypothesis, row)) << row;

  // Two rules of equal weight: f -> high (the lower trunk ID, first in the
  // list) and young -> low.
  ASSERT_TRUE(hypothesis->RemoveTrunks());
  {
    // Within this scope the added trunks stay in memory and no row is written for them.
    ETMemoryOnlyScope memoryOnly;
    // Branch 2 (f, high) is added first and so gets the lower trunk ID. In the tie on row 4 the
    // result must still be low, category 6 before 7, which rules out a decision by trunk order.
    for (int32_t branch : {2, 3})
      (void)hypothesis->AddTrunk(
          std::make_unique<CQZETTrunk>(std::make_unique<CDBETTrunk>(CDBETTrunk::NewID(), hypothesis->GetDetailRecord(),
                                                                    Branch(*hypothesis, branch)->GetRow(), 1.0),
                                       hypothesis, Branch(*hypothesis, branch)));
  }
  const struct {
    const char* what;
    int32_t row;
    const char* expected;
  } cases[] = {
      {"a tie goes to the lower category ID", 4, "low"},
      {"one rule", 5, "high"},
      {"a row without a category of the split attribute", 7, "high"},
      {"no rule: the default class", 1, "low"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ETTestClassName(hypothesis->ClassifyRow(attributes, c.row)), c.expected) << c.what;
  // Row 5 would be high by the rule on Sex, but with Sex left out only the rule on young remains;
  // it does not hold for a row of mid, and the default class is given.
  EXPECT_EQ(ETTestClassName(hypothesis->ClassifyRow({Attribute(1)}, 5)), "low") << "Sex not prepared: no rule holds";

  // A row outside the condition (a partial cedent without literals holds
  // no row) is not classified.
  CDBFTCedent conditionRow(1, hypothesis->GetHypothesisRecord(), nullptr, nullptr);
  auto condition = std::make_unique<CQZFTCedentPart>(&conditionRow, hypothesis, nullptr);
  // The Add below takes the object over, so this plain pointer is kept to take it out of the list
  // again.
  CQZFTCedentPart* listed = condition.get();
  Owning<CSortQZFTCedentPartOrderArray>& parts = hypothesis->GetCedentParts(HypothesisPosition::Condition);
  ASSERT_GE(parts.Add(condition), 0);
  // Null and not the default class: row 4 was classified as low a moment ago, and only the
  // condition has changed.
  EXPECT_EQ(hypothesis->ClassifyRow(attributes, 4), nullptr);
  parts.Take(listed).reset(); // before its row goes
}

// A column over each tree result gives the position of the class the vote
// picks (low 1, high 2), counted by hand over the rules the column had.
TEST_P(HypothesisETTest, AColumnOverTheForestGivesThePositionOfTheVotedClass) {
  ASSERT_TRUE(Ready());
  AddForest();
  // Hypothesis 1 has rules, hypothesis 3 has none. In the latter the column gives the default
  // class high, position 2, in every row.
  const int32_t hypotheses[] = {1, 3};
  for (int32_t ord : hypotheses) {
    const std::string id = std::to_string(Hypothesis(ord)->GetHypothesisRecord()->GetID());
    // The column is an attribute row whose source is the hypothesis. Its ID is 70 plus the Ord, by
    // which the test finds it again after the reload.
    Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
            "SourceHypothesisID, wSavedCountUsed) VALUES (" +
            std::to_string(70 + ord) + ", 'Tree" + id + "', 1, 5, 1, " + id + ", 0)");
  }
  StartProcess();
  ASSERT_TRUE(LoadModelAnswer());
  CardPools& pools = *Context().Cards();
  ETTestGiveCards(pools, *Attribute(2), {{0, 1, 2, 3}, {4, 5, 6, 7}});
  ETTestGiveCards(pools, *Attribute(1), {{0, 4}, {1, 5}, {2, 6}});
  // The class attribute gets cards too, unlike in the test before. Its own rows do not decide the
  // expected value, which comes from the vote.
  ETTestGiveCards(pools, *Attribute(3), {{0, 1, 2}, {3, 4, 5, 6, 7}});
  auto* matrix = static_cast<CQZDataTable*>(Root().DataTables().FindByID(1));
  const std::map<std::string, std::string> positions = {{"low", "1"}, {"high", "2"}};
  for (int32_t ord : hypotheses) {
    SCOPED_TRACE(ord);
    auto* column = dynamic_cast<CQZDataColumnHypotezaET*>(matrix->Columns().FindByIDLinear(70 + ord));
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->GetSourceHypothesis(), Hypothesis(ord));
    // Preparing the column builds the decision rules, so the hand count must be taken after it:
    // before, the hypothesis still holds the trunks from the database.
    ASSERT_TRUE(column->PrepareSourceData());
    EXPECT_TRUE(Hypothesis(ord)->HasDecisionRules());
    std::unique_ptr<CQZValue> value = NewValue(FindMetabaseValueSubType(1), nullptr);
    for (int32_t row = 0; row < kETTestRows; ++row) {
      ASSERT_TRUE(column->GetValue(*value, row));
      EXPECT_EQ(value->IsNull() ? "NULL" : value->GetText(), positions.at(ETTestVote(*Hypothesis(ord), row))) << row;
    }
  }
}

// ---- trees under construction -------------------------------------------

TEST_P(HypothesisETTest, TreesUnderConstructionCopyAndCount) {
  ASSERT_TRUE(Ready());
  AddForest();
  CQZHypothesisET* h = Hypothesis(1);
  ASSERT_NE(h, nullptr);
  // Passed along to AttachNode and Clone, which number the nodes from it and move it on.
  int32_t nodeCounter = 1;
  // A tree of S1 with B1 placed and S3's branches pending under it, B2
  // pending at the root.
  auto partial = [&](int32_t id) {
    // The pending records are pushed in the order B2, B5, B6, B7. The checks on the copies rely on
    // the root record being the first and on the three others naming the attached node as parent.
    auto tree = std::make_unique<CGenerovaniETTree>(id, h);
    tree->Pending().push_back({tree.get(), nullptr, Branch(*h, 2)});
    CGenerovaniETNode* node = tree->AttachNode(nodeCounter, nullptr, Branch(*h, 1));
    for (int32_t branch : {5, 6, 7})
      tree->Pending().push_back({tree.get(), node, Branch(*h, branch)});
    return tree;
  };
  // No record is left pending here, so the optimistic count has nothing to add and must equal the
  // correct one.
  auto complete = [&] {
    auto tree = std::make_unique<CGenerovaniETTree>(9, h);
    CGenerovaniETNode* node = tree->AttachNode(nodeCounter, nullptr, Branch(*h, 1));
    for (int32_t branch : {5, 6, 7})
      tree->AttachNode(nodeCounter, node, Branch(*h, branch));
    tree->AttachNode(nodeCounter, nullptr, Branch(*h, 2));
    return tree;
  };
  auto pendingOnly = [&] {
    auto tree = std::make_unique<CGenerovaniETTree>(3, h);
    tree->Pending().push_back({tree.get(), nullptr, Branch(*h, 3)});
    return tree;
  };
  // A node without attached children counts with its own class rows, 40 for B1. The optimistic
  // count adds all rows of each pending branch: 40 + 50 for B2 + (20 + 20 + 10) for S3 gives 140,
  // which is more than the 100 rows of the whole tree. A tree without nodes counts the 60 rows of
  // the default class.
  const struct {
    const char* what;
    std::function<std::unique_ptr<CGenerovaniETTree>()> make;
    int32_t correct, optimistic;
    const char* text;
  } cases[] = {
      {"root-only tree", [&] { return std::make_unique<CGenerovaniETTree>(1, h); }, 60, 60, "ID: 1, Depth: 1, Nodes: "},
      {"no node, a pending branch", pendingOnly, 60, 100, "ID: 3, Depth: 1, Nodes: "},
      {"a node with pending children and a pending root branch", [&] { return partial(4); }, 40, 40 + 50 + 50,
       "ID: 4, Depth: 1, Nodes: {1}Sex"},
      {"complete tree: the class rows of its leaves", complete, 18 + 15 + 8 + 30, 18 + 15 + 8 + 30,
       "ID: 9, Depth: 2, Nodes: {1}Sex, {2}Age1, {2}Age1, {2}Age1, {1}Sex"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every check builds its own tree, so none can see changes made by the one before.
    EXPECT_EQ(c.make()->ComputeCorrectCount(), c.correct);
    EXPECT_EQ(c.make()->ComputeOptimisticCount(), c.optimistic);
    EXPECT_EQ(c.make()->GetText(), c.text);
  }

  // Copies: new IDs, the lineage, records re-pointed to the copied node;
  // root records stay without parent.
  std::unique_ptr<CGenerovaniETTree> source = partial(2);
  // Clone is told which node to follow and hands back its copy, so a caller holding a node can go
  // on with the same place in the new tree.
  const CGenerovaniETNode* followed = source->GetNodes()[0].get();
  // Both counters are set to values not used so far, so the IDs of the copies can be predicted:
  // trees 5 and 6, nodes 40 and 41.
  int32_t treeCounter = 5;
  nodeCounter = 40;
  CGenerovaniETNode* copyOfFollowed = nullptr;
  std::unique_ptr<CGenerovaniETTree> copy = source->Clone(treeCounter, nodeCounter, followed, &copyOfFollowed);
  // A copy of a copy, for the lineage of more than one step; it also passes null for the place of
  // the followed node.
  std::unique_ptr<CGenerovaniETTree> copyOfCopy = copy->Clone(treeCounter, nodeCounter, copyOfFollowed, nullptr);
  // The lineage names the nearest ancestor first: tree 6 was copied from 5, which was copied from
  // 2, hence "5:2".
  const struct {
    const CGenerovaniETTree* tree;
    int32_t id;
    const char* lineage;
  } copies[] = {{source.get(), 2, ""}, {copy.get(), 5, "2"}, {copyOfCopy.get(), 6, "5:2"}};
  for (const auto& c : copies) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.tree->GetID(), c.id);
    EXPECT_EQ(c.tree->GetLineage(), c.lineage);
    ASSERT_EQ(c.tree->Pending().size(), 4u);
    // Record 0 is B2, which waits at the root and has no node to be re-pointed to.
    EXPECT_EQ(c.tree->Pending()[0].parent, nullptr);
    for (size_t i = 1; i < 4; ++i)
      EXPECT_EQ(c.tree->Pending()[i].parent, c.tree->GetNodes()[0].get());
    // A record that still named the tree it was copied from would lead the construction to attach
    // nodes to the wrong tree.
    for (const SETNodeParams& record : c.tree->Pending())
      EXPECT_EQ(record.tree, c.tree);
  }
  ASSERT_NE(copyOfFollowed, nullptr);
  EXPECT_EQ(copyOfFollowed, copy->GetNodes()[0].get());
  EXPECT_EQ(copyOfFollowed->GetID(), 40);
  EXPECT_EQ(copyOfCopy->GetNodes()[0]->GetID(), 41);
  EXPECT_EQ(treeCounter, 7);
}

// The tree objects as the export templates see them: their names, the
// "IsTopLevel" flag, the row's columns, every child array by its name
// (case ignored), where each is registered and what a split refers to.
TEST_P(HypothesisETTest, TheTreeObjectsAnswerTheExportTemplates) {
  ASSERT_TRUE(Ready());
  AddForest();
  CQZHypothesisET* hypothesis = Hypothesis(1);
  ASSERT_NE(hypothesis, nullptr);
  // Finds a split by its row ID, since its position in the list depends on level and index.
  auto split = [&](int32_t id) -> CQZETSplit* {
    for (const auto& each : hypothesis->GetSplits())
      if (each->GetRow()->GetID() == id)
        return each.get();
    return nullptr;
  };
  CQZETSplit* root = split(1);
  CQZETSplit* nested = split(3);
  ASSERT_TRUE(root != nullptr && nested != nullptr);
  CQZETTree& tree = *hypothesis->GetTrees()[0];
  CQZETNode& rootNode = *tree.GetNodes()[0];
  CQZETTrunk& trunk = *hypothesis->GetTrunks()[1];
  // Makes sure that the first node is the one on B1, because the expectations below rest on its
  // three children.
  ASSERT_EQ(rootNode.GetRow()->GetID(), 1);

  const struct {
    const char* what;
    CQZObject* object;
    const char* tag;
    std::string expected; // empty: not answered
  } values[] = {
      {"root split name", root, "Name", root->GetText()},
      {"an empty tag is the name", nested, "", nested->GetText()},
      {"root split", root, "istoplevel", "Y"},
      {"nested split", nested, "IsTopLevel", "N"},
      {"a column of the split row", root, "FreqQuality", "70"},
      {"branch", Branch(*hypothesis, 4), "name", Branch(*hypothesis, 4)->GetText()},
      {"a column of the branch row", Branch(*hypothesis, 4), "FreqBranch", "60"},
      {"tree", &tree, "Name", tree.GetText()},
      {"node", &rootNode, "NAME", rootNode.GetText()},
      {"trunk", &trunk, "Name", trunk.GetText()},
      {"no such column", root, "Bogus", ""},
      {"only splits have the flag", Branch(*hypothesis, 4), "IsTopLevel", ""},
  };
  // An empty expectation means that the object must answer false; the text is then not looked at.
  for (const auto& c : values) {
    SCOPED_TRACE(c.what);
    std::string text;
    EXPECT_EQ(c.object->GetTagValue(text, c.tag), !c.expected.empty());
    if (!c.expected.empty()) {
      EXPECT_EQ(text, c.expected);
    }
  }

  // An array that exists but is empty differs from one that does not exist: the leaf branch B2
  // answers with size 0, while a tree asked for branches answers false.
  const struct {
    const char* what;
    CQZObject* object;
    const char* name;
    int32_t size; // -1: no such array
    CQZObject* first;
  } arrays[] = {
      {"every split of the hypothesis", hypothesis, "ETSplit", 5, hypothesis->GetSplits()[0].get()},
      {"the stored trees", hypothesis, "ettree", 2, &tree},
      {"branches of a split", root, "ETBranch", 2, root->GetBranches()[0].get()},
      {"child splits of a branch", Branch(*hypothesis, 1), "ETSplit", 2, nested},
      {"a leaf branch", Branch(*hypothesis, 2), "ETSplit", 0, nullptr},
      {"all nodes of a tree", &tree, "ETNode", 5, &rootNode},
      {"child nodes of a node", &rootNode, "etnode", 3, tree.GetNodes()[2].get()},
      {"a tree has no branches", &tree, "ETBranch", -1, nullptr},
      {"a trunk has no arrays", &trunk, "ETBranch", -1, nullptr},
      {"the hypothesis has no nodes", hypothesis, "ETNode", -1, nullptr},
  };
  for (const auto& c : arrays) {
    SCOPED_TRACE(c.what);
    TagArray* array = nullptr;
    ASSERT_EQ(c.object->GetTagArray(array, c.name), c.size >= 0);
    if (c.size < 0)
      continue;
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->GetTagSize(), c.size);
    if (c.first != nullptr) {
      EXPECT_EQ(array->GetTagElement(0), c.first);
    }
  }

  // Covers objects at both depths, each of which must be found in the list of its own parent.
  for (CQZObject* object : std::initializer_list<CQZObject*>{root, nested, Branch(*hypothesis, 12), &tree, &rootNode,
                                                             tree.GetNodes()[4].get(), &trunk})
    EXPECT_TRUE(object->IsRegistered());
  // Has the same row as the real S3 but hangs under B2, which has no child splits. Being
  // registered thus depends on the object being in its parent's list and not on the row.
  CQZETSplit loose(nested->GetRow(), hypothesis, Branch(*hypothesis, 2));
  CQZETNode looseNode(rootNode.GetRow(), &tree, nullptr);
  EXPECT_FALSE(loose.IsRegistered()) << "not among its parent branch's child splits";
  EXPECT_FALSE(looseNode.IsRegistered()) << "not among its tree's nodes";

  auto holds = [](const CQZObjectArray& list, const CQZObject* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
  };
  // A nested split refers to its parent branch and its literal, a root split to the literal alone.
  CQZObjectArray referenced;
  ASSERT_TRUE(nested->GetReferencedObjects(referenced));
  EXPECT_TRUE(holds(referenced, Branch(*hypothesis, 1)));
  EXPECT_TRUE(holds(referenced, nested->GetLiteral()));
  CQZObjectArray rootReferenced;
  ASSERT_TRUE(root->GetReferencedObjects(rootReferenced));
  EXPECT_EQ(rootReferenced.GetSize(), 1);
  EXPECT_TRUE(holds(rootReferenced, root->GetLiteral()));
}

// A new ET hypothesis stores its hypothesis row and its detail row, or,
// refused at any insert, leaves none after its Remove.
TEST_P(HypothesisETTest, ANewHypothesisAddsItsDetailRow) {
  ASSERT_TRUE(Ready());
  AddForest();
  CQZTaskET* task = Task();
  ASSERT_NE(task, nullptr);
  const int32_t before = task->GetHypotheses().GetSize();
  // The operation is run again and again with an insert refused at different places, and the check
  // must hold after each run.
  test::FaultLoopSteps steps;
  // Nothing to prepare, because each run removes what it made and leaves the three hypotheses of
  // the forest.
  steps.arrange = [] {};
  steps.operation = [&] {
    auto hypothesis = std::make_unique<CQZHypothesisET>(task, before + 1);
    const bool added = hypothesis->Add();
    // Refused so early that the hypothesis never got into the task's list. It is still owned here
    // and is destroyed on return, so there is nothing to remove.
    if (!hypothesis->IsRegistered())
      return added;
    // Once registered, the object belongs to the list, so the unique pointer must give it up
    // before the removal destroys it.
    CQZHypothesisET* made = HandOverIfRegistered(std::move(hypothesis));
    EXPECT_EQ(added, made->GetDetailRecord() != nullptr) << "a refused detail row is dropped";
    if (added) {
      EXPECT_EQ(made->GetDetailRecord()->GetHypothesis(), made->GetHypothesisRecord());
    }
    // Also done after a refused detail row: the hypothesis row is already stored by then, and only
    // the removal takes it away again.
    EXPECT_TRUE(RemoveAndDestroy(made));
    return added;
  };
  steps.check = [&](bool answered, bool refused) {
    EXPECT_EQ(answered, !refused);
    // The three rows are those of the forest, so the new hypothesis leaves nothing behind, whether
    // it was added or refused.
    EXPECT_EQ(ETRows("tiHypothesisET"), 3);
    EXPECT_EQ(ETRows("tiHypothesis"), 3);
    EXPECT_EQ(task->GetHypotheses().GetSize(), before);
  };
  EXPECT_GE(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Insert, steps), 3);
}

// A hypothesis whose detail row could not be stored is not saved.
TEST_P(HypothesisETTest, ADetailRowThatCannotBeStoredFailsTheSave) {
  ASSERT_TRUE(Ready());
  AddForest();
  CQZTaskET* task = Task();
  ASSERT_NE(task, nullptr);
  CQZHypothesis* hypothesis = task->GetHypotheses().GetHypothesis(0);
  // Only the update of the detail row is refused, so the false answer must come from there even if
  // the hypothesis row itself can be written.
  Metabase().SetStatementFault("UPDATE tiHypothesisET");
  EXPECT_FALSE(hypothesis->Save());
  Metabase().ClearStatementFault();
  // The same object saves once the fault is gone, so the failed attempt left it usable.
  EXPECT_TRUE(hypothesis->Save());
}

// The tests above are written with TEST_P and get their parameter, the driver, from this line; a
// new test added with TEST_P is covered by it as well.
ZELKOR_ON_BOTH_DRIVERS(HypothesisETTest);

} // namespace
} // namespace zelkor
