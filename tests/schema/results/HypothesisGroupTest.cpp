// Hypothesis groups over a real metabase: a group lists its memberships,
// the memberships are stored with their hypothesis's task and go with the
// task's results while the groups stay; free texts are written only.
#include <gtest/gtest.h>

#include "schema/results/CDBHypothesisExt.h"
#include "schema/tasks/SetProcedureTables.h"

namespace zelkor {
namespace {

using test::SetProcedureMetabase;
using test::TestDriver;

class HypothesisGroups : public SetProcedureMetabase {
protected:
  // Each call draws a new ID, so the same hypothesis can join the same group more than once.
  CDBHypothesisInGroup* AddMember(CDBHypothesis* hypothesis, CDBHypothesisGroup* group) {
    return AddNewRow(std::make_unique<CDBHypothesisInGroup>(CDBHypothesisInGroup::NewID(), hypothesis, group));
  }
};

TEST_P(HypothesisGroups, GroupsListTheirMembersAndEmptyBeforeTheResultsGo) {
  CDBTask* task = AddTask("Grouped");
  ASSERT_NE(task, nullptr);
  CDBHypothesis* first = AddValidHypothesis(task, 1);
  CDBHypothesis* second = AddValidHypothesis(task, 2);
  ASSERT_NE(second, nullptr);
  auto* group = AddNewRow(std::make_unique<CDBHypothesisGroup>(CDBHypothesisGroup::NewID(), "Strong", task));
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(task->HypothesisGroups().Contains(group));
  CDBHypothesisInGroup* firstIn = AddMember(first, group);
  // This repeats the pair above on purpose: a duplicate membership is accepted as a separate row,
  // which gives three members for two hypotheses.
  CDBHypothesisInGroup* again = AddMember(first, group);
  ASSERT_NE(AddMember(second, group), nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(group->Members().GetSize(), 3u);
  // With two matching memberships the lookup returns the one added first, and a null hypothesis
  // matches none.
  EXPECT_EQ(CSortDBHypothesisInGroupArray::FindByHypothesis(group->Members(), first), firstIn);
  EXPECT_EQ(CSortDBHypothesisInGroupArray::FindByHypothesis(group->Members(), nullptr), nullptr);
  // A membership is built from a hypothesis and a group only, yet its stored row carries the
  // task's ID, which lets it be selected by task.
  const std::string ofTask = "TaskID = " + std::to_string(task->GetID());
  EXPECT_EQ(Stored("tiHypothesisInGroup", "COUNT(*)", ofTask), 3);
  // Only a whole dump carries groups and memberships, never one task's.
  EXPECT_TRUE(group->BelongsTo(nullptr, false));
  EXPECT_FALSE(group->BelongsTo(task, false));
  EXPECT_FALSE(firstIn->BelongsTo(task, false));

  const int32_t taskID = task->GetID();
  const int32_t groupID = group->GetID();
  const int32_t secondID = second->GetID();
  ASSERT_TRUE(ReloadAll());
  group = m_sets->groups.FindRow(groupID);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetName(), "Strong");
  EXPECT_TRUE(m_tables->tasks.FindRow(taskID)->HypothesisGroups().Contains(group));
  ASSERT_EQ(group->Members().GetSize(), 3u);
  // Index 2 is the membership added last, so finding the second hypothesis there shows that
  // loading keeps the order first, first, second.
  EXPECT_EQ(group->Members().GetAt(2)->GetHypothesis(), m_tables->hypotheses.FindRow(secondID));

  ASSERT_TRUE(DeleteTaskResults(*m_db, taskID, TaskProcedure::FT));
  EXPECT_EQ(Stored("tiHypothesisInGroup", "COUNT(*)", ""), 0);
  ASSERT_TRUE(ReloadAll());
  group = m_sets->groups.FindRow(groupID);
  // The group itself must survive the deletion of the results; only its member list is emptied.
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->Members().IsEmpty());
}

TEST_P(HypothesisGroups, ARemovedGroupLeavesItsTableEvenWhenItsDeleteFails) {
  CDBTask* task = AddTask("Grouped");
  ASSERT_NE(task, nullptr);
  auto* kept = AddNewRow(std::make_unique<CDBHypothesisGroup>(CDBHypothesisGroup::NewID(), "Kept", task));
  auto* lost = AddNewRow(std::make_unique<CDBHypothesisGroup>(CDBHypothesisGroup::NewID(), "Lost", task));
  ASSERT_NE(lost, nullptr);
  ASSERT_TRUE(kept->Remove());
  EXPECT_EQ(m_sets->groups.FindRow(kept->GetID()), nullptr);
  // A successful removal clears both places that knew the group: the table of groups and the
  // task's own list.
  EXPECT_FALSE(task->HypothesisGroups().Contains(kept));

  // Dropping the table makes the next delete statement fail while the rows in memory stay intact.
  Execute("DROP TABLE tiHypothesisGroup");
  EXPECT_FALSE(lost->Remove());
  EXPECT_EQ(m_sets->groups.FindRow(lost->GetID()), nullptr);
  // After the failed delete the two places differ: the group has left the table of groups but is
  // still in the task's list.
  EXPECT_TRUE(task->HypothesisGroups().Contains(lost));
}

TEST_P(HypothesisGroups, FreeTextsAreWrittenButNeverKept) {
  CDBTask* task = AddTask("Noted");
  ASSERT_NE(task, nullptr);
  // The fixed ID 7 lets the query below find this row, and the object lives on the stack because
  // adding it attaches it to no table.
  CDBHypothesisExt text(7, task, R"({"note": "x"})");
  ASSERT_TRUE(text.Add());
  EXPECT_FALSE(text.IsAttached());
  // A null task stands for the whole dump, which includes groups but leaves these texts out.
  EXPECT_FALSE(text.BelongsTo(nullptr, false));
  EXPECT_EQ(Stored("tiHypothesisExt", "COUNT(*)", "HypothesisExtID = 7 AND TaskID = " + std::to_string(task->GetID())),
            1);
}

ZELKOR_ON_BOTH_DRIVERS(HypothesisGroups);

} // namespace
} // namespace zelkor
