// Hypotheses with their literals and coefficients over a real metabase:
// made, stored, loaded back, found by cedent position, grouped into cedent
// rows, refused while used and deleted with their task's results.
#include <gtest/gtest.h>

#include "db/DatabaseSwitches.h"
#include "schema/tasks/FTCedentCopy.h"
#include "schema/tasks/TaskTables.h"
#include "support/ErrorLogWatch.h"
#include "support/FaultLoop.h"

namespace zelkor {
namespace {

using test::TaskMetabase;
using test::TestDriver;

// In this table types 7 and 8 change position with the action state: 7/1 and 7/2 give
// AntecedentBefore, 7/3 gives AntecedentAfter. Types 1, 2 and 9 all lead to Antecedent. The tests
// further down rely on this mapping when they choose a definition and a state for a literal.
TEST(HypothesisPositions, CedentTypeAndActionStatePickThePosition) {
  const struct {
    int32_t cedentType, actionState;
    HypothesisPosition position;
  } kCases[] = {
      {2, 1, HypothesisPosition::Antecedent},       {1, 1, HypothesisPosition::Antecedent},
      {9, 3, HypothesisPosition::Antecedent},       {3, 3, HypothesisPosition::Succedent},
      {4, 1, HypothesisPosition::Condition},        {5, 1, HypothesisPosition::FirstSet},
      {6, 2, HypothesisPosition::SecondSet},        {7, 2, HypothesisPosition::AntecedentBefore},
      {7, 1, HypothesisPosition::AntecedentBefore}, {7, 3, HypothesisPosition::AntecedentAfter},
      {8, 1, HypothesisPosition::SuccedentBefore},  {8, 3, HypothesisPosition::SuccedentAfter},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.cedentType << "/" << c.actionState);
    EXPECT_EQ(HypothesisPositionOf(c.cedentType, c.actionState), c.position);
  }
}

// Gives each test a task with three partial cedents, each with one literal definition on the same
// attribute. Hypotheses, literals and coefficients are then added by the helpers, and where a
// literal appears in its hypothesis follows from its definition's cedent type and the action state
// passed in.
class Hypotheses : public TaskMetabase {
protected:
  void SetUp() override {
    TaskMetabase::SetUp();
    // The base SetUp() can fail or skip and still return here, so its outcome is checked before
    // anything is added.
    if (HasFatalFailure() || IsSkipped())
      return;
    m_task = AddTask("Smokers");
    ASSERT_NE(m_task, nullptr);
    m_age = AddAttribute("Age");
    ASSERT_NE(m_age, nullptr);
    m_young = AddCategory(m_age, "young");
    m_old = AddCategory(m_age, "old");
    ASSERT_NE(m_old, nullptr);
    // Who and What have the same type, so their literals can stand at the same position and yet
    // belong to different partial cedents. Then has type 3 and leads to the succedent.
    m_who = AddDefinition(7, "Who");
    m_what = AddDefinition(7, "What");
    m_then = AddDefinition(3, "Then");
  }

