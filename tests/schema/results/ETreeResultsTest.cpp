// ETree results over a real metabase: the decision and exploration trees
// stored, loaded back with their parent references resolved, the trunks'
// keys and task column, and the deletion of a task's results.
#include <gtest/gtest.h>

#include "schema/tasks/ETreeTables.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::TestDriver;

// Gives each test a task with one attribute, two categories and one literal for the splits to use.
// The helpers add rows from parent to child, since each constructor takes its parent row. Tests
// that reload note the IDs first and look the rows up again afterwards.
class ETreeResults : public test::ETreeMetabase {
protected:
  void SetUp() override {
    ETreeMetabase::SetUp();
    // A fatal failure or a skip inside the base SetUp() only returns from that function, so it has
    // to be asked for here before its tables are used.
    if (HasFatalFailure() || IsSkipped())
      return;
    m_task = AddETTask("Churn");
    ASSERT_NE(m_task, nullptr);
    m_age = AddAttribute("Age");
    m_young = AddCategory(m_age, "young");
    m_old = AddCategory(m_age, "old");
    ASSERT_NE(m_old, nullptr);
    CDBETCedentSettings* cedent = AddCedent(m_task, 12, "Attributes");
    ASSERT_NE(cedent, nullptr);
    m_literal = AddLiteral(cedent, m_age, 2);
    ASSERT_NE(m_literal, nullptr);
  }

  // An ET result of a new hypothesis of `task`.
  CDBHypothesisET* AddResult(CDBTask* task) {
    CDBHypothesis* hypothesis = AddHypothesis(task);
    if (hypothesis == nullptr)
      return nullptr;
    return AddNewRow(std::make_unique<CDBHypothesisET>(m_et->hypothesesET.NewID(), hypothesis));
  }
  // A null parent makes a root split. The 0 is no real key; adding the row assigns one. Every
  // split uses the fixture's single literal.
  CDBETSplit* AddSplit(CDBHypothesisET* result, CDBETBranch* parent, int32_t level) {
    return AddNewRow(std::make_unique<CDBETSplit>(0, result, parent, m_literal, level));
  }
  CDBETBranch* AddBranch(CDBETSplit* split, CDBCategory* category) {
    return AddNewRow(std::make_unique<CDBETBranch>(m_et->branches.NewID(), split, category));
  }
  CDBETNode* AddNode(CDBETTree* tree, CDBETNode* parent, CDBETBranch* branch) {
    return AddNewRow(std::make_unique<CDBETNode>(0, tree, parent, branch));
  }
  // Reads the column from the database instead of the row object, because the tests are about what
  // the INSERT or UPDATE really wrote. The row itself supplies the name of its key column.
  int32_t TaskColumn(const std::string& table, const CDBObject& row) {
    return Stored(table, "TaskID", row.ColumnIDNameSQL() + " = " + std::to_string(row.GetID()));
  }
  int32_t CountStored(const std::string& table, const CDBTask* task) {
    return Stored(table, "COUNT(*)", "TaskID = " + std::to_string(task->GetID()));
  }

  // The whole shape: a root split with two branches, a split under the
  // first branch, a tree of three nodes, a trunk, and a rule with a
  // coefficient. The IDs are kept for the checks after a reload.
  struct Shape {
    // The order of these members matters: BuildShape fills them by position.
    int32_t result, root, young, old, inner, tree, top, middle, leaf, trunk, rule, coefficient;
  };
  // Each row is added only if the one before it succeeded, so any failure runs down the chain as
  // null and a single check of the coefficient at the end covers them all. Rows stored before a
  // failure are not taken back.
  bool BuildShape(CDBTask* task, Shape& ids) {
    CDBHypothesisET* result = AddResult(task);
    if (result == nullptr)
      return false;
    // Changes only the row in memory, which was inserted before; the Save() at the end of the
    // method stores the values, and the reload test expects the 200 back from GetFreqTree().
    result->SetFrequencies(200, 150, m_old, 90);
    CDBETSplit* root = AddSplit(result, nullptr, 1);
    CDBETBranch* young = root == nullptr ? nullptr : AddBranch(root, m_young);
    CDBETBranch* old = young == nullptr ? nullptr : AddBranch(root, m_old);
    CDBETSplit* inner = old == nullptr ? nullptr : AddSplit(result, young, 2);
    CDBETTree* tree = inner == nullptr ? nullptr : AddNewRow(std::make_unique<CDBETTree>(0, result, 1));
    CDBETNode* top = tree == nullptr ? nullptr : AddNode(tree, nullptr, young);
    // The nodes form a chain, top over middle over leaf; middle and leaf share the branch `old`.
    CDBETNode* middle = top == nullptr ? nullptr : AddNode(tree, top, old);
    CDBETNode* leaf = middle == nullptr ? nullptr : AddNode(tree, middle, old);
    CDBETTrunk* trunk =
        leaf == nullptr ? nullptr : AddNewRow(std::make_unique<CDBETTrunk>(CDBETTrunk::NewID(), result, old, 0.75));
    CDBETRule* rule = trunk == nullptr ? nullptr : AddNewRow(std::make_unique<CDBETRule>(0, result, 1, 0.5));
    CDBETCoefficient* coefficient =
        rule == nullptr ? nullptr
                        : AddNewRow(std::make_unique<CDBETCoefficient>(m_et->coefficients.NewID(), rule, young));
    if (coefficient == nullptr || !result->Save())
      return false;
    // Positional, so each ID must stand where its member stands in Shape; all are int32_t and a
    // swap would compile unnoticed.
    ids = {result->GetID(), root->GetID(),   young->GetID(), old->GetID(),   inner->GetID(), tree->GetID(),
           top->GetID(),    middle->GetID(), leaf->GetID(),  trunk->GetID(), rule->GetID(),  coefficient->GetID()};
    return true;
  }

