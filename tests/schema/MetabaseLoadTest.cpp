// A new metabase on each driver: schema creation, the first load with its
// parameters and built-in rows, the structure-version gate and the
// generation locks between two connections.
#include "core/process/LoadOptions.h"
#include "db/CDBMetabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/CSortDBParamsMBArray.h"
#include "schema/MetabaseSchema.h"
#include "schema/system/CDBActivityLog.h"
#include "schema/system/CDBUser.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"
#include "support/FaultLoop.h"

namespace zelkor {
namespace {

using test::TestDriver;

class MetabaseOnDriver : public test::MetabaseFixture {
protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    if (!Ready())
      return;
    ASSERT_TRUE(CreateMetabaseSchema(*m_db));
  }

  // Two processes on one metabase, each with its own connection, sharing
  // one clock (m_now, which the test moves) and one token counter.
  void ConnectTwoLockHolders() {
    ASSERT_TRUE(m_db->DBLoadData());
    m_first = Connect();
    m_second = Connect();
    for (CDBMetabase* db : {m_first.get(), m_second.get()}) {
      ASSERT_TRUE(db->GetParams().Load());
      db->GetParams().SetClock([this] { return m_now; });
      db->GetParams().SetTokenSource([this] { return ++m_nextToken; });
    }
  }
  double StoredTaskLock(const char* column) {
    double value = 0;
    EXPECT_TRUE(m_db->SelectValue(&value, 6, column, "tpParamsDB", "Name = 'TaskGenLock'", ""));
    return value;
  }

  int64_t m_now = 1772704800; // 5 March 2026 10:00 UTC, in seconds since the epoch
  int32_t m_nextToken = 1000;
  std::unique_ptr<CDBMetabase> m_first;
  std::unique_ptr<CDBMetabase> m_second;
};

TEST_P(MetabaseOnDriver, FirstLoadWritesParametersBuiltInRowsAndUsers) {
  ASSERT_TRUE(m_db->DBLoadData());
  const char* const names[] = {"SendCommit",
                               "TRUEStr",
                               "FALSEStr",
                               "DateFormatStr",
                               "DBDateFormatStr",
                               "DateYearFirst",
                               "DateMonthFirst",
                               "NameLengthMax",
                               "VersionDB",
                               "DSN",
                               "LastMetaChange",
                               "LastMetaTaskChange",
                               "LastMetaControlPanelChange",
                               "LastMetaLaqChange",
                               "LastMetaRMCaseChange",
                               "TaskGenLock",
                               "RMCaseGenLock",
                               "HypothesesCountMax",
                               "WeekStartIndex",
                               "CategoryCountMax",
                               "GeodataGISCoordType",
                               "GeodataMapaMirrorX",
                               "GeodataMapaMirrorY",
                               "GeodataMapaCylindricalProjection",
                               "GeodataMapsBasePath",
                               "Verbalix_Domain",
                               "Verbalix_Express",
                               "Verbalix_Lang"};
  // Read back through a second connection, from the database.
  auto reader = Connect();
  ASSERT_TRUE(reader->GetParams().Load());
  CSortDBParamsMBArray& params = reader->GetParams();
  ASSERT_EQ(params.GetSize(), 28u);
  for (int32_t id = 1; id <= 28; ++id) {
    SCOPED_TRACE(id);
    ASSERT_NE(params.FindRow(id), nullptr);
    EXPECT_EQ(params.FindRow(id)->GetName(), names[id - 1]);
  }
  EXPECT_EQ(params.FindByName("versiondb")->longValue, 157) << "names compare without regard to case";
  EXPECT_EQ(params.FindByName("NameLengthMax")->longValue, 255);
  EXPECT_EQ(params.FindByName("DSN")->strValue, "Zelkor DataMining Data");
  EXPECT_EQ(params.FindByName("TRUEStr")->strValue, "1") << "the dialect's literal";
  EXPECT_TRUE(params.FindByName("DateYearFirst")->boolValue);
  EXPECT_EQ(params.FindByName("TaskGenLock")->longValue, -1);
  EXPECT_EQ(params.FindByName("RMCaseGenLock")->dateValue.month, 1);
  EXPECT_EQ(params.GetHypothesesCountMax(), 1000);
  EXPECT_EQ(params.GetCategoryCountMax(), 10000);
  EXPECT_TRUE(params.FindByName("GeodataMapaMirrorY")->boolValue);
  EXPECT_FALSE(params.FindByName("GeodataMapaMirrorX")->boolValue);
  EXPECT_EQ(params.FindByName("GeodataMapsBasePath")->strValue, "Maps");
  EXPECT_EQ(params.FindByName("Notice"), nullptr);
  EXPECT_EQ(params.FindRow(1)->GetNotice(), "-");

  EXPECT_EQ(Count("tpUserGroup"), 1);
  EXPECT_EQ(Count("tpUser"), 3);
  const CDBUser* current = GetCurrentUser();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->GetID(), 2);
  EXPECT_EQ(current->GetName(), "PowerUser");
  ASSERT_NE(current->GetUserGroup(), nullptr);
  EXPECT_EQ(current->GetUserGroup()->GetID(), 1);
  EXPECT_EQ(current->GetUserGroup()->Users.GetSize(), 3u);
  const CDBUser* admin = FindDBRow<CDBUser>(1, m_db.get());
  ASSERT_NE(admin, nullptr);
  EXPECT_EQ(admin->GetPassword(), "quibtol");
  EXPECT_TRUE(FindDBRow<CDBUser>(3, m_db.get())->IsReadOnly());
  EXPECT_FALSE(FindDBRow<CDBUser>(2, m_db.get())->CanDelete());
  EXPECT_EQ(Count("tsBoolType"), 3) << "the code lists wrote their built-in rows";

