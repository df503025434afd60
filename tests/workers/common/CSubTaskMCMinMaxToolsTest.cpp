// The clustering divider over a real clustering task: the combinations of
// the cedent lengths and the cluster count, numbered in enumeration order,
// and what applying one writes into the rows.
#include "support/ListedObjects.h"
#include "workers/common/CSubTaskMCMinMaxTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../model/ObjectModelFixture.h"
#include "MCAttributeRows.h"
#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/description/CQZAttribute.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/system/CodeLists.h"
#include "tasks/CQZTaskMC.h"
#include "workers/common/CSubTaskMinMaxTools.h"
#include "workers/common/GridJobLoop.h"

namespace zelkor {
namespace {

class SubTaskMCDividerTest : public test::ObjectModelTest {
protected:
  // A clustering task over three attributes: the default cedent (2..3,
  // all three attributes) and a second cedent (2..2, two attributes), with
  // target clusters 3..5.
  CQZTaskMC* AddClusteringTask() {
    test::AddMCAttributeRows([this](const std::string& sql) { Execute(sql); });
    LoadOptions::Current().MainData = LoadOptions::Current().TaskDescription = true;
    LoadOptions::Current().SourceData = true;
    EXPECT_TRUE(Root().LoadData());
    auto task = std::make_unique<CQZTaskMC>("Clusters", Root().TaskGroups().GetDefaultGroup(), nullptr);
    task->SetRandSeedInit(1);
    task->SetTargetClusterMin(3);
    task->SetTargetClusterMax(5);
    CQZTaskMC* mc = test::AddListed(std::move(task));
    CQZMCCedentSettings* first = mc->GetCedentSettingsArray().GetCedent(0);
    first->GetCedentRecord()->SetLengths(2, 3);
    auto second = std::make_unique<CQZMCCedentSettings>(mc, FindDBCedentType(14), 0, "Second", -1);
    second->GetCedentRecord()->SetLengths(2, 2);
    CQZMCCedentSettings* secondCedent = test::AddListed(std::move(second));
    for (int32_t id = 1; id <= 3; ++id) {
      auto* attribute = static_cast<CQZAttribute*>(Root().Attributes().FindByID(id));
      for (CQZMCCedentSettings* cedent : {first, secondCedent}) {
        if (cedent == secondCedent && id == 3)
          continue;
        auto literal = std::make_unique<CQZMCLiteralSettings>(cedent, attribute, -1);
        EXPECT_NE(AddAndHandOver(std::move(literal)), nullptr);
      }
    }
    return mc;
  }
};

TEST_P(SubTaskMCDividerTest, NumbersTheCombinationsWithTheClusterCountSlowest) {
  ASSERT_TRUE(Ready());
  CQZTaskMC* task = AddClusteringTask();
  ASSERT_FALSE(HasFailure());
  CSubTaskMCMinMaxTools divider(task);
  divider.SetArraySize(3);
  ASSERT_TRUE(divider.Init());
  EXPECT_EQ(divider.GetParamCount(), 3);
  const std::vector<std::vector<int32_t>> expected = {{2, 2, 3}, {3, 2, 3}, {2, 2, 4},
                                                      {3, 2, 4}, {2, 2, 5}, {3, 2, 5}};
  ASSERT_TRUE(divider.MoveTo(0));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(divider.GetValues(), expected[i]) << i;
    EXPECT_EQ(divider.Next(), i + 1 < expected.size()) << i;
  }
  EXPECT_EQ(divider.CountSubTasks(), 6);

  // Sub-task 4 (the fourth combination) fixes both cedents and the count.
  ASSERT_TRUE(divider.MoveTo(3));
  int32_t count = 0;
  ASSERT_TRUE(divider.Apply(0, 0, 0, count));
  EXPECT_EQ(count, 1);
  const CDBMCCedentSettings* first = task->GetCedentSettingsArray().GetCedent(0)->GetCedentRecord();
  EXPECT_EQ(first->GetMinLen(), 3);
  EXPECT_EQ(first->GetMaxLen(), 3);
  EXPECT_EQ(task->GetProcedureRecord()->GetTargetClusterMin(), 4);
  EXPECT_EQ(task->GetProcedureRecord()->GetTargetClusterMax(), 4);
  EXPECT_FALSE(divider.MoveTo(6));
}

TEST_P(SubTaskMCDividerTest, PrefixLengthsAndImpossibleCedents) {
  ASSERT_TRUE(Ready());
  CQZTaskMC* task = AddClusteringTask();
  ASSERT_FALSE(HasFailure());
  struct PrefixCase {
    int32_t prefix;
    int32_t subTasks;
    bool applies;
  };
  // -1 (not given) leaves one combination that cannot be applied; 1 varies
  // the first cedent and leaves the count open; 4 lies beyond the list.
  for (const PrefixCase& c : {PrefixCase{-1, 1, false}, PrefixCase{1, 2, true}, PrefixCase{2, 2, true},
                              PrefixCase{4, 6, false}}) {
    task->GetCedentSettingsArray().GetCedent(0)->GetCedentRecord()->SetLengths(2, 3); // an earlier Apply fixed it
    CSubTaskMCMinMaxTools divider(task);
    divider.SetArraySize(c.prefix);
    ASSERT_TRUE(divider.Init());
    EXPECT_EQ(divider.CountSubTasks(), c.subTasks) << c.prefix;
    ASSERT_TRUE(divider.MoveTo(0));
    int32_t count = 0;
    EXPECT_EQ(divider.Apply(0, 0, 0, count), c.applies) << c.prefix;
  }
  EXPECT_EQ(task->GetProcedureRecord()->GetTargetClusterMin(), 3) << "a prefix short of the count keeps the range";
  EXPECT_EQ(task->GetProcedureRecord()->GetTargetClusterMax(), 5);

  // A cedent asking for more attributes than it holds makes no sub-task.
  task->GetCedentSettingsArray().GetCedent(1)->GetCedentRecord()->SetLengths(3, 3);
  CSubTaskMCMinMaxTools divider(task);
  divider.SetArraySize(3);
  ASSERT_TRUE(divider.Init());
  EXPECT_FALSE(divider.MoveTo(0));

  CSubTaskMCMinMaxTools notClustering(nullptr);
  EXPECT_FALSE(notClustering.Init());

  // The workers' choice: mode 3 is this divider, 0 and 1 the length
  // divider, 2 none.
  EXPECT_NE(dynamic_cast<CSubTaskMCMinMaxTools*>(MakeSubTaskDivider(task, 3).get()), nullptr);
  EXPECT_NE(dynamic_cast<CSubTaskMinMaxTools*>(MakeSubTaskDivider(task, 1).get()), nullptr);
  EXPECT_EQ(MakeSubTaskDivider(task, 2), nullptr);
}

ZELKOR_ON_BOTH_DRIVERS(SubTaskMCDividerTest);

} // namespace
} // namespace zelkor
