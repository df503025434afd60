// The two four-fold tables of SD4ft and Ac4ft hypotheses over a real
// metabase: stored column by column, loaded back into the hypothesis's
// result reference and deleted with their task's results.
#include <gtest/gtest.h>

#include "schema/tasks/SetProcedureTables.h"

namespace zelkor {
namespace {

using test::SetProcedureMetabase;
using test::TestDriver;

// One templated check serves both four-fold result types, so they must offer the same interface:
// two tables of four counts, column names in matching order and a slot constant on the hypothesis.
class FourFoldPairs : public SetProcedureMetabase {
protected:
  template <class Result, class ProcedureRow>
  void ChecksOneProcedure(TaskProcedure procedure) {
    // The second task is the control: its untouched result row shows that the later delete is
    // limited to one task.
    CDBTask* task = AddSetTask<ProcedureRow>("Mined");
    CDBTask* other = AddSetTask<ProcedureRow>("Kept");
    ASSERT_NE(other, nullptr);
    CDBHypothesis* hypothesis = AddValidHypothesis(task, 1);
    CDBHypothesis* kept = AddValidHypothesis(other, 1);
    ASSERT_NE(hypothesis, nullptr);
    ASSERT_NE(kept, nullptr);
    auto row = std::make_unique<Result>(Result::NewID(), hypothesis);
    EXPECT_EQ(row->GetTable(0), (std::array<int32_t, 4>{0, 0, 0, 0}));
    row->SetTable(0, {10, 5, 3, 2});
    row->SetTable(1, {7, 8, 1, 4});
    Result* added = AddNewRow(std::move(row));
    ASSERT_NE(added, nullptr);
    ASSERT_NE(AddNewRow(std::make_unique<Result>(Result::NewID(), kept)), nullptr);
    EXPECT_EQ(hypothesis->GetResultRow(Result::kResult), added);
    EXPECT_TRUE(added->BelongsTo(task, false));
    EXPECT_FALSE(added->BelongsTo(other, false));

    const std::string key = Result::ColumnIDName() + " = " + std::to_string(added->GetID());
    // The flat order is table 0 and then table 1, so index 4 is the 7 that opens the second table.
    const int32_t kStored[] = {10, 5, 3, 2, 7, 8, 1, 4};
    for (size_t i = 0; i < std::size(kStored); ++i) {
      SCOPED_TRACE(Result::kCountNames[i]);
      EXPECT_EQ(Stored(Result::TableName(), std::string(Result::kCountNames[i]), key), kStored[i]);
    }
    EXPECT_EQ(Stored(Result::TableName(), "TaskID", key), task->GetID());

    // Unlinking leaves a reference that already holds another row.
    Result stranger(0, hypothesis);
    // Linking puts this stack row, which is never added, in the slot that `added` held.
    stranger.LinkToParent();
    added->UnlinkFromParent();
    EXPECT_EQ(hypothesis->GetResultRow(Result::kResult), &stranger);
    // The stack row must leave the slot before it goes out of scope, or the hypothesis would keep
    // a dangling pointer.
    stranger.UnlinkFromParent();
    EXPECT_EQ(hypothesis->GetResultRow(Result::kResult), nullptr);
    added->LinkToParent();

    // IDs are copied first because the rows are looked up afresh after the reload.
    const int32_t taskID = task->GetID();
    const int32_t hypothesisID = hypothesis->GetID();
    ASSERT_TRUE(ReloadAll());
    CDBHypothesis* loaded = m_tables->hypotheses.FindRow(hypothesisID);
    ASSERT_NE(loaded, nullptr);
    // The unchecked cast is valid only because kResult names the slot of this very Result type.
    auto* result = static_cast<Result*>(loaded->GetResultRow(Result::kResult));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetTable(0), (std::array<int32_t, 4>{10, 5, 3, 2}));
    EXPECT_EQ(result->GetTable(1), (std::array<int32_t, 4>{7, 8, 1, 4}));

    ASSERT_TRUE(DeleteTaskResults(*m_db, taskID, procedure));
    // Two rows were stored, one per task, so one must remain.
    EXPECT_EQ(Stored(Result::TableName(), "COUNT(*)", ""), 1);
    EXPECT_EQ(Stored("tiHypothesis", "COUNT(*)", ""), 1);
    ASSERT_TRUE(ReloadAll());
    EXPECT_TRUE(m_tables->tasks.FindRow(taskID)->Hypotheses().IsEmpty());
  }
};

TEST_P(FourFoldPairs, SD4ftTablesAreStoredLoadedAndDeletedWithTheTask) {
  ChecksOneProcedure<CDBHypothesisDF, CDBTaskDF>(TaskProcedure::DF);
}

TEST_P(FourFoldPairs, Ac4ftTablesAreStoredLoadedAndDeletedWithTheTask) {
  ChecksOneProcedure<CDBHypothesisAF, CDBTaskAF>(TaskProcedure::AF);
}

ZELKOR_ON_BOTH_DRIVERS(FourFoldPairs);

} // namespace
} // namespace zelkor
