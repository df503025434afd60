// Removing many objects from the metabase and from memory: every Nth
// DELETE refused in turn, and a cancelled removal.
// Whatever happens, no array keeps a freed object (ASan watches) and every
// object still listed keeps its row.
#include "model/WrapArrayRemoval.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "system/UserAccountsFixture.h"
#include "db/CDBMetabase.h"
#include "model/CDBWrapArray.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "schema/system/CDBUser.h"
#include "support/FaultLoop.h"

namespace zelkor {
namespace {

using ObjectRemoval = test::UserAccountsTest;
using test::kFirstUser;
using test::kUserCount;

TEST_P(ObjectRemoval, DeleteArrayObjectsFromDBStopsAtARefusedDeleteWithNothingDangling) {
  ASSERT_TRUE(Ready());
  RunRemovalFaultLoop([](const std::vector<CDBWrap*>& users) {
    Borrowing<CDBWrapArray> list; // the root's list owns the accounts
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
    Borrowing<CSortDBWrapArray> list;
    for (CDBWrap* user : users)
      EXPECT_GE(list.Add(user), 0);
    const bool removed = RemoveAllWithProgress(list, false, "Deleting old categories...");
    EXPECT_EQ(list.IsEmpty(), removed);
    return removed;
  });
}

TEST_P(ObjectRemoval, ACancelledRemovalFreesWhatItDropsAndKeepsTheirRows) {
  ASSERT_TRUE(Ready());
  LoadWithUsers();
  Borrowing<CSortDBWrapArray> list;
  for (CDBWrap* user : NewUsers())
    ASSERT_GE(list.Add(user), 0);
  std::vector<std::string> lines;
  int32_t pumps = 0;
  HeadlessDialogHooks hooks;
  hooks.printLine = [&lines](std::string_view line) { lines.emplace_back(line); };
  hooks.takeInterrupt = [&pumps] { return ++pumps == 3; };
  hooks.catchSignals = false;
  ASSERT_TRUE(RemoveAllWithProgress(list, true, "Deleting old categories...", hooks));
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