  // A partial cedent of the task with one literal definition on Age.
  CDBFTLiteralSettings* AddDefinition(int32_t cedentType, const std::string& name) {
    auto* cedent = AddNewRow(
        std::make_unique<CDBFTCedentSettings>(CDBFTCedentSettings::NewID(), m_task, CedentType(cedentType), name, 1));
    return cedent == nullptr
               ? nullptr
               : AddNewRow(std::make_unique<CDBFTLiteralSettings>(CDBFTLiteralSettings::NewID(), cedent, m_age, 1));
  }
  // Adds the row and marks it valid in a second step. Tests that need a hypothesis that is not
  // valid add the row themselves and leave out SetValid().
  CDBHypothesis* AddHypothesis(int32_t ord) {
    CDBHypothesis* hypothesis = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), m_task, ord));
    if (hypothesis != nullptr && !hypothesis->SetValid(true))
      return nullptr;
    return hypothesis;
  }
  // The cedent type is taken from the definition's cedent, so the two can't disagree; the caller
  // picks only the action state. Each category becomes one coefficient, and an empty list gives a
  // literal without any. Null may also mean that a coefficient failed after the literal was
  // stored.
  CDBFTLiteral* AddLiteral(CDBHypothesis* hypothesis, CDBFTLiteralSettings* definition, int32_t actionState,
                           std::initializer_list<CDBCategory*> categories) {
    CDBFTCedentSettings* cedent = definition->GetCedent();
    auto* literal =
        AddNewRow(std::make_unique<CDBFTLiteral>(CDBFTLiteral::NewID(), hypothesis, cedent->GetCedentType(),
                                                 CodeRow(m_tables->actionStates, actionState), definition, 1));
    if (literal == nullptr)
      return nullptr;
    for (CDBCategory* category : categories)
      if (AddNewRow(std::make_unique<CDBFTCoefficient>(CDBFTCoefficient::NewID(), literal, category)) == nullptr)
        return nullptr;
    return literal;
  }
  // The empty condition counts the rows of all tasks, not just those of m_task.
  int32_t CountStored(const std::string& table) { return Stored(table, "COUNT(*)", ""); }

  CDBTask* m_task = nullptr;
  CDBAttribute* m_age = nullptr;
  CDBCategory* m_young = nullptr;
  CDBCategory* m_old = nullptr;
  CDBFTLiteralSettings* m_who = nullptr;
  CDBFTLiteralSettings* m_what = nullptr;
  CDBFTLiteralSettings* m_then = nullptr;
};

TEST_P(Hypotheses, LiteralsAndCoefficientsAreStoredLoadedBackAndListedByPosition) {
  CDBHypothesis* hypothesis = AddHypothesis(1);
  ASSERT_NE(hypothesis, nullptr);
  // The hypothesis is already inserted, so frequencies and weight reach the database only with the
  // Save() below.
  hypothesis->SetFrequencies(10, 20, 30, 40);
  hypothesis->SetWeight(1.0);
  ASSERT_TRUE(hypothesis->Save());
  // Three literals for three positions: type 7 with state 2 is AntecedentBefore, type 7 with state
  // 3 is AntecedentAfter, and type 3 is Succedent. The last one has two coefficients.
  ASSERT_NE(AddLiteral(hypothesis, m_who, 2, {m_young}), nullptr);
  ASSERT_NE(AddLiteral(hypothesis, m_who, 3, {m_old}), nullptr);
  ASSERT_NE(AddLiteral(hypothesis, m_then, 1, {m_young, m_old}), nullptr);
  // The insert wrote the task of each row; a load never reads it.
  EXPECT_EQ(Stored("tiLiteralI", "COUNT(*)", "TaskID = " + std::to_string(m_task->GetID())), 3);
  // One, one and two coefficients: 4 in all.
  EXPECT_EQ(Stored("tiCoefficient", "COUNT(*)", "TaskID = " + std::to_string(m_task->GetID())), 4);

  // Noted before the reload, after which task and hypothesis are looked up by ID in the loaded
  // tables.
  const int32_t taskID = m_task->GetID();
  const int32_t hypothesisID = hypothesis->GetID();
  ASSERT_TRUE(Reload());
  CDBTask* task = m_tables->tasks.FindRow(taskID);
  CDBHypothesis* loaded = m_tables->hypotheses.FindRow(hypothesisID);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(task->Hypotheses().Contains(loaded));
  EXPECT_EQ(loaded->GetFrequencies(), (std::array<int32_t, 4>{10, 20, 30, 40}));
  EXPECT_EQ(loaded->AllLiterals().GetSize(), 3u);
  const struct {
    HypothesisPosition position;
    size_t literals;
    size_t coefficients;
  } kExpected[] = {
      {HypothesisPosition::AntecedentBefore, 1, 1},
      {HypothesisPosition::AntecedentAfter, 1, 1},
      {HypothesisPosition::Succedent, 1, 2},
      {HypothesisPosition::Antecedent, 0, 0},
  };
  for (const auto& expected : kExpected) {
    SCOPED_TRACE(static_cast<int>(expected.position));
    DBChildList<CDBFTLiteral>& literals = loaded->Literals(expected.position);
    ASSERT_EQ(literals.GetSize(), expected.literals);
    // No two of these literals share both position and partial cedent, so each has a cedent row to
    // itself and the two counts agree.
    EXPECT_EQ(loaded->Cedents(expected.position).GetSize(), expected.literals);
    // The empty position has no first literal to ask for coefficients.
    if (expected.literals > 0) {
      EXPECT_EQ(literals.GetAt(0)->Coefficients().GetSize(), expected.coefficients);
    }
  }
  EXPECT_EQ(loaded->AllCedents().GetSize(), 3u);
  // The cedent rows are put together in memory from the literals, also after a load; nothing is
  // stored for them.
  EXPECT_EQ(CountStored("tiCedentI"), 0);
}

