/*
 * Checks what a database row does by itself: the order of calls behind Add, Save and Remove, the
 * lookup of a column's text by name or path, the use counters, and the answers of a row that
 * overrides little. TestRow writes its calls into a string that is compared after each operation,
 * while TestTasks turns a stored key into the referenced task. The chain and lookup tests need a
 * database object but no connection. The counter test runs its statements against a fresh SQLite
 * database.
 */
#include "db/CDBObject.h"

#include <gtest/gtest.h>

#include "core/process/LoadOptions.h"
#include "db/CDBColumnArray.h"
#include "db/CDBColumnRef.h"
#include "db/CDBMetabase.h"
#include "db/RowKeyLookup.h"
#include "support/TestDatabases.h"

namespace zelkor {
namespace {

class TestTask : public CDBObject {
public:
  explicit TestTask(int32_t id) : CDBObject(id) {}
  bool Insert() override { return true; }
  bool Update() override { return true; }
  bool Delete() override { return true; }
  std::string GetDisplayName() const override { return "Task " + std::to_string(GetID()); }
};

// Holds one row, with key 7; a lookup of another key gives nullptr. The task is mutable because
// the const lookup has to hand out a non-const pointer to it.
class TestTasks : public RowKeyLookup {
public:
  CDBObject* FindRowByKey(int32_t key) const override { return key == task.GetID() ? &task : nullptr; }
  mutable TestTask task{7};
};

// A row that records the chain of calls and can fail its statements.
class TestRow : public CDBObject {
public:
  TestRow(CDBObjectDatabase* database, const TestTasks* tasks) : CDBObject(3), m_database(database), m_tasks(tasks) {}

  bool Insert() override { return Record("insert", insertOk); }
  bool Update() override { return Record("update", updateOk); }
  bool Delete() override { return Record("delete", deleteOk); }
  void LinkToParent() override { calls += "link "; }
  void UnlinkFromParent() override { calls += "unlink "; }
  void OnChanged() override { calls += "changed "; }
  bool IsDeletedByGroup() const override { return deletedByGroup; }
  std::string TableNameSQL() const override { return "tmRow"; }
  std::string ColumnIDNameSQL() const override { return "RowID"; }
  CDBObjectDatabase* GetDatabase() const override { return m_database; }

  // The order here must match BindColumns, which attaches the members by position and not by name.
  // The base class supplies the key column at position 0, which is renamed so that it agrees with
  // ColumnIDNameSQL.
  void DeclareColumns(CDBColumnArray& columns) override {
    CDBObject::AppendColumns(columns);
    columns.GetAt(0).SetName("RowID");
    columns.Append(std::make_unique<CDBColumn>("Name", 8));
    columns.Append(std::make_unique<CDBColumnRef>("TaskID", m_tasks));
    columns.Append(std::make_unique<CDBColumn>("Flag", 1));
    columns.Append(std::make_unique<CDBColumn>("Stamp", 998));
    columns.Append(std::make_unique<CDBColumn>("Amount", 6));
    columns.SetTableName("tmRow");
  }
  // The base call has to leave index at the first column after its own, because each line below
  // binds the column at index and moves on by one. A column added in the middle of one method
  // needs the same place in the other.
  void BindColumns(CDBColumnArray& columns, size_t& index) override {
    CDBObject::BindColumns(columns, index);
    columns.GetAt(index++).Bind(&name);
    // The column holds a key but the member is a pointer, so it is bound through BindRowRef; the
    // lookup given to CDBColumnRef connects the two.
    columns.GetAt(index++).Bind(BindRowRef(task));
    columns.GetAt(index++).Bind(&flag);
    columns.GetAt(index++).Bind(&stamp);
    columns.GetAt(index++).Bind(&amount);
  }

  // Notes the call before it returns the preset outcome, so a statement that fails still shows up
  // in the trace.
  bool Record(const char* what, bool ok) {
    calls += what;
    calls += ' ';
    return ok;
  }

