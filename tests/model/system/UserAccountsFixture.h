// A loaded object model with five accounts of the default user group, and
// the fault loop that removes them with every Nth DELETE refused in turn.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../ObjectModelFixture.h"
#include "db/CDBMetabase.h"
#include "db/StatementFault.h"
#include "model/CQZMetabase.h"
#include "model/system/CQZUser.h"
#include "model/system/CQZUserGroup.h"
#include "schema/system/CDBUser.h"
#include "support/FaultLoop.h"

namespace zelkor::test {

constexpr int32_t kFirstUser = 10;
constexpr int32_t kUserCount = 5;

class UserAccountsTest : public ObjectModelTest {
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

} // namespace zelkor::test
