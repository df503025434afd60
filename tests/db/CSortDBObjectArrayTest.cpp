/*
 * Exercises a typed row class and its key-ordered table against real databases, once per driver,
 * and finally in memory alone. CDBThing reaches its table through a static database pointer, so
 * the fixture sets that pointer before a test adds, saves or removes rows. Each change is checked
 * in up to three places: the table in memory, the stored records, and g_linkedKeys, which follows
 * the link and unlink calls. Pauses between attempts are collected and not waited for, so their
 * number tells how often a statement was tried.
 */
#include "db/CSortDBObjectArray.h"

#include <gtest/gtest.h>

#include <set>

#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBColumnArray.h"
#include "db/CDBMetabase.h"
#include "db/CDBObjectName.h"
#include "db/DBParamsLookup.h"
#include "db/DBTableUnit.h"
#include "db/DatabaseSwitches.h"
#include "db/RowStatements.h"
#include "db/TableSchema.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::TestDriver;

// The keys under which rows are linked to their parent.
std::multiset<int32_t> g_linkedKeys;

// A row named "invalid" is loaded into the table but not linked, which lets a test tell the two
// steps apart.
class CDBThing : public DBTableRow<CDBThing, CDBObjectName> {
public:
  // The number 321 is what FindTable looks the table up by, and the last value is its data group.
  // The key column is ThingID: the table name without "tm", followed by "ID".
  static constexpr DBTableInfo kTable{"tmThing", 321, 1};
  // These follow the inherited columns, so an INSERT lists ThingID, Name, Notice, Amount, Flag in
  // that order.
  static std::span<const ColumnSpec> OwnColumns() {
    static constexpr ColumnSpec kColumns[] = {
        Col<&CDBThing::amount>("Amount", DBColumnType::Double),
        Col<&CDBThing::flag>("Flag", DBColumnType::Boolean),
    };
    return kColumns;
  }
  CDBThing() = default;
  CDBThing(int32_t id, std::string name) : DBTableRow(id, std::move(name)) {}

  bool IsValid() const override { return GetName() != "invalid"; }
  void LinkToParent() override { g_linkedKeys.insert(GetID()); }
  void UnlinkFromParent() override {
    // Erases one entry through the iterator. Erasing by value would drop all equal keys and so
    // hide a row that was linked twice.
    if (const auto at = g_linkedKeys.find(GetID()); at != g_linkedKeys.end())
      g_linkedKeys.erase(at);
  }
  CDBObjectDatabase* GetDatabase() const override { return database; }

  double amount = 0;
  bool flag = false;
  // Shared by all things, so it has to be set before rows are added and cleared before the
  // database goes away.
  static inline CDBObjectDatabase* database = nullptr;
};

class CSortDBThingArray : public DBTableArray<CDBThing> {
public:
  using DBTableArray::DBTableArray;
};

// Answers for SendCommit alone and reports other parameters as not set. The test switches the flag
// while the database keeps its pointer to this object.
class SendCommitParams : public DBParamsLookup {
public:
  std::optional<std::string> FindStrValue(std::string_view) const override { return std::nullopt; }
  std::optional<bool> FindBoolValue(std::string_view name) const override {
    return name == "SendCommit" ? std::optional<bool>(sendCommit) : std::nullopt;
  }
  bool sendCommit = false;
};

class SortedTableOnDriver : public test::DatabaseFixture<CDBObjectDatabase> {
protected:
  void SetUp() override {
    g_linkedKeys.clear();
    // The sleeper and the parameters are in place before the base SetUp, so statements run from
    // there on already use them.
    m_db->SetSleeper([this](std::chrono::milliseconds pause) { m_pauses.push_back(pause); });
    m_db->SetParamsTable(&m_params);
    DatabaseFixture::SetUp();
    // Without a ready database the steps below have nothing to work on.
    if (!Ready())
      return;
    CDBThing::database = m_db.get();
    // The table is created from the same column list that the rows use, which keeps the stored
    // structure and the generated statements in agreement.
    CDBColumnArray columns(m_db.get());
    CDBThing::AppendColumns(columns);
    ASSERT_TRUE(CreateTableFromColumns(*m_db, columns));
    // The key query of an insert reads from the parameter table.
    Execute("CREATE TABLE tpParamsDB (ParamsDBID " + m_db->GetSQLIntegerName() + ")");
    Execute("INSERT INTO tpParamsDB (ParamsDBID) VALUES (1)");
  }
  void TearDown() override {
    // The static pointer outlives the fixture, so it is cleared before the base class takes the
    // database down.
    CDBThing::database = nullptr;
    DatabaseFixture::TearDown();
  }