TEST_P(Hypotheses, LiteralsOfOnePartialCedentShareACedentRowUntilTheLastGoes) {
  CDBHypothesis* hypothesis = AddHypothesis(1);
  ASSERT_NE(hypothesis, nullptr);
  // A second definition inside the partial cedent Who, so that one hypothesis can have two
  // literals from the same cedent.
  auto* second =
      AddNewRow(std::make_unique<CDBFTLiteralSettings>(CDBFTLiteralSettings::NewID(), m_who->GetCedent(), m_age, 2));
  ASSERT_NE(second, nullptr);
  CDBFTLiteral* first = AddLiteral(hypothesis, m_who, 2, {});
  CDBFTLiteral* sibling = AddLiteral(hypothesis, second, 2, {});
  CDBFTLiteral* other = AddLiteral(hypothesis, m_what, 2, {});
  ASSERT_NE(other, nullptr);
  // The same partial cedent at the same position gives one shared row. The literal from What
  // stands at that position too but gets a row of its own, hence two cedents for three literals.
  EXPECT_EQ(first->GetCedent(), sibling->GetCedent());
  EXPECT_NE(first->GetCedent(), other->GetCedent());
  EXPECT_EQ(hypothesis->Cedents(HypothesisPosition::AntecedentBefore).GetSize(), 2u);
  EXPECT_EQ(first->GetCedent()->GetBoolOpType(), m_tables->boolOps.FindRow(1));

  ASSERT_TRUE(first->Remove());
  // The sibling still uses the shared row, so it outlives the first literal and the count stays at
  // 2.
  ASSERT_NE(sibling->GetCedent(), nullptr);
  EXPECT_EQ(hypothesis->AllCedents().GetSize(), 2u);
  ASSERT_TRUE(sibling->Remove());
  // With its last literal gone the shared row is dropped, and only the cedent of the literal from
  // What remains.
  EXPECT_EQ(sibling->GetCedent(), nullptr);
  EXPECT_EQ(hypothesis->AllCedents().GetSize(), 1u);
  EXPECT_EQ(hypothesis->AllLiterals().GetSize(), 1u);
}

TEST_P(Hypotheses, AnInvalidHypothesisStaysOutOfItsTaskAndAUsedOneIsKept) {
  // Added directly and never marked valid, unlike the hypotheses made by the helper.
  auto* pending = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), m_task, 1));
  ASSERT_NE(pending, nullptr);
  CDBHypothesis* used = AddHypothesis(2);
  ASSERT_NE(used, nullptr);
  // Written straight to the database, so the row object learns of the use only through the reload
  // below.
  Execute("UPDATE tiHypothesis SET wSavedCountUsed = 2 WHERE HypothesisID = " + std::to_string(used->GetID()));
  const int32_t taskID = m_task->GetID();
  const int32_t pendingID = pending->GetID();
  const int32_t usedID = used->GetID();
  ASSERT_TRUE(Reload());
  CDBTask* task = m_tables->tasks.FindRow(taskID);
  // The load does read the hypothesis into its table; it is only kept out of the task's list.
  ASSERT_NE(m_tables->hypotheses.FindRow(pendingID), nullptr);
  EXPECT_FALSE(task->Hypotheses().Contains(m_tables->hypotheses.FindRow(pendingID)));
  CDBHypothesis* loaded = m_tables->hypotheses.FindRow(usedID);
  ASSERT_TRUE(task->Hypotheses().Contains(loaded));

  test::ErrorLogWatch log;
  // CanDelete() gets the address of a plain char as a window that is not null, so it must not read
  // anything through the pointer.
  static const char window = 0;
  EXPECT_FALSE(loaded->CanDelete(reinterpret_cast<const WindowContext*>(&window)));
  // The refusal is an ordinary answer and leaves no entry in the error log.
  EXPECT_EQ(log.NewText(), "");
  // In memory-only mode the stored use count no longer stands in the way. The switch is not tied
  // to this row, so it is turned off again before the test ends.
  SetMemoryOnly(true);
  EXPECT_TRUE(loaded->CanDelete(nullptr));
  SetMemoryOnly(false);
}