  // A second load finds everything in place and writes nothing new.
  auto again = Connect();
  ASSERT_TRUE(again->DBLoadData());
  EXPECT_EQ(Count("tpParamsDB"), 28);
  EXPECT_EQ(Count("tpUser"), 3);
  SetCurrentUser(nullptr);
}

// The first load refused at any statement answers false, and the next
// run's load completes the metabase as an undisturbed first load does.
TEST_P(MetabaseOnDriver, AFirstLoadRefusedAnywhereIsCompletedByTheNextRun) {
  std::vector<std::string> tables;
  ASSERT_TRUE(m_db->LoadTablesArray(tables));
  m_db->SetStatementFault(StatementKind::Any, std::numeric_limits<int>::max());
  ASSERT_TRUE(m_db->DBLoadData());
  const int statements = m_db->GetStatementFault()->Seen();
  m_db->ClearStatementFault();
  std::map<std::string, int32_t> expected;
  for (const std::string& table : tables)
    expected[table] = Count(table);
  const auto startAgain = [&] {
    SetCurrentUser(nullptr);
    Replace(Connect());
  };
  test::FaultLoopSteps steps;
  steps.arrange = [&] {
    startAgain();
    for (const std::string& table : tables)
      Execute("DELETE FROM " + table);
  };
  steps.operation = [&] { return m_db->DBLoadData(); };
  steps.check = [&](bool, bool) {
    startAgain();
    ASSERT_TRUE(m_db->DBLoadData()) << "the next run's load";
    for (const std::string& table : tables)
      EXPECT_EQ(Count(table), expected[table]) << table;
  };
  // Refusing each of its hundreds of statements in turn would make this
  // test take many minutes under the sanitizers; some ten refusals spread
  // over the load reach each of its stages.
  steps.stride = std::max(1, statements / 10);
  EXPECT_GT(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return *m_db; }, StatementKind::Any, steps), 10);
  SetCurrentUser(nullptr);
}

