// The store of a generated hypothesis over a real metabase: a store that
// fails part-way takes the hypothesis out again, and a hypothesis whose
// removal is refused too stays with its task, alive and listed.
#include "model/ObjectOwnership.h"
#include "workers/setdiff/SetDifferenceRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../hypotheses/LoansMatrix.h"
#include "core/process/LoadOptions.h"
#include "db/CDBMetabase.h"
#include "db/StatementFault.h"
#include "hypotheses/CQZHypothesis.h"
#include "schema/results/CDBHypothesis.h"
#include "tasks/CQZTask4ft.h"

namespace zelkor {
namespace {

class StoreGeneratedHypothesisTest : public test::LoansModelTest {
protected:
  CQZTaskTop* AddTask() {
    LoadOptions::Current().MainData = LoadOptions::Current().TaskDescription = true;
    EXPECT_TRUE(Root().LoadData());
    auto task = std::make_unique<CQZTask4ft>("Sets", Root().TaskGroups().GetDefaultGroup(),
                                             static_cast<CQZDataTable*>(Root().DataTables().FindByID(1)));
    EXPECT_TRUE(task->Add());
    return HandOverIfRegistered(std::move(task));
  }
};

TEST_P(StoreGeneratedHypothesisTest, AFailedStoreIsUndoneAndARefusedUndoKeepsTheHypothesisListed) {
  ASSERT_TRUE(Ready());
  CQZTaskTop* task = AddTask();
  ASSERT_NE(task, nullptr);
  const std::string ofTask = "TaskID = " + std::to_string(task->GetTaskRecord()->GetID());
  for (const bool undoRefused : {false, true}) {
    SCOPED_TRACE(undoRefused ? "the removal refused too" : "the removal done");
    // The valid mark is refused: the hypothesis is not wholly stored.
    auto plan = std::make_unique<StatementFault>("UPDATE tiHypothesis SET DBObjectValid");
    if (undoRefused)
      plan->Then(std::make_unique<StatementFault>("DELETE FROM tiHypothesis WHERE"));
    Metabase().Connection().SetFault(std::move(plan));
    EXPECT_FALSE(StoreGeneratedHypothesis(std::make_unique<CQZHypothesis>(task, 1), {}));
    const StatementFault* fault = Metabase().GetStatementFault();
    EXPECT_TRUE(fault->HasFired());
    if (undoRefused) {
      EXPECT_TRUE(fault->Next()->HasFired());
    }
    Metabase().ClearStatementFault();
    if (!undoRefused) {
      EXPECT_EQ(task->GetHypotheses().GetSize(), 0);
      EXPECT_EQ(Count("tiHypothesis", ofTask), 0);
      continue;
    }
    // Its row is still stored, so the task still lists it: the object is
    // the task's to delete, with the rest of its results.
    ASSERT_EQ(task->GetHypotheses().GetSize(), 1);
    const CDBHypothesis* row = task->GetHypotheses().GetHypothesis(0)->GetHypothesisRecord();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Count("tiHypothesis", ofTask + " AND HypothesisID = " + std::to_string(row->GetID())), 1);
    EXPECT_FALSE(row->GetValidFlag());
    EXPECT_TRUE(task->DeleteResults());
    EXPECT_EQ(task->GetHypotheses().GetSize(), 0);
    EXPECT_EQ(Count("tiHypothesis", ofTask), 0);
  }
}

ZELKOR_ON_BOTH_DRIVERS(StoreGeneratedHypothesisTest);

} // namespace
} // namespace zelkor