  std::string calls;
  bool insertOk = true;
  bool updateOk = true;
  bool deleteOk = true;
  bool deletedByGroup = false;
  std::string name = "Row";
  TestTask* task = nullptr;
  bool flag = true;
  // Read back as text this gives 5.3.2024 14:02:03: day before month without leading zeros,
  // minutes and seconds with them.
  SDateTime stamp{2024, 3, 5, 14, 2, 3};
  double amount = 2.5;

private:
  CDBObjectDatabase* m_database;
  const TestTasks* m_tasks;
};

// The traces show where a chain stops. A failed insert comes after the link, a failed update
// suppresses the change notice, and a failed delete leaves the row linked. While group operations
// are open, Add links and Remove unlinks without a statement, so both succeed even though the
// row's statements are set to fail.
TEST(CDBObject, AddSaveRemoveChains) {
  CDBObjectDatabase db;
  TestTasks tasks;
  const struct {
    const char* name;
    bool statementOk;
    bool deletedByGroup;
    bool pendingGroups;
    const char* addCalls;
    const char* saveCalls;
    const char* removeCalls;
    // Expected from Add and Remove. Save is compared with statementOk instead, because it runs its
    // update even while groups are open.
    bool result;
  } cases[] = {
      {"plain", true, false, false, "link insert ", "update changed ", "delete unlink ", true},
      {"failing", false, false, false, "link insert ", "update ", "delete ", false},
      {"deleted by group", true, true, false, "link insert ", "update changed ", "unlink ", true},
      {"pending groups", false, false, true, "link ", "update ", "unlink ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRow row(&db, &tasks);
    row.insertOk = row.updateOk = row.deleteOk = c.statementOk;
    row.deletedByGroup = c.deletedByGroup;
    if (c.pendingGroups) {
      db.BeginGroupInsert();
      db.BeginGroupDelete();
    }
    EXPECT_EQ(row.Add(), c.result);
    EXPECT_EQ(row.calls, c.addCalls);
    // Emptied between the operations so that each expected string covers a single call.
    row.calls.clear();
    EXPECT_EQ(row.Save(), c.statementOk);
    EXPECT_EQ(row.calls, c.saveCalls);
    row.calls.clear();
    EXPECT_EQ(row.Remove(), c.result);
    EXPECT_EQ(row.calls, c.removeCalls);
    // The database object is shared by the cases, so a group left open here would change the
    // result of a case added after this one.
    if (c.pendingGroups) {
      db.EndGroupInsert();
      db.EndGroupDelete();
    }
  }
}

// An empty name and "id" both mean the key, case is ignored, and "Task" finds the column TaskID. A
// path gives false and hands back the referenced row with the remaining path: "TaskID.Owner.Name"
// yields the task and "Owner.Name", and the caller has to go on from there.
TEST(CDBObject, ColumnValueSQLResolvesNamesAndPaths) {
  CDBObjectDatabase db;
  TestTasks tasks;
  TestRow row(&db, &tasks);
  row.task = &tasks.task;
  const struct {
    const char* name;
    bool ok;
    const char* result;
    const char* rest; // non-empty: continue on the referenced row
  } cases[] = {
      {"", true, "3", ""},
      {"id", true, "3", ""},
      {"NAME", true, "Row", ""},
      {"Flag", true, "Yes", ""},
      {"Stamp", true, "5.3.2024 14:02:03", ""},
      {"Amount", true, "2.5", ""},
      {"TaskID", true, "Task 7", ""},
      {"Task", true, "Task 7", ""},
      {"Task.Name", false, "", "Name"},
      {"TaskID.Owner.Name", false, "", "Owner.Name"},
      {"Nothing", false, "Unknown column name - Nothing", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string result;
    CDBObject* next = nullptr;
    std::string rest;
    EXPECT_EQ(row.ColumnValueSQL(c.name, result, next, rest), c.ok);
    EXPECT_EQ(rest, c.rest);
    // For a path the row to continue on matters, and the result text is not compared; for the
    // other names the text is the answer, or the error message.
    if (*c.rest != '\0') {
      EXPECT_EQ(next, &tasks.task);
    } else {
      EXPECT_EQ(result, c.result);
    }
  }
  // With no referenced row there is nothing to continue on, so the path ends here with true and
  // the text NULL.
  row.task = nullptr;
  std::string result;
  CDBObject* next = nullptr;
  std::string rest;
  EXPECT_TRUE(row.ColumnValueSQL("Task.Name", result, next, rest));
  EXPECT_EQ(result, "NULL");
}

TEST(CDBObject, UseCountersChangeInOneStatementAndReadBack) {
  test::FreshSQLiteDatabase fresh;
  ZELKOR_REQUIRE_DATABASE(fresh);
  CDBObjectDatabase db;
  db.SetConnectString(fresh.ConnectString());
  ASSERT_TRUE(db.DBInit());
  ASSERT_TRUE(db.ExecuteWithRetries("CREATE TABLE tmRow (RowID INTEGER, wSavedCountUsed INTEGER)"));
  // The key 3 is the one TestRow passes to its base class. The count is left out, so it starts as
  // NULL.
  ASSERT_TRUE(db.ExecuteWithRetries("INSERT INTO tmRow (RowID) VALUES (3)"));
  TestTasks tasks;
  TestRow row(&db, &tasks);
  int32_t counter = 0;
  row.IncrementUseCount(counter); // a NULL count counts as 0
  EXPECT_EQ(counter, 1);
  // Another process counted meanwhile: its count is not lost.
  ASSERT_TRUE(db.ExecuteWithRetries("UPDATE tmRow SET wSavedCountUsed = wSavedCountUsed + 5 WHERE RowID = 3"));
  // The database holds 1 + 5 = 6 by now, so the increment gives 7. The caller's counter takes over
  // that value; adding 1 in memory would have given 2.
  row.IncrementUseCount(counter);
  EXPECT_EQ(counter, 7);
  row.DecrementUseCount(counter);
  EXPECT_EQ(counter, 6);
  int32_t stored = 0;
  ASSERT_TRUE(db.SelectValue(&stored, 4, "wSavedCountUsed", "tmRow", "RowID = 3", ""));
  EXPECT_EQ(stored, 6);

  // A count whose UPDATE fails stays as stored: memory never counts what
  // the database does not.
  LoadOptions::Current().Quiet = true;
  // Replaces the pause between attempts with nothing, so the repeated failing UPDATE does not hold
  // up the test.
  db.SetSleeper([](std::chrono::milliseconds) {});
  ASSERT_TRUE(db.ExecuteWithRetries("DROP TABLE tmRow"));
  row.IncrementUseCount(counter);
  EXPECT_EQ(counter, 6);
}

// TestTask overrides the three statements and the display name, so these are the base class's own
// answers. The names for SQL come back as the name of the method, which makes a missing override
// visible in a statement.
TEST(CDBObject, BaseAnswers) {
  TestTask task(12);
  EXPECT_EQ(task.TableNameSQL(), "CDBObject::TableNameSQL");
  EXPECT_EQ(task.ColumnIDNameSQL(), "CDBObject::ColumnIDNameSQL");
  EXPECT_EQ(task.GetObjectType(), 0);
  EXPECT_EQ(task.GetDataGroup(), -1);
  EXPECT_TRUE(task.CanDelete());
  EXPECT_TRUE(task.IsAttached());
  EXPECT_TRUE(task.BelongsTo(nullptr, false));
  EXPECT_FALSE(task.BelongsTo(&task, false));
  CDBMetabase metabase;
  // A row without its own database falls back to the global metabase. The pointer is reset below
  // because the metabase is a local object that ends with the test.
  SetGlobalMetabase(&metabase);
  EXPECT_EQ(task.GetDatabase(), &metabase);
  SetGlobalMetabase(nullptr);
}

} // namespace
} // namespace zelkor
