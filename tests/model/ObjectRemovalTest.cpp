// Users in their groups, and removing many objects from the metabase and
// from memory: every Nth DELETE refused in turn, and a cancelled removal.
// Whatever happens, no array keeps a freed object (ASan watches) and every
// object still listed keeps its row.
#include "model/WrapArrayRemoval.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ObjectModelFixture.h"
#include "core/LoadOptions.h"
#include "core/Texts.h"
#include "db/CDBMetabase.h"
#include "db/StatementFault.h"
#include "model/CDBWrapArray.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "schema/system/CDBUser.h"
#include "schema/tasks/CDBTaskGroup.h"
#include "support/FaultLoop.h"

namespace zelkor {
namespace {

using test::ObjectModelTest;
using test::TestDriver;

constexpr int32_t kFirstUser = 10;
constexpr int32_t kUserCount = 5;

class ObjectRemoval : public ObjectModelTest {
protected:
  // Accounts kFirstUser.. in group 1, named so that their name order is
  // their ID order; a new run loads them.
  void LoadWithUsers() {
    Execute("DELETE FROM tpUser WHERE UserID >= " + std::to_string(kFirstUser));
    for (int32_t i = 0; i < kUserCount; ++i)
      Execute("INSERT INTO tpUser (UserID, Name, UserGroupID, wSavedCountUsed) VALUES (" +
              std::to_string(kFirstUser + i) + ", 'User" + std::to_string(i) + "', 1, 0)");
    StartProcess();
    ASSERT_TRUE(Root().LoadData());
  }
  CQZUserGroup& DefaultUserGroup() { return *static_cast<CQZUserGroup*>(Root().UserGroups().FindByID(1)); }
  std::vector<CDBWrap*> NewUsers() {
    std::vector<CDBWrap*> users;
    for (int32_t i = 0; i < kUserCount; ++i)
      users.push_back(Root().Users().FindByID(kFirstUser + i));
    return users;
  }
  // Every account the root lists stands in its group's list and keeps its
  // row, in memory and stored; the group lists no other.
  void ExpectConsistentUsers() {
    for (const CDBWrap* user : Root().Users()) {
      const int32_t id = user->GetRecord() == nullptr ? -1 : user->GetRecord()->GetID();
      SCOPED_TRACE(id);
      ASSERT_NE(user->GetRecord(), nullptr);
      EXPECT_EQ(FindDBRow<CDBUser>(id, &Metabase()), user->GetRecord());
      EXPECT_EQ(Count("tpUser", "UserID = " + std::to_string(id)), 1);
      EXPECT_GE(DefaultUserGroup().Users().IndexOfElement(user), 0);
    }
    EXPECT_EQ(DefaultUserGroup().Users().GetSize(), Root().Users().GetSize());
  }

  // Runs the removal with its first DELETE refused, then its second, and so
  // on until none is refused; `remove` answers whether it removed every
  // new account. After each run what is listed is what is stored.
  void RunRemovalFaultLoop(const std::function<bool(const std::vector<CDBWrap*>& users)>& remove) {
    test::FaultLoopSteps steps;
    steps.arrange = [this] { LoadWithUsers(); };
    // Checked before the loop reloads: the objects the removal left.
    steps.operation = [this, &remove] {
      const bool answered = remove(NewUsers());
      const StatementFault* fault = Metabase().GetStatementFault();
      EXPECT_EQ(answered, fault == nullptr || !fault->HasFired());
      const int32_t left = Count("tpUser", "UserID >= " + std::to_string(kFirstUser));
      EXPECT_EQ(Root().Users().GetSize(), 3 + left);
      for (int32_t i = 0; i < kUserCount; ++i) // the last ones go first
        EXPECT_EQ(Root().Users().FindByID(kFirstUser + i) != nullptr, i < left) << i;
      ExpectConsistentUsers();
      return answered;
    };
    steps.reload = [this] {
      StartProcess();
      return Root().LoadData();
    };
    steps.tables = [this] {
      return std::vector<CSortDBObjectArray*>{Metabase().FindTableByName("tpUser"),
                                              Metabase().FindTableByName("tpUserGroup")};
    };
    const int runs =
        test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Delete, steps);
    EXPECT_EQ(runs, kUserCount + 1);
  }
};

TEST_P(ObjectRemoval, UsersStandInTheirGroupInNameOrderAndLeaveIt) {
  ASSERT_TRUE(Ready());
  LoadWithUsers();
  CQZUserGroup& group = DefaultUserGroup();
  ASSERT_EQ(group.Users().GetSize(), 3 + kUserCount);
  for (int32_t i = 1; i < group.Users().GetSize(); ++i)
    EXPECT_LT(CompareNoCase(group.Users().GetAt(i - 1)->GetName(), group.Users().GetAt(i)->GetName()), 0);
  auto* user = static_cast<CQZUser*>(Root().Users().FindByName("User1"));
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->GetGroup(), &group);
  ASSERT_TRUE(RemoveAndDestroy(user));
  EXPECT_EQ(group.Users().FindByName("User1"), nullptr);
  EXPECT_NE(group.Users().FindByName("User2"), nullptr) << "the other member stays";
  EXPECT_EQ(Count("tpUser", "UserID = " + std::to_string(kFirstUser + 1)), 0);
  ExpectConsistentUsers();
}

