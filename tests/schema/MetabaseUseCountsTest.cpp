// Rows made in a real metabase on each driver: a new task takes the limit
// the metabase's parameter holds, and the use counters of users, hypotheses
// and attributes move once per reference, whether the reference was given
// before or after the row was added.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "schema/FreshMetabaseTest.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBCategory.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBStoredPattern.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/system/CDBUser.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBCFCedentSettings.h"
#include "schema/tasks/CDBCFLiteralSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskCF.h"
#include "schema/tasks/CDBTaskGroup.h"

namespace zelkor {
namespace {

using test::TestDriver;

// The cedent type of a CF task's histogram attributes.
constexpr int32_t kCFAttributes = 9;
// The cedent type of a 4ft task's antecedent.
constexpr int32_t kAntecedent = 1;

// The rows come from plain SQL, past the row classes, so no Add has moved a counter before a test
// starts. Counts are then checked in the stored table through Counted, which shows what was
// written and not just what memory holds.
class UseCounts : public test::FreshMetabaseTest {
protected:
  void SetUp() override {
    FreshMetabaseTest::SetUp();
    // Without a ready database the statements below have nothing to run on, and a return inside
    // the base SetUp would not end this one.
    if (!Ready())
      return;
    // A matrix with a column computed from hypothesis 1 of task 1, and two
    // attributes; nothing counted yet.
    Execute("INSERT INTO tmMatrix (MatrixID, Name, ParentMatrixID) VALUES (1, 'Loans', -1)");
    // tmAttribute rows are read as CDBDataColumn, while CDBAttribute rows live in tmQuantity. So
    // CDBDataColumn::FindDB(2) gives 'Fits rule', whose SourceHypothesisID is 1, and
    // CDBAttribute::FindDB(2) gives 'Fit'.
    Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ParentAttributeID, "
            "SourceHypothesisID, PrimaryKeyPosition) VALUES (1, 'Age', 1, 1, -1, -1, -1), "
            "(2, 'Fits rule', 1, 5, -1, 1, -1)");
    // Both attributes name user 2, yet that user's counter is expected to read 1 after the first
    // added pattern. Loading a row counts nothing; adding one does.
    Execute("INSERT INTO tmQuantity (QuantityID, Name, AttributeID, UserID) VALUES (1, 'Age groups', 1, 2), "
            "(2, 'Fit', 2, 2)");
    Execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, CategorySubTypeID, BoolTypeID, Ord) "
            "VALUES (1, 'young', 1, 1, 1, 1), (2, 'old', 1, 1, 1, 2)");
    Execute("INSERT INTO taTask (TaskID, Name, TaskGroupID, MatrixID, UserID, DBObjectValid) "
            "VALUES (1, 'Rule', 1, 1, 2, 1)");
    Execute("INSERT INTO tiHypothesis (HypothesisID, TaskID, Ord, DBObjectValid) VALUES (1, 1, 1, 1)");
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests need not
    // check the load again.
    for (MetabaseGroup group : {MetabaseGroup::Source, MetabaseGroup::Main, MetabaseGroup::TaskDescription})
      ASSERT_TRUE(m_db->DBLoadGroup(group));
    ASSERT_TRUE(m_db->DBLoadInterpretationData(true));
  }
  // Counted("tpUser", "UserID", 2) reads wSavedCountUsed from tpUser under the condition "UserID =
  // 2".
  int32_t Counted(const std::string& table, const std::string& key, int32_t id) {
    return Stored(table, "wSavedCountUsed", key + " = " + std::to_string(id));
  }
};

TEST_P(UseCounts, ANewTaskTakesTheLimitTheMetabaseParameterHolds) {
  CDBTaskGroup* group = FindDBRow<CDBTaskGroup>(1, m_db.get());
  ASSERT_NE(group, nullptr);
  // AddNewRow takes over the row and returns a plain pointer to it, or null when the Add failed,
  // so each result is checked before use.
  CDBTask* first = AddNewRow(std::make_unique<CDBTask>(CDBTask::NewID(), "First", nullptr, group, nullptr));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetHypothesesCountMax(), 1000) << "the parameter as the first load made it";

  CDBParams* limit = m_db->GetParams().FindByName("HypothesesCountMax");
  ASSERT_NE(limit, nullptr);
  // The parameter changes through its own row with no reload in between. The second task must
  // therefore read the limit when it is made; a value remembered from the load or from the first
  // task would still give 1000.
  limit->longValue = 2500;
  ASSERT_TRUE(limit->Save());
  CDBTask* second = AddNewRow(std::make_unique<CDBTask>(CDBTask::NewID(), "Second", nullptr, group, nullptr));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetHypothesesCountMax(), 2500);
  EXPECT_EQ(Stored("taTask", "HypothesesCountMax", "TaskID = " + std::to_string(second->GetID())), 2500);
}