  // Plain pointers to rows that were handed over to their tables through AddNewRow; the fixture
  // doesn't delete them.
  CDBTask* m_task = nullptr;
  CDBAttribute* m_age = nullptr;
  CDBCategory* m_young = nullptr;
  CDBCategory* m_old = nullptr;
  CDBETLiteralSettings* m_literal = nullptr;
};

TEST_P(ETreeResults, TheTreesAreStoredAndLoadBackWithTheirStructureResolved) {
  Shape ids{};
  ASSERT_TRUE(BuildShape(m_task, ids));
  // Every insert wrote the task its row reaches through its hypothesis.
  for (const char* table : {"tiHypothesisET", "tiETSplit", "tiETBranch", "tiETTree", "tiETNode", "tiETTrunk",
                            "tiETRule", "tiETCoefficient"}) {
    SCOPED_TRACE(table);
    EXPECT_GE(CountStored(table, m_task), 1);
  }
  // Parent references the tree holds on to without a row: 0 is no parent,
  // and a parent node may come after its child.
  Execute("UPDATE tiETSplit SET ETParentBranchID = 0 WHERE ETSplitID = " + std::to_string(ids.root));
  // Turns the chain round so that a parent has a higher ID than its child. From top, middle, leaf
  // it becomes leaf, top, middle: top now names leaf, while middle still names top.
  Execute("UPDATE tiETNode SET ETParentNodeID = " + std::to_string(ids.leaf) +
          " WHERE ETNodeID = " + std::to_string(ids.top));
  // Like 0, -1 counts as no parent, so the leaf becomes the root of the chain and doesn't fail the
  // load.
  Execute("UPDATE tiETNode SET ETParentNodeID = -1 WHERE ETNodeID = " + std::to_string(ids.leaf));

  // Taken before the reload, because the rows are looked up by ID in the newly loaded tables.
  const int32_t taskID = m_task->GetID();
  const int32_t oldID = m_old->GetID();
  const int32_t literalID = m_literal->GetID();
  ASSERT_TRUE(ReloadAll());
  test::ETreeTables& et = *m_et;
  CDBHypothesisET* result = et.hypothesesET.FindRow(ids.result);
  ASSERT_NE(result, nullptr);
  ASSERT_NE(result->GetHypothesis(), nullptr);
  // The link is resolved in both directions: the result knows its hypothesis, and the hypothesis
  // hands back the same result.
  EXPECT_EQ(result->GetHypothesis()->GetHypothesisET(), result);
  EXPECT_EQ(result->GetHypothesis()->GetTask(), m_tables->tasks.FindRow(taskID));
  EXPECT_EQ(result->GetFreqTree(), 200);
  EXPECT_EQ(result->GetClassCategory(), m_tables->categories.FindRow(oldID));

  CDBETSplit* root = et.splits.FindRow(ids.root);
  CDBETSplit* inner = et.splits.FindRow(ids.inner);
  CDBETBranch* young = et.branches.FindRow(ids.young);
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(young, nullptr);
  EXPECT_TRUE(root->IsRoot());
  EXPECT_FALSE(inner->IsRoot());
  EXPECT_EQ(inner->GetParentBranch(), young);
  // The result lists both splits although only one is a root; the root in turn has the two
  // branches young and old.
  EXPECT_EQ(result->Splits().GetSize(), 2u);
  EXPECT_EQ(root->Branches().GetSize(), 2u);
  EXPECT_TRUE(young->Splits().Contains(inner));
  EXPECT_TRUE(et.branches.FindRow(ids.old)->Splits().IsEmpty());
  // A branch answers with the level of the split it belongs to, here the root's 1, and not with
  // that of the split below it.
  EXPECT_EQ(young->GetSplitLevel(), 1);
  EXPECT_EQ(inner->GetLiteral(), et.literals.FindRow(literalID));

  CDBETTree* tree = et.trees.FindRow(ids.tree);
  CDBETNode* top = et.nodes.FindRow(ids.top);
  CDBETNode* leaf = et.nodes.FindRow(ids.leaf);
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(leaf, nullptr);
  EXPECT_TRUE(result->Trees().Contains(tree));
  EXPECT_EQ(tree->Nodes().GetSize(), 3u);
  EXPECT_EQ(top->GetParentNode(), leaf) << "resolved although its parent was read after it";
  // The child list follows the resolved parent, so it is right even though leaf was not there yet
  // when top was read.
  EXPECT_TRUE(leaf->ChildNodes().Contains(top));
  EXPECT_EQ(leaf->GetParentNode(), nullptr);
  EXPECT_EQ(et.nodes.FindRow(ids.middle)->GetBranch(), et.branches.FindRow(ids.old));

  ASSERT_EQ(result->Trunks().GetSize(), 1u);
  EXPECT_EQ(result->Trunks().GetAt(0)->GetWeight(), 0.75);
  EXPECT_EQ(result->Trunks().GetAt(0)->GetBranch(), et.branches.FindRow(ids.old));
  // Rows of these tables do exist, as the counts at the start of the test showed; the empty table
  // tells that the load passed them by.
  EXPECT_EQ(et.rules.GetSize(), 0u) << "rules and coefficients are not loaded";
  EXPECT_TRUE(result->Rules().IsEmpty());

  // A removed split leaves both of its lists.
  ASSERT_TRUE(inner->Remove());
  EXPECT_FALSE(young->Splits().Contains(inner));
  // Of the two splits only the root remains.
  EXPECT_EQ(result->Splits().GetSize(), 1u);
}