TEST_P(ObjectRemoval, ATaskGroupListWithoutTheDefaultGroupHasNone) {
  ASSERT_TRUE(Ready());
  Execute("INSERT INTO taTaskGroup (TaskGroupID, Name) VALUES (2, 'Other')");
  StartProcess();
  LoadOptions::Current().MainData = true;
  ASSERT_TRUE(Root().LoadData());
  ASSERT_NE(Root().TaskGroups().GetDefaultGroup(), nullptr);
  ASSERT_EQ(Root().TaskGroups().GetSize(), 2);
  CSortQZTaskGroupNameArray others;
  others.SetOwner(false);
  for (CDBWrap* group : Root().TaskGroups())
    if (group->GetRecord()->GetID() != 1) {
      ASSERT_GE(others.Add(group), 0);
    }
  EXPECT_EQ(others.GetDefaultGroup(), nullptr);
}

TEST_P(ObjectRemoval, DeleteArrayObjectsFromDBStopsAtARefusedDeleteWithNothingDangling) {
  ASSERT_TRUE(Ready());
  RunRemovalFaultLoop([](const std::vector<CDBWrap*>& users) {
    CDBWrapArray list; // borrows: the root's array owns the accounts
    list.SetOwner(false);
    for (CDBWrap* user : users)
      list.Append(user);
    const bool removed = DeleteArrayObjectsFromDB(list);
    EXPECT_EQ(list.IsEmpty(), removed);
    for (CDBWrap* user : list) // the failed one and those before it
      EXPECT_TRUE(user->IsRegistered());
    return removed;
  });
}

TEST_P(ObjectRemoval, RemoveAllWithProgressStopsAtARefusedDeleteWithNothingDangling) {
  ASSERT_TRUE(Ready());
  RunRemovalFaultLoop([](const std::vector<CDBWrap*>& users) {
    CSortDBWrapArray list;
    list.SetOwner(false);
    for (CDBWrap* user : users)
      EXPECT_GE(list.Add(user), 0);
    const bool removed = list.RemoveAllWithProgress(false, "Deleting old categories...");
    EXPECT_EQ(list.IsEmpty(), removed);
    return removed;
  });
}

TEST_P(ObjectRemoval, ACancelledRemovalFreesWhatItDropsAndKeepsTheirRows) {
  ASSERT_TRUE(Ready());
  LoadWithUsers();
  CSortDBWrapArray list;
  list.SetOwner(false);
  for (CDBWrap* user : NewUsers())
    ASSERT_GE(list.Add(user), 0);
  std::vector<std::string> lines;
  int32_t pumps = 0;
  HeadlessDialogHooks hooks;
  hooks.printLine = [&lines](std::string_view line) { lines.emplace_back(line); };
  hooks.takeInterrupt = [&pumps] { return ++pumps == 3; };
  hooks.catchSignals = false;
  ASSERT_TRUE(list.RemoveAllWithProgress(true, "Deleting old categories...", hooks));
  EXPECT_TRUE(list.IsEmpty());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Deleting old categories...");
  const int32_t stored = Count("tpUser", "UserID >= " + std::to_string(kFirstUser));
  EXPECT_GT(stored, 0) << "the rows not yet removed stay";
  EXPECT_LT(stored, kUserCount);
  EXPECT_EQ(Root().Users().GetSize(), 3) << "every dropped account is gone from memory";
  ExpectConsistentUsers();
}

ZELKOR_ON_BOTH_DRIVERS(ObjectRemoval);

} // namespace
} // namespace zelkor
