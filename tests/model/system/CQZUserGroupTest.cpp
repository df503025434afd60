// Users in their groups and the task groups: the lists each group keeps of
// its members.
#include "model/system/CQZUserGroup.h"

#include <gtest/gtest.h>

#include "core/process/LoadOptions.h"
#include "core/texts/Texts.h"
#include "model/ObjectOwnership.h"
#include "model/system/CQZTaskGroup.h"
#include "UserAccountsFixture.h"

namespace zelkor {
namespace {

using UserGroups = test::UserAccountsTest;
using test::kFirstUser;
using test::kUserCount;

TEST_P(UserGroups, UsersStandInTheirGroupInNameOrderAndLeaveIt) {
  ASSERT_TRUE(Ready());
  LoadWithUsers();
  CQZUserGroup& group = DefaultUserGroup();
  // The load yields three accounts besides the five inserted ones, so 8 in all.
  ASSERT_EQ(group.Users().GetSize(), 3 + kUserCount);
  // The comparison is strict, so two neighbours whose names differ only in case would fail too.
  for (int32_t i = 1; i < group.Users().GetSize(); ++i)
    EXPECT_LT(CompareNoCase(group.Users().GetAt(i - 1)->GetName(), group.Users().GetAt(i)->GetName()), 0);
  auto* user = static_cast<CQZUser*>(Root().Users().FindByName("User1"));
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->GetGroup(), &group);
  ASSERT_TRUE(RemoveAndDestroy(user));
  EXPECT_EQ(group.Users().FindByName("User1"), nullptr);
  EXPECT_NE(group.Users().FindByName("User2"), nullptr) << "the other member stays";
  // User1 was inserted with ID 10 + 1 = 11; its row has to go along with the object.
  EXPECT_EQ(Count("tpUser", "UserID = " + std::to_string(kFirstUser + 1)), 0);
  ExpectConsistentUsers();
}

TEST_P(UserGroups, ATaskGroupListWithoutTheDefaultGroupHasNone) {
  ASSERT_TRUE(Ready());
  // Inserted before the load, which then reads this row as a second group.
  Execute("INSERT INTO taTaskGroup (TaskGroupID, Name) VALUES (2, 'Other')");
  StartProcess();
  LoadOptions::Current().MainData = true;
  ASSERT_TRUE(Root().LoadData());
  // The full list does have a default group, so the null at the end comes from the entry left out.
  ASSERT_NE(Root().TaskGroups().GetDefaultGroup(), nullptr);
  ASSERT_EQ(Root().TaskGroups().GetSize(), 2);
  Borrowing<CSortQZTaskGroupNameArray> others;
  for (CDBWrap* group : Root().TaskGroups())
    if (group->GetRecord()->GetID() != 1) {
      // A failed Add would leave the list empty, and the final check would then pass without
      // testing anything.
      ASSERT_GE(others.Add(group), 0);
    }
  EXPECT_EQ(others.GetDefaultGroup(), nullptr);
}

ZELKOR_ON_BOTH_DRIVERS(UserGroups);

} // namespace
} // namespace zelkor