// Points one parent reference at a time to the missing ID 999, expects the load to fail, and puts
// the old value back. The closing reload proves that nothing else was in the way.
TEST_P(ETreeResults, AParentThatNamesNoRowFailsTheLoadWithItsID) {
  Shape ids{};
  ASSERT_TRUE(BuildShape(m_task, ids));
  const struct {
    const char* table;
    const char* column;
    int32_t row;
  } kCases[] = {{"tiETSplit", "ETParentBranchID", ids.inner}, {"tiETNode", "ETParentNodeID", ids.middle}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.table);
    // Dropping the two letters "ti" from the table name gives the key column: tiETSplit becomes
    // ETSplitID.
    const std::string key = std::string(c.table).substr(2) + "ID = " + std::to_string(c.row);
    const int32_t before = Stored(c.table, c.column, key);
    Execute(std::string("UPDATE ") + c.table + " SET " + c.column + " = 999 WHERE " + key);
    test::ErrorLogWatch log;
    EXPECT_FALSE(ReloadAll());
    // Both cases expect this same wording, so the message speaks of a node even when the missing
    // parent is a split's branch.
    EXPECT_NE(log.NewText().find("Could not find the referenced ETree-Node (ID= 999)!"), std::string::npos);
    // Restored before the next round; otherwise the second case would fail on the first one's
    // reference and prove nothing about its own.
    Execute(std::string("UPDATE ") + c.table + " SET " + c.column + " = " + std::to_string(before) + " WHERE " + key);
  }
  ASSERT_TRUE(ReloadAll());
}

TEST_P(ETreeResults, TrunksTakeANewKeyAndTheirTaskOnlyWhenInserted) {
  CDBHypothesisET* result = AddResult(m_task);
  ASSERT_NE(result, nullptr);
  CDBETSplit* root = AddSplit(result, nullptr, 1);
  ASSERT_NE(root, nullptr);
  CDBETBranch* branch = AddBranch(root, m_young);
  ASSERT_NE(branch, nullptr);
  CDBETTrunk* first = AddNewRow(std::make_unique<CDBETTrunk>(CDBETTrunk::NewID(), result, branch, 1.5));
  // 77 is just a number away from the next free key, to show that the key given to the constructor
  // is not kept.
  CDBETTrunk* second = AddNewRow(std::make_unique<CDBETTrunk>(77, result, branch, 2.5));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetID(), first->GetID() + 1) << "Add takes the next free key, not the one built with";
  EXPECT_EQ(result->Trunks().GetSize(), 2u);
  EXPECT_EQ(TaskColumn("tiETTrunk", *second), m_task->GetID());

  // Writes a task into the database that the row object knows nothing of. If Save() wrote TaskID
  // too, the 42 would be replaced by the ID of m_task.
  Execute("UPDATE tiETTrunk SET TaskID = 42 WHERE ETTrunkID = " + std::to_string(second->GetID()));
  second->SetWeight(3.5);
  ASSERT_TRUE(second->Save());
  EXPECT_EQ(TaskColumn("tiETTrunk", *second), 42) << "an UPDATE leaves the task column alone";
}

