// An ETree task in a whole metabase on each driver: its definition and
// results stored through the registered tables, the task copied, the
// metabase loaded again by its own group loaders with the trees resolved,
// and the task's results deleted.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "schema/MetabaseSchema.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBCategory.h"
#include "schema/results/CDBETRule.h"
#include "schema/results/CDBETSplit.h"
#include "schema/results/CDBETTree.h"
#include "schema/results/CDBETTrunk.h"
#include "schema/results/CDBHypothesisET.h"
#include "schema/tasks/CDBETCedentSettings.h"
#include "schema/tasks/CDBETLiteralSettings.h"
#include "schema/tasks/CDBTaskET.h"
#include "schema/tasks/TaskProcedure.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::TestDriver;

// Builds a complete metabase and fills its registered tables through the database's own
// DBLoadData. The test adds its rows through these tables, then opens a second connection that
// loads everything afresh, so expected rows are carried across as plain IDs and looked up again in
// the other metabase.
class ETreeInMetabase : public test::MetabaseFixture {
protected:
  void SetUp() override {
    ModuleEnvironment::Current().MainThreadId = CurrentThreadId();
    DatabaseFixture::SetUp();
    if (!Ready())
      return;
    ASSERT_TRUE(CreateMetabaseSchema(*m_db));
    // These options are shared state reached through Current(), so they govern not only the load
    // below but also the reader's load later in the test. ETResult is the one that brings in the
    // trees.
    LoadOptions::Current().SourceData = LoadOptions::Current().MainData = LoadOptions::Current().TaskDescription = true;
    LoadOptions::Current().Interpretation = LoadOptions::Current().ETResult = true;
    // Created before the load, so that NewText() can show what the load logged if the assertion
    // fails.
    test::ErrorLogWatch log;
    ASSERT_TRUE(m_db->DBLoadData()) << log.NewText();
  }
  // Stores two rows, the task and its ET procedure row, and marks the task valid in between. Null
  // means that one of the steps failed; a task row already stored is then left in place.
  CDBTask* AddETTask(const std::string& name) {
    CDBTask* task = AddNewRow(std::make_unique<CDBTask>(CDBTask::NewID(), name, nullptr, nullptr, nullptr));
    if (task == nullptr || !task->SetValid(true))
      return nullptr;
    return AddNewRow(std::make_unique<CDBTaskET>(CDBTaskET::NewID(), task)) == nullptr ? nullptr : task;
  }
};