  // The name goes into the statement as it is, so it must not contain a quote. The amount follows
  // from the key, 30 giving 30.5, and Notice and Flag stay NULL.
  void InsertThing(int32_t id, const std::string& name) {
    Execute("INSERT INTO tmThing (ThingID, Name, Amount) VALUES (" + std::to_string(id) + ", '" + name + "', " +
            std::to_string(id) + ".5)");
  }
  int32_t StoredCount(const std::string& condition = "") {
    // Starts at -1 so that a query that fails cannot pass for an empty table.
    int32_t count = -1;
    EXPECT_TRUE(m_db->SelectValue(&count, 4, "COUNT(*)", "tmThing", condition, ""));
    return count;
  }
  std::string StoredName(int32_t id) {
    std::string name;
    EXPECT_TRUE(m_db->SelectValue(&name, 8, "Name", "tmThing", "ThingID = " + std::to_string(id), ""));
    return name;
  }

  SendCommitParams m_params;
  std::vector<std::chrono::milliseconds> m_pauses;
};

// The rows are inserted out of order, 30, 4, 17, and come back sorted. Key 4 is in the table but
// missing from the linked keys because its name makes it invalid.
TEST_P(SortedTableOnDriver, LoadsInKeyOrderAndLinksTheValidRows) {
  InsertThing(30, "c");
  InsertThing(4, "invalid");
  InsertThing(17, "b");
  CSortDBThingArray things(m_db.get());
  ASSERT_TRUE(things.Load());
  ASSERT_EQ(things.GetSize(), 3);
  EXPECT_EQ(things.GetRow(0)->GetID(), 4);
  EXPECT_EQ(things.GetRow(1)->GetID(), 17);
  EXPECT_EQ(things.GetRow(2)->GetID(), 30);
  EXPECT_EQ(things.FindRow(17)->GetName(), "b");
  EXPECT_DOUBLE_EQ(things.FindRow(30)->amount, 30.5);
  EXPECT_EQ(things.FindRow(4)->GetNotice(), ""); // NULL reads back as empty
  EXPECT_EQ(g_linkedKeys, (std::multiset<int32_t>{17, 30}));
  // One more than the highest key, 30; the gaps below it are not used.
  EXPECT_EQ(things.NewID(), 31);
  // A miss reports where the key would have to go: 1 before everything at 0, 31 after the last row
  // at 3, and 20 between 17 and 30 at 2. The start value 99 shows that the 0 was really written.
  int32_t index = 99;
  EXPECT_FALSE(things.BinarySearch(1, index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(things.BinarySearch(31, index));
  EXPECT_EQ(index, 3);
  EXPECT_FALSE(things.BinarySearch(20, index));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(things.GetDataGroup(), 1);
}

TEST_P(SortedTableOnDriver, InsertMovesToAFreeKeyWhenAnotherConnectionTookIt) {
  // With SendCommit the failed INSERT must be rolled back before the key
  // query, or PostgreSQL refuses every statement of the aborted transaction.
  for (const bool sendCommit : {false, true}) {
    SCOPED_TRACE(sendCommit ? "SendCommit" : "auto-commit");
    m_params.sendCommit = sendCommit;
    // Both passes use the same stored table, so the rows of the first one have to go before the
    // keys are counted again.
    Execute("DELETE FROM tmThing");
    g_linkedKeys.clear();
    CSortDBThingArray things(m_db.get());
    // Loaded while the table is still empty. After the other connection's inserts, the load would
    // see key 7 and NewID would avoid the conflict by itself.
    ASSERT_TRUE(things.Load());
    CDBObjectDatabase other;
    other.SetConnectString(m_fresh->ConnectString());
    ASSERT_TRUE(other.DBInit());
    ASSERT_TRUE(other.ExecuteWithRetries("INSERT INTO tmThing (ThingID, Name) VALUES (1, 'theirs')"));
    ASSERT_TRUE(other.ExecuteWithRetries("INSERT INTO tmThing (ThingID, Name) VALUES (7, 'theirs')"));

    // NewID gives 1, which the other connection has stored meanwhile. The INSERT is refused, the
    // highest stored key is 7, and the row moves to 8 both in the table and in its link.
    CDBThing* mine = AddNewRow(std::make_unique<CDBThing>(things.NewID(), "mine"));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetID(), 8);
    EXPECT_EQ(things.FindRow(8), mine);
    EXPECT_EQ(things.FindRow(1), nullptr);
    EXPECT_EQ(g_linkedKeys, (std::multiset<int32_t>{8})); // relinked under the new key
    EXPECT_EQ(StoredName(8), "mine");
    EXPECT_EQ(StoredName(1), "theirs");
    // A taken key is resolved at once and does not go through the pauses of the ordinary repeated
    // attempts.
    EXPECT_TRUE(m_pauses.empty());
  }
}

TEST_P(SortedTableOnDriver, UpdateAndDeleteByKey) {
  InsertThing(1, "a");
  InsertThing(2, "b");
  CSortDBThingArray things(m_db.get());
  ASSERT_TRUE(things.Load());
  CDBThing* second = things.FindRow(2);
  // The quote in the name has to be escaped in the UPDATE, and the unchanged first row shows that
  // the statement is limited to the key.
  second->SetName("it's new");
  second->flag = true;
  ASSERT_TRUE(second->Save());
  EXPECT_EQ(StoredName(2), "it's new");
  EXPECT_EQ(StoredName(1), "a");
  bool flag = false;
  ASSERT_TRUE(m_db->SelectValue(&flag, 1, "Flag", "tmThing", "ThingID = 2", ""));
  EXPECT_TRUE(flag);

  ASSERT_TRUE(second->Remove());
  EXPECT_EQ(things.FindRow(2), nullptr);
  EXPECT_EQ(StoredCount(), 1);
  EXPECT_EQ(g_linkedKeys, (std::multiset<int32_t>{1}));
}

TEST_P(SortedTableOnDriver, SingleColumnsOfTheRowsOwnRecord) {
  InsertThing(1, "a");
  CSortDBThingArray things(m_db.get());
  ASSERT_TRUE(things.Load());
  CDBThing* first = things.FindRow(1);
  // An integer is written into a Double column and read back as 12.0, directly from the record;
  // the member amount is not involved.
  int32_t amount = 12;
  ASSERT_TRUE(first->WriteLongColumn("Amount", amount));
  double read = 0;
  ASSERT_TRUE(first->ReadDoubleColumn("Amount", read));
  EXPECT_DOUBLE_EQ(read, 12.0);
  std::string name;
  ASSERT_TRUE(first->ReadTextColumn("Name", name));
  EXPECT_EQ(name, "a");
  // No record has key 9, so the read fails and leaves the variable at 5. With database access off
  // the same call answers true, again without changing it.
  CDBThing unstored(9, "b");
  int32_t untouched = 5;
  EXPECT_FALSE(unstored.ReadLongColumn("Amount", untouched));
  EXPECT_EQ(untouched, 5);
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  EXPECT_TRUE(unstored.ReadLongColumn("Amount", untouched));
  EXPECT_EQ(untouched, 5);
}

TEST_P(SortedTableOnDriver, FailuresAreReportedAfterTheLastAttemptAndLeaveTheTableAsItWas) {
  InsertThing(1, "a");
  CSortDBThingArray things(m_db.get());
  ASSERT_TRUE(things.Load());
  // With the table renamed, statements that name tmThing fail on every attempt, while the rows in
  // memory are still there.
  const std::string failingTable = "tmThing" + test::TestDriverName(GetParam());
  Execute("ALTER TABLE tmThing RENAME TO " + failingTable);

  // A DELETE that cannot succeed: the row stays in its table and linked.
  CDBThing* first = things.FindRow(1);
  test::ErrorLogWatch log;
  EXPECT_FALSE(first->Remove());
  EXPECT_EQ(things.FindRow(1), first);
  EXPECT_EQ(g_linkedKeys, (std::multiset<int32_t>{1}));
  // A pause lies between two attempts and none follows the last, so 99 pauses mean 100 attempts.
  ASSERT_EQ(m_pauses.size(), 99u);
  EXPECT_EQ(m_pauses.front(), std::chrono::milliseconds(5));
  // The message gives the table and the statement. What follows the last tab is left out of the
  // comparison.
  EXPECT_NE(log.NewText().find("Error deleting row from table 'tmThing'!\n\tDELETE FROM tmThing WHERE ThingID = 1\n\t"),
            std::string::npos);

  // An INSERT refused while its key is free: no key recovery, 100 attempts,
  // and the row is neither in the table nor linked.
  Execute("CREATE TABLE tmThing (ThingID " + m_db->GetSQLIntegerName() + " NOT NULL, Name " + m_db->GetSQLTextName() +
          ", Notice " + m_db->GetSQLMemoName() + ", Amount " + m_db->GetSQLFloatName() + ", Flag " +
          m_db->GetSQLBooleanName() + ", Required " + m_db->GetSQLIntegerName() + " NOT NULL)");
  // Required must not be NULL and is not among the columns of CDBThing, so the INSERT fails
  // although key 2 is free. The pauses of the DELETE are dropped here so that the count below is
  // that of the INSERT.
  m_pauses.clear();
  EXPECT_EQ(AddNewRow(std::make_unique<CDBThing>(2, "b")), nullptr);
  EXPECT_EQ(m_pauses.size(), 99u);
  EXPECT_EQ(things.FindRow(2), nullptr);
  EXPECT_EQ(g_linkedKeys, (std::multiset<int32_t>{1}));
  // A notice that was not set is written as '-'. The compared text stops before the value of Flag.
  EXPECT_NE(
      log.NewText().find("Error adding row to table 'tmThing'!\n\tINSERT INTO tmThing (ThingID, Name, Notice, Amount, "
                         "Flag) VALUES (2, 'b', '-', 0, "),
      std::string::npos);
}

TEST_P(SortedTableOnDriver, DatabaseAccessOffAndMemoryOnlyAnswerWithoutStatements) {
  InsertThing(1, "a");
  CSortDBThingArray things(m_db.get());
  ASSERT_TRUE(things.Load());
  CDBThing* first = things.FindRow(1);

  // In this mode inserts and deletes succeed without reaching the database, but updates are still
  // written. So row 5 comes and goes in memory, the stored count stays at 1, and the new name of
  // row 1 is stored.
  SetMemoryOnly(true);
  CDBThing* kept = AddNewRow(std::make_unique<CDBThing>(5, "kept"));
  ASSERT_NE(kept, nullptr);
  first->SetName("saved");
  EXPECT_TRUE(first->Save()); // updates run as usual
  EXPECT_TRUE(kept->Remove());
  EXPECT_EQ(things.FindRow(5), nullptr);
  SetMemoryOnly(false);
  EXPECT_EQ(StoredCount(), 1);
  EXPECT_EQ(StoredName(1), "saved");

  // With access off a new row is still taken into memory, while saving, removing, exporting and
  // changes to the structure report failure. The failed Remove leaves the row in its table.
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  CDBThing* memory = AddNewRow(std::make_unique<CDBThing>(6, "memory"));
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(things.FindRow(6), memory);
  EXPECT_FALSE(first->Save());
  EXPECT_FALSE(first->Remove());
  EXPECT_EQ(things.FindRow(1), first);
  CDBColumnArray exportColumns(m_db.get());
  EXPECT_FALSE(ExportRow(*first, *m_db, exportColumns));
  EXPECT_FALSE(things.CreateTable(true));
  EXPECT_FALSE(things.AddColumn("Extra", "INTEGER", "", false));
  EXPECT_FALSE(things.DropColumn("Flag"));
  EXPECT_FALSE(things.DeleteAllRows());
  // A load only links and sets the default rows.
  g_linkedKeys.clear();
  CDBColumnArray columns(m_db.get());
  CDBThing::AppendColumns(columns);
  // Succeeds without a query and links the rows already in memory, 1 and 6. The linked keys were
  // emptied first, so these entries come from this call.
  EXPECT_TRUE(things.DBLoad(columns));
  EXPECT_EQ(g_linkedKeys, (std::multiset<int32_t>{1, 6}));
  // Has to be on again before the stored values can be read. Row 6 is not among them.
  ModuleEnvironment::Current().DatabaseAccessEnabled = true;
  EXPECT_EQ(StoredCount(), 1);
  EXPECT_EQ(StoredName(1), "saved");
  EXPECT_TRUE(m_pauses.empty());
}

TEST_P(SortedTableOnDriver, ExportWritesTheRowIntoAnotherDatabaseOnce) {
  InsertThing(3, "a");
  CSortDBThingArray things(m_db.get());
  ASSERT_TRUE(things.Load());
  // Declared before the connection that uses it, so that it is destroyed after that connection.
  std::unique_ptr<test::FreshDatabase> otherFresh = test::MakeFreshDatabase(GetParam());
  ZELKOR_REQUIRE_DATABASE(*otherFresh);
  CDBObjectDatabase other;
  other.SetConnectString(otherFresh->ConnectString());
  ASSERT_TRUE(other.DBInit());
  CDBColumnArray columns(m_db.get());
  test::ErrorLogWatch log;
  EXPECT_FALSE(ExportRow(*things.FindRow(3), other, columns)) << "no table there yet";
  EXPECT_NE(log.NewText().find("Error exporting row to table 'tmThing'!\n\tINSERT INTO tmThing (ThingID, Name"),
            std::string::npos);
  // Built for the target database, so the new table gets the column types of that database and not
  // those of the source.
  CDBColumnArray schema(&other);
  CDBThing::AppendColumns(schema);
  ASSERT_TRUE(CreateTableFromColumns(other, schema));
  EXPECT_TRUE(ExportRow(*things.FindRow(3), other, columns));
  std::string name;
  ASSERT_TRUE(other.SelectValue(&name, 8, "Name", "tmThing", "ThingID = 3", ""));
  EXPECT_EQ(name, "a");
  EXPECT_TRUE(m_pauses.empty());
}

TEST_P(SortedTableOnDriver, StructureChangesAndGroupedDeletes) {
  // The untyped table knows its number and name but has no row class, so its records are written
  // with plain statements here.
  CSortDBObjectArray matrices;
  matrices.SetTableInfo(301, "tmMatrix");
  matrices.AttachDatabase(m_db.get());
  // Creates the key column MatrixID and a unique index on it, which is what refuses the second
  // record with key 1 below.
  ASSERT_TRUE(matrices.CreateTable(true));
  ASSERT_TRUE(matrices.AddColumn("Rows", m_db->GetSQLIntegerName(), "7", true));
  Execute("INSERT INTO tmMatrix (MatrixID, Rows) VALUES (1, 2)");
  OdbcError error;
  EXPECT_FALSE(m_db->ExecuteDataStatement("INSERT INTO tmMatrix (MatrixID) VALUES (1)", error)) << "unique key index";
  // The one record has Rows = 2, so nothing matches; deleting no rows still counts as success.
  ASSERT_TRUE(matrices.DeleteRows("Rows = 3"));
  int32_t count = 0;
  ASSERT_TRUE(m_db->SelectValue(&count, 4, "COUNT(*)", "tmMatrix", "", ""));
  EXPECT_EQ(count, 1);
  ASSERT_TRUE(matrices.DeleteAllRows());
  ASSERT_TRUE(m_db->SelectValue(&count, 4, "COUNT(*)", "tmMatrix", "", ""));
  EXPECT_EQ(count, 0);
  test::ErrorLogWatch log;
  // The table exists already, so this fails, and the message lists the statements for both the
  // table and its index.
  EXPECT_FALSE(matrices.CreateTable(true));
  EXPECT_NE(log.NewText().find("Error creating table 'tmMatrix'!\n\tCREATE TABLE tmMatrix (MatrixID " +
                               m_db->GetSQLIntegerName() +
                               " NOT NULL)\n\tCREATE UNIQUE INDEX tmMatrix_pk_idx ON tmMatrix (MatrixID)\n\t"),
            std::string::npos);
}

// Creates the runs of the TEST_P cases above; each gets its driver through GetParam.
ZELKOR_ON_BOTH_DRIVERS(SortedTableOnDriver);

// An empty table starts its keys at 1. Keys added as 41, 3, 12 are held as 3, 12, 41, and the next
// one is 42. A second row with key 12 is refused.
TEST(CSortDBObjectArray, NewIDAndSearchInMemory) {
  CDBObjectDatabase db;
  CSortDBThingArray things(&db);
  EXPECT_EQ(things.NewID(), 1);
  CDBThing::database = &db;
  // The database has no connect string, so rows can be added only with access off. The switch and
  // the static pointer outlast this test and are put back below.
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  for (const int32_t id : {41, 3, 12})
    ASSERT_NE(AddNewRow(std::make_unique<CDBThing>(id, "x")), nullptr);
  EXPECT_EQ(AddNewRow(std::make_unique<CDBThing>(12, "twin")), nullptr) << "a key is held once";
  ModuleEnvironment::Current().DatabaseAccessEnabled = true;
  CDBThing::database = nullptr;
  EXPECT_EQ(things.NewID(), 42);
  EXPECT_EQ(things.GetRow(0)->GetID(), 3);
  EXPECT_EQ(things.GetRow(2)->GetID(), 41);
  // Constructing the array with the database is enough to make it findable by its number, and rows
  // can then be found through the database alone.
  EXPECT_EQ(db.FindTable(321), &things);
  EXPECT_EQ(FindDBRow<CDBThing>(12, &db), things.GetRow(1));
}

} // namespace
} // namespace zelkor