TEST_P(Hypotheses, TheTasksResultsAreDeletedTogetherByTask) {
  CDBHypothesis* hypothesis = AddHypothesis(1);
  ASSERT_NE(hypothesis, nullptr);
  ASSERT_NE(AddLiteral(hypothesis, m_who, 2, {m_young, m_old}), nullptr);
  CDBTask* other = AddTask("Other");
  ASSERT_NE(other, nullptr);
  // A hypothesis of another task, the one row that has to survive the delete.
  auto* kept = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), other, 1));
  ASSERT_NE(kept, nullptr);

  ASSERT_TRUE(DeleteTaskResults(*m_db, m_task->GetID(), TaskProcedure::FT));
  EXPECT_EQ(CountStored("tiCoefficient"), 0);
  EXPECT_EQ(CountStored("tiLiteralI"), 0);
  // The remaining row is the one of the other task; literals and coefficients existed only for
  // m_task, so their tables end up empty.
  EXPECT_EQ(CountStored("tiHypothesis"), 1);
  const int32_t taskID = m_task->GetID();
  ASSERT_TRUE(Reload());
  EXPECT_TRUE(m_tables->tasks.FindRow(taskID)->Hypotheses().IsEmpty());
}

// The grouped deletes refused at any statement: the answer is false, the
// other task's results stay, and running them again finishes the work.
TEST_P(Hypotheses, GroupedDeletesRefusedAnywhereAnswerFalseAndCanBeRunAgain) {
  CDBHypothesis* hypothesis = AddHypothesis(1);
  ASSERT_NE(hypothesis, nullptr);
  ASSERT_NE(AddLiteral(hypothesis, m_who, 2, {m_young, m_old}), nullptr);
  CDBTask* other = AddTask("Other");
  ASSERT_NE(other, nullptr);
  ASSERT_NE(AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), other, 1)), nullptr);
  const std::string task = "TaskID = " + std::to_string(m_task->GetID());
  const std::string otherTask = "TaskID = " + std::to_string(other->GetID());
  // One number for all three tables: at first 2 hypotheses, 1 literal and 2 coefficients make 5,
  // and after a complete delete only the other task's hypothesis is left, which makes 1.
  const auto stored = [this] {
    return CountStored("tiHypothesis") + CountStored("tiLiteralI") + CountStored("tiCoefficient");
  };
  const int32_t before = stored();
  test::FaultLoopSteps steps;
  // Brings the tables back to the same start for a run, whatever an earlier run managed to delete.
  steps.arrange = [&] {
    // The deleted rows come back from a copy taken before the first run.
    for (const char* table : {"tiHypothesis", "tiLiteralI", "tiCoefficient"}) {
      // Emptied first, since rows that survived the last run would otherwise be inserted a second
      // time.
      Execute(std::string("DELETE FROM ") + table);
      Execute(std::string("INSERT INTO ") + table + " SELECT * FROM " + table + "_kept");
    }
  };
  for (const char* table : {"tiHypothesis", "tiLiteralI", "tiCoefficient"})
    Execute(std::string("CREATE TABLE ") + table + "_kept AS SELECT * FROM " + table);
  // The step under test: its answer is handed to the check as `answered`.
  steps.operation = [&] { return DeleteTaskResults(*m_db, m_task->GetID(), TaskProcedure::FT); };
  steps.check = [&](bool answered, bool refused) {
    if (refused) {
      EXPECT_FALSE(answered) << "a refused delete is no success";
    }
    // Holds after a refused run as well: a delete that stopped halfway must not have touched the
    // other task.
    EXPECT_EQ(Count("tiHypothesis", otherTask), 1);
    // Run once more on whatever the first attempt left behind, be it all, some or none of the
    // task's rows; it has to succeed and end in the same state each time.
    ASSERT_TRUE(DeleteTaskResults(*m_db, m_task->GetID(), TaskProcedure::FT));
    EXPECT_EQ(Count("tiHypothesis", task), 0);
    EXPECT_EQ(stored(), 1);
  };
  EXPECT_GT(before, 1);
  // The lower bound makes sure that the loop really stepped through several statements and did not
  // end at once with nothing refused.
  EXPECT_GT(test::RunFaultLoop(*m_db, StatementKind::Any, steps), 2);
}