// One fresh metabase serves the three kinds of counted rows.
TEST_P(UseCounts, EachReferenceMovesItsCounterOnce) {
  // A stored pattern counts its owner, the user the load logged in.
  CDBUser* user = GetCurrentUser();
  ASSERT_EQ(user, FindDBRow<CDBUser>(2, m_db.get())) << "the load of the metabase logs in its PowerUser";
  auto made = std::make_unique<CDBStoredPattern>(CDBStoredPattern::NewID(), "Diagonal", 2, 2);
  // The owner is already set on the unadded row, so the Add has to count a reference it did not
  // see being made.
  EXPECT_EQ(made->GetOwner(), user);
  CDBStoredPattern* pattern = AddNewRow(std::move(made));
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(Counted("tpUser", "UserID", 2), 1);
  // The clone has the same owner and is a row of its own, so its Add raises the counter from 1 to
  // 2.
  CDBStoredPattern* copy = AddNewRow(pattern->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Counted("tpUser", "UserID", 2), 2);

  // The owner may delete, with no window to ask in a real run.
  EXPECT_TRUE(copy->CanDelete());
  ASSERT_TRUE(copy->Remove());
  // Each Remove gives back one count, so the two patterns take the counter from 2 to 0.
  ASSERT_TRUE(pattern->Remove());
  EXPECT_EQ(Counted("tpUser", "UserID", 2), 0);

  // A column computed from a hypothesis counts it.
  CDBDataColumn* loaded = CDBDataColumn::FindDB(2);
  CDBHypothesis* hypothesis = CDBHypothesis::FindDB(1);
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(hypothesis, nullptr);
  ASSERT_EQ(loaded->GetSourceHypothesis(), hypothesis);
  EXPECT_TRUE(hypothesis->CanDelete()) << "the stored column was never counted";

  // The clone keeps the source hypothesis, and its Add is the first to count it: 0 becomes 1.
  // CanDelete of the hypothesis follows that counter, refusing at 1 and agreeing again at 0.
  CDBDataColumn* computed = AddNewRow(loaded->Clone());
  ASSERT_NE(computed, nullptr);
  EXPECT_EQ(computed->GetSourceHypothesis(), hypothesis);
  EXPECT_EQ(Counted("tiHypothesis", "HypothesisID", 1), 1);
  EXPECT_FALSE(hypothesis->CanDelete());
  ASSERT_TRUE(computed->Remove());
  EXPECT_EQ(Counted("tiHypothesis", "HypothesisID", 1), 0);
  EXPECT_TRUE(hypothesis->CanDelete());

  // A literal given its attribute before its Add counts it once.
  CDBTask* task = CDBTask::FindDB(1);
  CDBAttribute* age = CDBAttribute::FindDB(1);
  CDBAttribute* fit = CDBAttribute::FindDB(2);
  ASSERT_NE(task, nullptr);
  ASSERT_NE(age, nullptr);
  ASSERT_NE(fit, nullptr);
  CDBCFCedentSettings* cedent = AddNewRow(std::make_unique<CDBCFCedentSettings>(
      CDBCFCedentSettings::NewID(), task, FindDBRow<CDBCedentType>(kCFAttributes, m_db.get()), "Attributes", 1));
  ASSERT_NE(cedent, nullptr);
  auto literal = std::make_unique<CDBCFLiteralSettings>(CDBCFLiteralSettings::NewID(), cedent, nullptr, 1);
  // The second call replaces the first before the Add. Neither may touch the stored counters, and
  // the Add must count only the last attribute, so Fit stays at 0.
  literal->SetQuantity(fit);
  literal->SetQuantity(age);
  EXPECT_EQ(Counted("tmQuantity", "QuantityID", 1), 0);
  EXPECT_EQ(Counted("tmQuantity", "QuantityID", 2), 0);
  CDBCFLiteralSettings* added = AddNewRow(std::move(literal));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Counted("tmQuantity", "QuantityID", 1), 1);
  EXPECT_EQ(Counted("tmQuantity", "QuantityID", 2), 0);
  // The task keeps its own count of references to each attribute, apart from the stored use
  // counter, and both have to agree.
  EXPECT_EQ(task->GetAttributeRefCount(age), 1);

  // On an added literal the setter moves both counters at once: Age goes from 1 to 0 and Fit from
  // 0 to 1, with no Save called here.
  added->SetQuantity(fit);
  EXPECT_EQ(Counted("tmQuantity", "QuantityID", 1), 0);
  EXPECT_EQ(Counted("tmQuantity", "QuantityID", 2), 1);
  ASSERT_TRUE(added->Remove());
  EXPECT_EQ(Counted("tmQuantity", "QuantityID", 2), 0);
  EXPECT_EQ(task->GetAttributesInUseCount(), 0u);
}