TEST_P(ETreeInMetabase, ATaskIsStoredCopiedLoadedWithItsTreesAndItsResultsDeleted) {
  // The definition: an attribute cedent and a class cedent aiming at one
  // category.
  CDBTask* task = AddETTask("Churn");
  ASSERT_NE(task, nullptr);
  auto* age = AddNewRow(std::make_unique<CDBAttribute>(CDBAttribute::NewID(), "Age", nullptr, nullptr));
  ASSERT_NE(age, nullptr);
  auto* young = AddNewRow(std::make_unique<CDBCategory>(CDBCategory::NewID(), age, nullptr, "young", 1));
  auto* old = AddNewRow(std::make_unique<CDBCategory>(CDBCategory::NewID(), age, nullptr, "old", 2));
  ASSERT_NE(old, nullptr);
  // Type 12 puts a cedent among AttributeCedents() and type 13 among ClassCedents(); the checks
  // after the load expect exactly one in each.
  CDBETCedentSettings* attributes = AddNewRow(
      std::make_unique<CDBETCedentSettings>(CDBETCedentSettings::NewID(), task, FindDBCedentType(12), "Who", 1));
  CDBETCedentSettings* target = AddNewRow(
      std::make_unique<CDBETCedentSettings>(CDBETCedentSettings::NewID(), task, FindDBCedentType(13), "Class", 2));
  ASSERT_NE(target, nullptr);
  CDBETLiteralSettings* literal =
      AddNewRow(std::make_unique<CDBETLiteralSettings>(CDBETLiteralSettings::NewID(), attributes, age, nullptr, 1));
  CDBETLiteralSettings* classLiteral =
      AddNewRow(std::make_unique<CDBETLiteralSettings>(CDBETLiteralSettings::NewID(), target, age, nullptr, 1));
  ASSERT_NE(classLiteral, nullptr);
  // The literal is already stored at this point, so the category needs a Save() of its own to be
  // there for the reader.
  classLiteral->SetCategory(old);
  ASSERT_TRUE(classLiteral->Save());

  // The results: a root split whose first branch carries a second split,
  // a tree of two nodes, a trunk and a rule with its coefficient.
  auto* hypothesis = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), task, 1));
  ASSERT_NE(hypothesis, nullptr);
  ASSERT_TRUE(hypothesis->SetValid(true));
  auto* result = AddNewRow(std::make_unique<CDBHypothesisET>(CDBHypothesisET::NewID(), hypothesis));
  ASSERT_NE(result, nullptr);
  // Splits, trees, nodes and rules are built with ID 0 and get their key when added: root and
  // inner both start with 0, yet are found later as two different rows. The null parent branch
  // makes this split a root.
  auto* root = AddNewRow(std::make_unique<CDBETSplit>(0, result, nullptr, literal, 1));
  ASSERT_NE(root, nullptr);
  auto* branch = AddNewRow(std::make_unique<CDBETBranch>(CDBETBranch::NewID(), root, young));
  ASSERT_NE(branch, nullptr);
  // The inner split has two parents: the result, which lists splits of every level, and the branch
  // it grows from.
  auto* inner = AddNewRow(std::make_unique<CDBETSplit>(0, result, branch, literal, 2));
  auto* tree = AddNewRow(std::make_unique<CDBETTree>(0, result, 1));
  ASSERT_NE(tree, nullptr);
  auto* top = AddNewRow(std::make_unique<CDBETNode>(0, tree, nullptr, branch));
  ASSERT_NE(top, nullptr);
  auto* child = AddNewRow(std::make_unique<CDBETNode>(0, tree, top, branch));
  auto* trunk = AddNewRow(std::make_unique<CDBETTrunk>(CDBETTrunk::NewID(), result, branch, 0.5));
  auto* rule = AddNewRow(std::make_unique<CDBETRule>(0, result, 1, 0.9));
  ASSERT_NE(rule, nullptr);
  ASSERT_NE(AddNewRow(std::make_unique<CDBETCoefficient>(CDBETCoefficient::NewID(), rule, branch)), nullptr);
  ASSERT_NE(child, nullptr);
  ASSERT_NE(trunk, nullptr);
  ASSERT_NE(inner, nullptr);

  // The copy of the whole task: task row, procedure row, definition.
  CDBTask* copy = AddNewRow(task->Clone());
  ASSERT_NE(copy, nullptr);
  // The procedure row needs the added copy as its task, and the definition is then copied into
  // that row, so these three steps can't change places.
  CDBTaskET* copyRow = AddNewRow(CDBTaskET::ProcedureRowOf(task)->Duplicate(copy));
  ASSERT_NE(copyRow, nullptr);
  ASSERT_TRUE(copyRow->CopyDefinitionFrom(*task));
  ASSERT_TRUE(copy->SetValid(true));

  // Row pointers of this metabase mean nothing in the reader, which builds its own objects, so
  // only the IDs are taken along. The checks below use them by index: 1 is the root, 2 the inner
  // split, 3 the branch, 4 and 5 the parent and child nodes.
  const int32_t taskID = task->GetID();
  const int32_t copyID = copy->GetID();
  const int32_t ids[] = {hypothesis->GetID(), root->GetID(),  inner->GetID(), branch->GetID(),
                         top->GetID(),        child->GetID(), trunk->GetID()};

  // A second process loads the metabase with the ETree results.
  auto reader = Connect();
  // Switched before the load, so that code asking for the global metabase meets the reader's
  // tables and not those of m_db.
  SetGlobalMetabase(reader.get());
  ASSERT_TRUE(reader->DBLoadData());
  CDBTask* loaded = FindDBRow<CDBTask>(taskID, reader.get());
  CDBTask* loadedCopy = FindDBRow<CDBTask>(copyID, reader.get());
  ASSERT_NE(loadedCopy, nullptr);
  // The copy must pass the same checks as the original. Its cedents and literals are its own, but
  // its class literal points at the same category row, as categories are not copied with a task.
  for (CDBTask* each : {loaded, loadedCopy}) {
    SCOPED_TRACE(each->GetName());
    CDBTaskET* row = CDBTaskET::ProcedureRowOf(each);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->AttributeCedents().GetSize(), 1u);
    ASSERT_EQ(row->ClassCedents().GetSize(), 1u);
    ASSERT_EQ(row->ClassCedents().GetAt(0)->Literals().GetSize(), 1u);
    EXPECT_EQ(row->ClassCedents().GetAt(0)->Literals().GetAt(0)->GetCategory(),
              FindDBRow<CDBCategory>(old->GetID(), reader.get()));
  }
  CDBHypothesisET* loadedResult = FindDBRow<CDBHypothesis>(ids[0], reader.get())->GetHypothesisET();
  ASSERT_NE(loadedResult, nullptr);
  // The result reaches its task through its hypothesis, so it belongs to the original only,
  // however alike the two definitions are.
  EXPECT_TRUE(loadedResult->BelongsTo(loaded, true));
  EXPECT_FALSE(loadedResult->BelongsTo(loadedCopy, true));
  auto* loadedRoot = FindDBRow<CDBETSplit>(ids[1], reader.get());
  auto* loadedInner = FindDBRow<CDBETSplit>(ids[2], reader.get());
  auto* loadedBranch = FindDBRow<CDBETBranch>(ids[3], reader.get());
  auto* loadedChild = FindDBRow<CDBETNode>(ids[5], reader.get());
  ASSERT_NE(loadedInner, nullptr);
  ASSERT_NE(loadedChild, nullptr);
  // Each link is checked from both ends: the child names its parent, and the parent's list holds
  // the child.
  EXPECT_TRUE(loadedRoot->IsRoot());
  EXPECT_EQ(loadedInner->GetParentBranch(), loadedBranch);
  EXPECT_TRUE(loadedBranch->Splits().Contains(loadedInner));
  EXPECT_TRUE(loadedRoot->Branches().Contains(loadedBranch));
  // Root and inner split both count here, as the list is not limited to the top level.
  EXPECT_EQ(loadedResult->Splits().GetSize(), 2u);
  EXPECT_EQ(loadedChild->GetParentNode(), FindDBRow<CDBETNode>(ids[4], reader.get()));
  EXPECT_EQ(loadedResult->Trees().GetAt(0)->Nodes().GetSize(), 2u);
  EXPECT_EQ(loadedResult->Trunks().GetAt(0), FindDBRow<CDBETTrunk>(ids[6], reader.get()));
  EXPECT_EQ(reader->FindTableByName("tiETRule")->GetSize(), 0) << "no loader reads the rules";
  EXPECT_TRUE(reader->IsGroupLoaded(MetabaseGroup::ETResult));

  ASSERT_TRUE(DeleteTaskResults(*reader, taskID, TaskProcedure::ET));
  // Walks the delete's own list of tables, so a table in that list which is not registered in the
  // metabase is noticed as well.
  for (const ResultTable& table : TaskResultTables(TaskProcedure::ET)) {
    SCOPED_TRACE(table.name);
    ASSERT_NE(reader->FindTable(table.typeCode), nullptr);
    EXPECT_EQ(Count(std::string(table.name), "TaskID = " + std::to_string(taskID)), 0);
  }
  // Two literals, attribute and class, for each of the two tasks: 2 x 2 = 4.
  EXPECT_EQ(Count("tdETLiteralD", ""), 4) << "the definitions stay";
}

ZELKOR_ON_BOTH_DRIVERS(ETreeInMetabase);

} // namespace
} // namespace zelkor