TEST_P(MetabaseOnDriver, PoolerQueuesLoadOnlyUnderTheirFlags) {
  ASSERT_TRUE(m_db->DBLoadData());
  Execute("INSERT INTO taTaskWaitie (TaskWaitieID, StubTaskID) VALUES (1, 5)");
  Execute("INSERT INTO taTaskWaitie (TaskWaitieID, StubTaskID) VALUES (2, 6)");
  Execute("INSERT INTO taTaskGridie (TaskGridieID, JobsCompletedProc) VALUES (1, 40)");
  struct Case {
    bool taskPooler, gridPooler;
    int32_t waities, gridies;
  };
  for (const Case& c :
       {Case{false, false, 0, 0}, Case{true, false, 2, 0}, Case{false, true, 0, 1}, Case{true, true, 2, 1}}) {
    SCOPED_TRACE(std::to_string(c.taskPooler) + "/" + std::to_string(c.gridPooler));
    LoadOptions::Current().TaskPooler = c.taskPooler;
    LoadOptions::Current().GridPooler = c.gridPooler;
    auto loaded = Connect();
    SetGlobalMetabase(loaded.get());
    ASSERT_TRUE(loaded->DBLoadData());
    EXPECT_EQ(loaded->FindTableByName("taTaskWaitie")->GetSize(), c.waities);
    EXPECT_EQ(loaded->FindTableByName("taTaskGridie")->GetSize(), c.gridies);
    EXPECT_EQ(loaded->IsGroupLoaded(MetabaseGroup::TaskPooler), c.taskPooler);
    EXPECT_EQ(loaded->IsGroupLoaded(MetabaseGroup::GridPooler), c.gridPooler);
    SetGlobalMetabase(m_db.get());
  }
  SetCurrentUser(nullptr);

  // Unloading drops the rows of every loaded group, the base data last,
  // and keeps the parameters; the database keeps everything.
  ASSERT_TRUE(m_db->DBLoadGroup(MetabaseGroup::TaskPooler));
  ASSERT_GT(m_db->FindTableByName("tpUser")->GetSize(), 0);
  m_db->UnloadAll();
  for (const char* table : {"taTaskWaitie", "tpUser", "tpUserGroup", "tsBoolType", "tmValue"})
    EXPECT_EQ(m_db->FindTableByName(table)->GetSize(), 0) << table;
  for (int group = 0; group < kMetabaseGroupCount; ++group)
    EXPECT_FALSE(m_db->IsGroupLoaded(static_cast<MetabaseGroup>(group))) << group;
  EXPECT_NE(m_db->GetParams().GetVersionRow(), nullptr);
  EXPECT_EQ(Count("taTaskWaitie"), 2);
}

TEST_P(MetabaseOnDriver, OtherStructureVersionsEndTheLoadBeforeAnyOtherTable) {
  ASSERT_TRUE(m_db->DBLoadData());
  Execute("DELETE FROM tpUser");
  Execute("DELETE FROM tsBoolType");
  Execute("DELETE FROM tpParamsDB WHERE Name = 'Verbalix_Lang'");
  struct Case {
    int32_t version;
    const char* message;
  };
  for (const Case& c : {Case{158, "The Zelkor module you are using is obsolete. Please download a new version!"},
                        Case{150, "cannot upgrade it yet. The metabase was not changed."}}) {
    SCOPED_TRACE(c.version);
    Execute("UPDATE tpParamsDB SET longValue = " + std::to_string(c.version) + " WHERE Name = 'VersionDB'");
    test::ErrorLogWatch watch;
    auto other = Connect();
    EXPECT_FALSE(other->DBLoadData());
    EXPECT_NE(watch.NewText().find(c.message), std::string::npos) << watch.NewText();
    EXPECT_EQ(other->FindTableByName("tsBoolType")->GetSize(), 0u);
    EXPECT_FALSE(other->IsGroupLoaded(MetabaseGroup::Base));
    EXPECT_EQ(Count("tpUser"), 0);
    EXPECT_EQ(Count("tsBoolType"), 0);
    EXPECT_EQ(Count("tpParamsDB"), 27) << "no missing parameter is made";
  }
}

// Nothing upgrades yet, so neither step may stamp an older metabase with
// the current version.
TEST_P(MetabaseOnDriver, NeitherUpgradeStepStampsAnOlderMetabaseCurrent) {
  ASSERT_TRUE(m_db->DBLoadData());
  Execute("UPDATE tpParamsDB SET longValue = 150 WHERE Name = 'VersionDB'");
  auto other = Connect();
  EXPECT_FALSE(other->DBLoadData());
  test::ErrorLogWatch watch;
  EXPECT_FALSE(other->UpdateNovaVerzeBeforeLoad());
  EXPECT_FALSE(other->UpdateNovaVerzeAfterLoad());
  EXPECT_NE(watch.NewText().find("structure version 150"), std::string::npos) << watch.NewText();
  int32_t stored = -1;
  EXPECT_TRUE(m_db->SelectValue(&stored, 4, "longValue", "tpParamsDB", "Name = 'VersionDB'", ""));
  EXPECT_EQ(stored, 150);
}