// A 4ft literal given its attribute and categories before its Add counts
// each once, as the importer makes it; afterwards each setter moves them.
TEST_P(UseCounts, A4ftLiteralCountsWhatItWasGivenBeforeItsAddOnce) {
  CDBTask* task = CDBTask::FindDB(1);
  CDBAttribute* age = CDBAttribute::FindDB(1);
  CDBAttribute* fit = CDBAttribute::FindDB(2);
  CDBCategory* young = CDBCategory::FindDB(1);
  CDBCategory* old = CDBCategory::FindDB(2);
  ASSERT_TRUE(task != nullptr && age != nullptr && fit != nullptr && young != nullptr && old != nullptr);
  CDBFTCedentSettings* cedent = AddNewRow(std::make_unique<CDBFTCedentSettings>(
      CDBFTCedentSettings::NewID(), task, FindDBRow<CDBCedentType>(kAntecedent, m_db.get()), "Age", 1));
  ASSERT_NE(cedent, nullptr);
  auto literal = std::make_unique<CDBFTLiteralSettings>(CDBFTLiteralSettings::NewID(), cedent, nullptr, 1);
  literal->SetQuantity(fit);
  literal->SetQuantity(age);
  literal->SetCategory(young);
  // Old replaces young as the category, but young comes back as the variable-after category. After
  // the Add each is therefore counted once, through a different field.
  literal->SetCategory(old);
  literal->SetCategoryVarAfter(young);
  // The checks sit in one lambda, so a failure reports the same place for every stage; the
  // SCOPED_TRACE around each call tells which stage it was.
  const auto expectCounts = [&](int32_t ageCount, int32_t fitCount, int32_t youngCount, int32_t oldCount) {
    EXPECT_EQ(Counted("tmQuantity", "QuantityID", 1), ageCount);
    EXPECT_EQ(Counted("tmQuantity", "QuantityID", 2), fitCount);
    EXPECT_EQ(Counted("tmCategory", "CategoryID", 1), youngCount);
    EXPECT_EQ(Counted("tmCategory", "CategoryID", 2), oldCount);
  };
  {
    SCOPED_TRACE("before the Add");
    expectCounts(0, 0, 0, 0);
  }
  CDBFTLiteralSettings* added = AddNewRow(std::move(literal));
  ASSERT_NE(added, nullptr);
  {
    SCOPED_TRACE("added");
    expectCounts(1, 0, 1, 1);
    EXPECT_EQ(task->GetAttributeRefCount(age), 1);
    EXPECT_EQ(cedent->Literals().GetSize(), 1u);
  }
  // SetCategory takes old from 1 to 0 and young from 1 to 2; clearing the variable-after category
  // brings young back to 1. Changing the attribute then moves Age to 0 and Fit to 1 and leaves the
  // category's count alone.
  added->SetCategory(young);
  added->SetCategoryVarAfter(nullptr);
  added->SetQuantity(fit);
  {
    SCOPED_TRACE("moved while added");
    expectCounts(0, 1, 1, 0);
    EXPECT_EQ(task->GetAttributeRefCount(age), 0);
    EXPECT_EQ(task->GetAttributeRefCount(fit), 1);
  }
  ASSERT_TRUE(added->Remove());
  {
    SCOPED_TRACE("removed");
    expectCounts(0, 0, 0, 0);
    EXPECT_EQ(task->GetAttributesInUseCount(), 0u);
    EXPECT_TRUE(young->CanDelete());
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, UseCounts, testing::Values(TestDriver::SQLite, TestDriver::PostgreSQL),
                         [](const auto& info) { return test::TestDriverName(info.param); });

} // namespace
} // namespace zelkor