TEST_P(ETreeResults, RowsBelongToTheTaskOfTheirHypothesisAndNeedOneToBeStored) {
  Shape ids{};
  ASSERT_TRUE(BuildShape(m_task, ids));
  CDBTask* other = AddETTask("Other");
  ASSERT_NE(other, nullptr);
  test::ETreeTables& et = *m_et;
  // One row of each ETree result table. Rule and coefficient can be found here because there was
  // no reload since they were added.
  const CDBObject* rows[] = {
      et.hypothesesET.FindRow(ids.result), et.splits.FindRow(ids.inner),
      et.branches.FindRow(ids.old),        et.trees.FindRow(ids.tree),
      et.nodes.FindRow(ids.leaf),          et.trunks.FindRow(ids.trunk),
      et.rules.FindRow(ids.rule),          et.coefficients.FindRow(ids.coefficient),
  };
  for (const CDBObject* row : rows) {
    ASSERT_NE(row, nullptr);
    SCOPED_TRACE(row->TableNameSQL());
    // A null task excludes nothing, so each row belongs to it.
    EXPECT_TRUE(row->BelongsTo(nullptr, true));
    EXPECT_TRUE(row->BelongsTo(m_task, true));
    EXPECT_FALSE(row->BelongsTo(other, true));
  }

  // A row whose way to a task is broken would be stored without its task,
  // out of reach of the task's result delete: it is refused.
  test::ErrorLogWatch log;
  // Without result and branch there is no way from the trunk to a task.
  auto orphan = std::make_unique<CDBETTrunk>(CDBETTrunk::NewID(), nullptr, nullptr, 1.0);
  EXPECT_FALSE(orphan->Add());
  EXPECT_FALSE(orphan->BelongsTo(m_task, true));
  // The same for a result without a hypothesis, the first link of the way that all the other rows
  // take.
  auto detached = std::make_unique<CDBHypothesisET>(et.hypothesesET.NewID(), nullptr);
  EXPECT_FALSE(detached->Add());
  EXPECT_NE(log.NewText().find("tiETTrunk"), std::string::npos);
  // The refusal has to come before the INSERT, so no row without a task may be left in the table.
  EXPECT_EQ(Stored("tiETTrunk", "COUNT(*)", "TaskID IS NULL"), 0);
}

// A hypothesis holds one ET result at a time and the latest one linked replaces the former.
// Unlinking a result clears the place only if that result still holds it.
TEST_P(ETreeResults, TheLastLinkedResultOfAHypothesisIsItsResult) {
  CDBHypothesisET* first = AddResult(m_task);
  ASSERT_NE(first, nullptr);
  CDBHypothesis* hypothesis = first->GetHypothesis();
  CDBHypothesisET* second = AddNewRow(std::make_unique<CDBHypothesisET>(m_et->hypothesesET.NewID(), hypothesis));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(hypothesis->GetHypothesisET(), second);
  // First was already replaced by second, so unlinking it must not touch the link to second.
  first->UnlinkFromParent();
  EXPECT_EQ(hypothesis->GetHypothesisET(), second);
  ASSERT_TRUE(second->Remove());
  // The place becomes empty and does not go back to the earlier result.
  EXPECT_EQ(hypothesis->GetHypothesisET(), nullptr);
}

TEST_P(ETreeResults, DeletingTheResultsOfATaskRemovesEveryTableThatCarriesIt) {
  Shape mine{};
  Shape kept{};
  ASSERT_TRUE(BuildShape(m_task, mine));
  CDBTask* other = AddETTask("Other");
  ASSERT_NE(other, nullptr);
  // The second task gets the same full shape, so a delete that ignored the task would show in
  // every table.
  ASSERT_TRUE(BuildShape(other, kept));

  ASSERT_TRUE(DeleteTaskResults(*m_db, m_task->GetID(), TaskProcedure::ET));
  for (const char* table : {"tiHypothesisET", "tiETSplit", "tiETBranch", "tiETTree", "tiETNode", "tiETTrunk",
                            "tiETRule", "tiETCoefficient", "tiHypothesis"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(CountStored(table, m_task), 0);
    EXPECT_GE(CountStored(table, other), 1);
  }
  // The delete is checked with SQL counts above; the reload then shows that the remaining rows
  // still form a metabase that loads.
  const int32_t taskID = m_task->GetID();
  ASSERT_TRUE(ReloadAll());
  EXPECT_TRUE(m_tables->tasks.FindRow(taskID)->Hypotheses().IsEmpty());
  EXPECT_EQ(m_et->hypothesesET.FindRow(mine.result), nullptr);
  EXPECT_NE(m_et->hypothesesET.FindRow(kept.result), nullptr);
}

ZELKOR_ON_BOTH_DRIVERS(ETreeResults);

} // namespace
} // namespace zelkor