TEST_P(MetabaseOnDriver, GroupedDeletesRunOneStatementPerTableAndEmptyTheList) {
  ASSERT_TRUE(m_db->DBLoadData());
  Execute("INSERT INTO tpUser (UserID, Name, UserGroupID, wSavedCountUsed) VALUES (17, 'Guest', 1, 0)");
  Execute("INSERT INTO tpUser (UserID, Name, UserGroupID, wSavedCountUsed) VALUES (18, 'Other', 1, 0)");
  CGroupDBDataArray& deletes = m_db->GetGroupDeletes();
  deletes.Add(*m_db->FindTableByName("tpUser"), "UserID", 17);
  deletes.Add(*m_db->FindTableByName("tsBoolType"), "BoolTypeID", 2);
  // While deletes are queued a row's own DELETE is not sent.
  EXPECT_TRUE(FindDBRow<CDBUser>(3, m_db.get())->Remove());
  EXPECT_EQ(Count("tpUser"), 5);
  EXPECT_TRUE(deletes.ExecuteDeletes());
  EXPECT_TRUE(deletes.IsEmpty());
  EXPECT_EQ(Count("tpUser"), 4);
  EXPECT_EQ(Count("tsBoolType"), 2);

  // A failing delete is answered, and the deletes after it still run.
  Execute("INSERT INTO tpUser (UserID, Name, UserGroupID, wSavedCountUsed) VALUES (19, 'Third', 1, 0)");
  deletes.Add(*m_db->FindTableByName("tpUser"), "NoSuchColumn", 1);
  deletes.Add(*m_db->FindTableByName("tpUser"), "UserID", 19);
  EXPECT_FALSE(deletes.ExecuteDeletes());
  EXPECT_TRUE(deletes.IsEmpty());
  EXPECT_EQ(Count("tpUser"), 4);
}

// The log's column list has no key column, yet the new metabase keeps its
// keys unique: an entry of a run that did not read the log moves past the
// stored ones.
TEST_P(MetabaseOnDriver, ActivityLogEntriesKeepUniqueKeysInANewMetabase) {
  ASSERT_TRUE(m_db->DBLoadData());
  EXPECT_FALSE(m_db->IsGroupLoaded(MetabaseGroup::QZWorkspace));
  Execute("INSERT INTO tpActivityLog (ActivityLogID, Name, Modul) VALUES (1, 'earlier run', 15)");
  auto entry = std::make_unique<CDBActivityLog>(15, 999, "this run", 2);
  ASSERT_EQ(entry->GetID(), 1);
  CDBActivityLog* added = AddNewRow(std::move(entry));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetID(), 2);
  EXPECT_EQ(Count("tpActivityLog"), 2);
}

TEST_P(MetabaseOnDriver, GenerationLockBetweenTwoConnections) {
  ASSERT_NO_FATAL_FAILURE(ConnectTwoLockHolders());
  int64_t& now = m_now;
  CSortDBParamsMBArray& a = m_first->GetParams();
  CSortDBParamsMBArray& b = m_second->GetParams();
  auto stored = [this](const char* column) { return StoredTaskLock(column); };

  ASSERT_TRUE(a.CheckTaskGenLock(12));
  ASSERT_TRUE(a.RefreshTaskGenLock(12));
  EXPECT_EQ(stored("longValue"), 12);
  EXPECT_TRUE(a.CheckTaskGenLock(12)) << "the holder passes its own check";
  {
    test::ErrorLogWatch watch;
    now += 14;
    EXPECT_FALSE(b.CheckTaskGenLock(12));
    EXPECT_NE(watch.NewText().find("The selected task is already running!"), std::string::npos);
    EXPECT_FALSE(b.CheckTaskGenLock(13));
    EXPECT_NE(watch.NewText().find("Simultaneous running of different tasks"), std::string::npos);
    EXPECT_NE(watch.NewText().find("\tCheck DB: "), std::string::npos);
  }
  EXPECT_TRUE(a.CheckRMCaseGenLock(5)) << "the case lock is a lock of its own";
  EXPECT_TRUE(b.CheckTaskGenLock(-1));

  // Lapsed after 15 seconds: the other process takes it over.
  now += 2;
  ASSERT_TRUE(b.CheckTaskGenLock(13));
  ASSERT_TRUE(b.RefreshTaskGenLock(13));
  EXPECT_EQ(stored("longValue"), 13);
  a.ReleaseTaskGenLock();
  EXPECT_EQ(stored("longValue"), 13) << "the former holder leaves the row alone";
  EXPECT_FALSE(a.CheckTaskGenLock(12));

  // The holder rewrites its lock only when it is more than 9 seconds old.
  const double token = stored("doubleValue");
  now += 9;
  ASSERT_TRUE(b.RefreshTaskGenLock(13));
  EXPECT_EQ(stored("doubleValue"), token);
  now += 1;
  ASSERT_TRUE(b.RefreshTaskGenLock(13));
  EXPECT_NE(stored("doubleValue"), token);
  b.ReleaseTaskGenLock();
  EXPECT_EQ(stored("longValue"), -1);

  // Both see the free lock; the first write wins, the second changes no row
  // and is refused like a held lock.
  ASSERT_TRUE(a.CheckTaskGenLock(20));
  ASSERT_TRUE(b.CheckTaskGenLock(21));
  ASSERT_TRUE(a.RefreshTaskGenLock(20));
  test::ErrorLogWatch watch;
  EXPECT_FALSE(b.RefreshTaskGenLock(21));
  EXPECT_NE(watch.NewText().find("Simultaneous running of different tasks"), std::string::npos);
  EXPECT_EQ(stored("longValue"), 20);
  EXPECT_TRUE(a.CheckTaskGenLock(20));
}