TEST_P(Hypotheses, TransferMovesValidHypothesesWithTheirDetailsIntoAMatchingTask) {
  CDBHypothesis* first = AddHypothesis(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(AddLiteral(first, m_who, 2, {m_young}), nullptr);
  ASSERT_NE(AddLiteral(first, m_then, 1, {m_young, m_old}), nullptr);
  CDBHypothesis* second = AddHypothesis(2);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(AddLiteral(second, m_what, 3, {m_old}), nullptr);
  // Not marked valid, so the transfer has to leave it with the old task.
  auto* invalid = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), m_task, 3));
  ASSERT_NE(invalid, nullptr);
  // The target has the same definitions, and a hypothesis of its own last
  // in its list with Ord 7.
  CDBTask* target = AddTask("Target");
  ASSERT_NE(target, nullptr);
  // These two lists hold what the literals to be moved refer to: Then is in Succedent, Who and
  // What are in AntecedentVar. Without them the transfer would fail, as the next test shows.
  for (const PartialCedentList list : {PartialCedentList::Succedent, PartialCedentList::AntecedentVar})
    ASSERT_TRUE(CopyFTCedentsToTask(*target, m_task->PartialCedents(list)));
  CDBHypothesis* own = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), target, 7));
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(own->SetValid(true));
  // Kept because the move gives the hypothesis a new key and the old one can't be asked for
  // afterwards.
  const int32_t firstOldID = first->GetID();

  // The task-level move does nothing while told to skip.
  bool skip = true;
  EXPECT_TRUE(m_task->TransferHypotheses(*target, nullptr, skip));
  // Skipping counts as success, and both lists keep their length. The invalid hypothesis is among
  // the three, as it was added in this session and not loaded.
  EXPECT_EQ(m_task->Hypotheses().GetSize(), 3u);
  EXPECT_EQ(target->Hypotheses().GetSize(), 1u);
  skip = false;
  ASSERT_TRUE(m_task->TransferHypotheses(*target, nullptr, skip));
  // The list is emptied altogether, although the invalid hypothesis still names m_task as its
  // task, as checked below.
  EXPECT_TRUE(m_task->Hypotheses().IsEmpty());
  ASSERT_EQ(target->Hypotheses().GetSize(), 3u);
  // The moved rows come after the target's own one and keep their order from the source. They are
  // the same objects, not copies.
  EXPECT_EQ(target->Hypotheses().GetAt(1), first);
  EXPECT_EQ(target->Hypotheses().GetAt(2), second);
  // Numbering goes on from the target's last Ord: 7 + 1 = 8, then 9.
  EXPECT_EQ(first->GetOrd(), 8);
  EXPECT_EQ(second->GetOrd(), 9);
  EXPECT_EQ(invalid->GetTask(), m_task);
  EXPECT_NE(first->GetID(), firstOldID);
  // The table has to follow the change of key: the same object is found under the new ID and
  // nothing is found under the old one.
  EXPECT_EQ(m_tables->hypotheses.FindRow(first->GetID()), first);
  EXPECT_EQ(m_tables->hypotheses.FindRow(firstOldID), nullptr);
  for (CDBHypothesis* moved : {first, second}) {
    for (CDBFTLiteral* literal : moved->AllLiterals()) {
      SCOPED_TRACE(literal->GetID());
      // Each literal must now use the target's copy of its definition. If it still pointed to the
      // source's, the hypothesis would depend on another task's settings.
      EXPECT_EQ(literal->GetDefinition()->GetCedent()->GetTask(), target);
      // The cedent row in memory has to follow as well and name the same partial cedent as the
      // literal's new definition.
      EXPECT_EQ(literal->GetCedent()->GetDefinition(), literal->GetDefinition()->GetCedent());
      EXPECT_EQ(m_tables->resultLiterals.FindRow(literal->GetID()), literal);
    }
  }
  EXPECT_EQ(first->Literals(HypothesisPosition::AntecedentBefore).GetAt(0)->GetDefinition()->GetCedent()->GetName(),
            "Who");
  const std::string ofTarget = "TaskID = " + std::to_string(target->GetID());
  // The target's own hypothesis and the two moved ones. The literals are 2 + 1 = 3 and the
  // coefficients 1 + 2 + 1 = 4, counted by the task column, so that column must have changed with
  // the move.
  EXPECT_EQ(Stored("tiHypothesis", "COUNT(*)", ofTarget), 3);
  EXPECT_EQ(Stored("tiLiteralI", "COUNT(*)", ofTarget), 3);
  EXPECT_EQ(Stored("tiCoefficient", "COUNT(*)", ofTarget), 4);

  const int32_t targetID = target->GetID();
  const int32_t firstID = first->GetID();
  // Shows that the new keys and references were stored and not just changed in memory.
  ASSERT_TRUE(Reload());
  CDBHypothesis* loaded = m_tables->hypotheses.FindRow(firstID);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(m_tables->tasks.FindRow(targetID)->Hypotheses().GetSize(), 3u);
  ASSERT_EQ(loaded->AllLiterals().GetSize(), 2u);
  EXPECT_EQ(loaded->AllLiterals().GetAt(0)->GetDefinition()->GetCedent()->GetTask()->GetID(), targetID);
}

TEST_P(Hypotheses, TransferStopsAtAHypothesisItCannotMoveAndKeepsTheSourceList) {
  CDBHypothesis* hypothesis = AddHypothesis(1);
  ASSERT_NE(hypothesis, nullptr);
  // The literal uses Then, the definition that the target will not have.
  ASSERT_NE(AddLiteral(hypothesis, m_then, 1, {m_young}), nullptr);
  // The target lacks the succedent the literal's definition stands in.
  CDBTask* target = AddTask("Target");
  ASSERT_NE(target, nullptr);
  // Only the antecedent cedents are copied, so there is nothing in the target for this literal to
  // be moved to.
  ASSERT_TRUE(CopyFTCedentsToTask(*target, m_task->PartialCedents(PartialCedentList::AntecedentVar)));
  EXPECT_FALSE(TransferTaskHypotheses(*target, *m_task));
  // After a failed transfer the hypothesis is still in the source's list.
  EXPECT_EQ(m_task->Hypotheses().GetSize(), 1u);

  // A hypothesis with a procedure result row is not moved on.
  CDBTask* other = AddTask("Other");
  ASSERT_NE(other, nullptr);
  CDBHypothesis* withResult = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), other, 1));
  ASSERT_NE(withResult, nullptr);
  // The hypothesis is entered as its own result row, since this check only needs the DF place to
  // be taken.
  withResult->SetResultRow(HypothesisResult::DF, withResult);
  EXPECT_FALSE(withResult->TransferToTask(*target, *other));
  // Taken out again, so that the hypothesis is not left pointing at itself when the rows are torn
  // down.
  withResult->ClearResultRow(HypothesisResult::DF, withResult);
}

ZELKOR_ON_BOTH_DRIVERS(Hypotheses);

} // namespace
} // namespace zelkor