// A holder pins its lock inside its transaction, which writes the row as
// it stands; a pin of a lock another process took meanwhile, or of one
// never taken, fails and changes nothing.
TEST_P(MetabaseOnDriver, OnlyTheHolderPinsItsLock) {
  ASSERT_NO_FATAL_FAILURE(ConnectTwoLockHolders());
  int64_t& now = m_now;
  CSortDBParamsMBArray& a = m_first->GetParams();
  CSortDBParamsMBArray& b = m_second->GetParams();
  ASSERT_TRUE(a.CheckTaskGenLock(12) && a.RefreshTaskGenLock(12));
  const double token = StoredTaskLock("doubleValue");
  const double holder = StoredTaskLock("longValue");
  ASSERT_TRUE(m_first->BeginTransaction());
  EXPECT_TRUE(a.PinTaskGenLock(12));
  EXPECT_FALSE(a.PinTaskGenLock(13)) << "a lock of another task is not this holder's";
  ASSERT_TRUE(m_first->CommitTransaction());
  EXPECT_EQ(StoredTaskLock("doubleValue"), token);
  EXPECT_EQ(StoredTaskLock("longValue"), holder);
  EXPECT_FALSE(b.PinTaskGenLock(12)) << "never taken";
  // Lapsed and taken over: the former holder's pin fails.
  now += 16;
  ASSERT_TRUE(b.CheckTaskGenLock(13) && b.RefreshTaskGenLock(13));
  ASSERT_TRUE(m_first->BeginTransaction());
  EXPECT_FALSE(a.PinTaskGenLock(12));
  m_first->RollbackTransaction();
  EXPECT_EQ(StoredTaskLock("longValue"), 13);
  EXPECT_TRUE(b.PinTaskGenLock(13)) << "outside a transaction too";
}

// A process refused once, whether by the check or by a lost write, holds
// the other process's values in memory; no later refresh of it may count
// them as its own or write over them while they are live.
TEST_P(MetabaseOnDriver, ARefusedProcessNeverTakesALiveLock) {
  ASSERT_NO_FATAL_FAILURE(ConnectTwoLockHolders());
  int64_t& now = m_now;
  CSortDBParamsMBArray& a = m_first->GetParams();
  CSortDBParamsMBArray& b = m_second->GetParams();
  const struct {
    const char* name;
    bool bChecksFirst; // b's check runs before a takes the lock
    int32_t bTask;
  } cases[] = {{"refused by a lost write, same task", true, 20},
               {"refused by a lost write, other task", true, 21},
               {"refused by the check, same task", false, 20},
               {"refused by the check, other task", false, 21}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    now += 60; // every earlier lock has lapsed
    ASSERT_TRUE(a.CheckTaskGenLock(20));
    if (c.bChecksFirst) {
      ASSERT_TRUE(b.CheckTaskGenLock(c.bTask));
    }
    ASSERT_TRUE(a.RefreshTaskGenLock(20));
    if (!c.bChecksFirst) {
      EXPECT_FALSE(b.CheckTaskGenLock(c.bTask));
    }
    const double token = StoredTaskLock("doubleValue");
    for (int attempt = 0; attempt < 3; ++attempt) {
      SCOPED_TRACE(attempt);
      EXPECT_FALSE(b.RefreshTaskGenLock(c.bTask));
      now += 1;
    }
    EXPECT_EQ(StoredTaskLock("doubleValue"), token) << "a's lock is untouched";
    EXPECT_TRUE(a.CheckTaskGenLock(20));
    EXPECT_TRUE(a.RefreshTaskGenLock(20));
  }

  // Once a releases it, the refused process takes the lock as usual.
  a.ReleaseTaskGenLock();
  EXPECT_TRUE(b.RefreshTaskGenLock(21));
  EXPECT_FALSE(a.RefreshTaskGenLock(20));
}

ZELKOR_ON_BOTH_DRIVERS(MetabaseOnDriver);

} // namespace
} // namespace zelkor
