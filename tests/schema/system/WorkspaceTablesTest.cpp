// The workspace tables of the metabase: tabs, geodata layers and
// backgrounds with their predefined rows, and the activity log.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/process/LoadOptions.h"
#include "db/CDBMetabase.h"
#include "db/TableSchema.h"
#include "schema/system/CDBActivityLog.h"
#include "schema/system/CDBGeodataBackground.h"
#include "schema/system/CDBGeodataVector.h"
#include "schema/system/CDBWintab.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

// The columns come from the row class's own DeclareColumns, so the test table follows the class
// when a column is added there.
template <class Array>
bool CreateArrayTable(CDBObjectDatabase& database) {
  Array table(&database);
  CDBColumnArray columns(&database);
  table.NewObject()->DeclareColumns(columns);
  return CreateTableFromColumns(database, columns);
}

// Stands for the window a deletion is asked from.
const WindowContext* SomeWindow() {
  // Only the address matters. It is not null, which is what makes a deletion count as asked from a
  // window, but there is no WindowContext behind it, so it must not be dereferenced.
  static int window = 0;
  return reinterpret_cast<const WindowContext*>(&window);
}

// Adds the four workspace tables to the metabase of the base fixture. They start without rows, so
// any predefined row a test finds was created by a Load.
class WorkspaceTables : public test::MetabaseFixture {
protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    // Without a ready database the tables cannot be created, so this check has to come before the
    // first use of m_db.
    if (!Ready())
      return;
    ASSERT_TRUE(CreateArrayTable<CSortDBWintabArray>(*m_db));
    ASSERT_TRUE(CreateArrayTable<CSortDBGeodataVectorArray>(*m_db));
    ASSERT_TRUE(CreateArrayTable<CSortDBGeodataBackgroundArray>(*m_db));
    ASSERT_TRUE(CreateArrayTable<CSortDBActivityLogArray>(*m_db));
  }
  std::string Text(const std::string& column, const std::string& table, const std::string& condition) {
    std::string text;
    // A failed read marks the test as failed but does not stop it; the comparison in the caller
    // still runs on the returned text.
    EXPECT_TRUE(m_db->SelectValue(&text, 8, column, table, condition, ""));
    return text;
  }
};

// Needs no database. A type without a name of its own is shown with its number, 0 included, while
// -1 gives an empty name. Two different types may share a name, as 10102 and 10201 do.
TEST(WinTypeName, NamesTheKnownKindsAndNumbersTheOthers) {
  const std::pair<int32_t, const char*> cases[] = {
      {1, "Activity log"},
      {10102, "Table Column"},
      {10201, "Table Column"},
      {30100, "Task Settings"},
      {81001, "Stored Patterns Gallery"},
      {-1, ""},
      {12345, "Wintab:12345"},
      {0, "Wintab:0"},
  };
  for (const auto& [winType, name] : cases)
    EXPECT_EQ(WinTypeName(winType), name) << winType;
  // The caption adds the object ID in brackets, and an ID of -1 stands for no object and adds
  // nothing.
  CDBWintab tab;
  tab.winType = 30100;
  tab.dbObjectID = 12;
  EXPECT_EQ(tab.GetCaption(), "Task Settings (12)");
  tab.winType = 12345;
  tab.dbObjectID = -1;
  EXPECT_EQ(tab.GetCaption(), "Wintab:12345");
}

// Load makes sure that the row with ID 2 exists and has its fixed values. The three parts start
// from an empty table, a changed row, and a table that has other tabs but not this one.
TEST_P(WorkspaceTables, TheAttributesTabIsAddedAtTheEndOrSetBack) {
  {
    CSortDBWintabArray tabs(m_db.get());
    ASSERT_TRUE(tabs.Load());
    const CDBWintab* attributes = tabs.FindRow(2);
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(attributes->GetName(), "Attributes");
    EXPECT_EQ(attributes->tabOrder, 1);
    EXPECT_EQ(attributes->tabIndex, 1);
    EXPECT_EQ(attributes->listBoxDBObjectID, -1);
    EXPECT_EQ(attributes->GetNotice(), "-");
  }
  // Changes the stored row behind the arrays' back. The next Load has to repair it, and the Count
  // below reads the table itself, so a repair made only in memory would fail.
  Execute("UPDATE tpWintab SET DBObjectID = 7, Name = 'Mine' WHERE WintabID = 2");
  {
    CSortDBWintabArray tabs(m_db.get());
    ASSERT_TRUE(tabs.Load());
  }
  EXPECT_EQ(Count("tpWintab", "WintabID = 2 AND DBObjectID = -1 AND Name = 'Attributes'"), 1);

  // Three tabs remain and none of them is the Attributes tab. Load adds it behind them, so both
  // its order and its index are 3 + 1 = 4, not the 1 of an empty table.
  Execute("DELETE FROM tpWintab");
  for (int id : {5, 6, 7})
    Execute("INSERT INTO tpWintab (WintabID, Name, WinType, DBObjectID) VALUES (" + std::to_string(id) +
            ", 'Tab', 101, -1)");
  CSortDBWintabArray tabs(m_db.get());
  ASSERT_TRUE(tabs.Load());
  EXPECT_EQ(tabs.FindRow(2)->tabOrder, 4);
  EXPECT_EQ(tabs.FindRow(2)->tabIndex, 4);
}

// Two rules refuse a close: the Attributes tab can never be closed, and neither can the last tab
// left. The message is logged only when a window asks; the refusal itself is the same without one.
TEST_P(WorkspaceTables, TheAttributesTabAndTheLastTabCannotBeClosed) {
  CSortDBWintabArray tabs(m_db.get());
  ASSERT_TRUE(tabs.Load());
  CDBWintab* attributes = tabs.FindRow(2);
  {
    test::ErrorLogWatch log;
    EXPECT_FALSE(attributes->CanDelete());
    EXPECT_EQ(log.NewText(), "") << "without a window nothing is told";
    EXPECT_FALSE(attributes->CanDelete(SomeWindow()));
    EXPECT_EQ(log.NewText(), "Workspace tab 'Attributes' cannot be closed!\n");
  }
  auto users = std::make_unique<CDBWintab>();
  users->SetID(3);
  users->winType = 101;
  users->SetName("Users");
  CDBWintab* added = AddNewRow(std::move(users));
  ASSERT_NE(added, nullptr);
  // Two tabs are open at this point, so an ordinary tab may go.
  EXPECT_TRUE(added->CanDelete(SomeWindow()));
  // Removing the row directly is the way to get down to a single ordinary tab, since CanDelete
  // refuses this one. Only then does the rule for the last tab apply to 'Users'.
  ASSERT_TRUE(attributes->Remove()) << "the row layer does not ask the guard";
  test::ErrorLogWatch log;
  EXPECT_FALSE(added->CanDelete(SomeWindow()));
  EXPECT_EQ(log.NewText(), "At least one tab has to stay open. Workspace tab 'Users' cannot be closed!\n");
}

TEST_P(WorkspaceTables, PredefinedGeodataRowsAreCreatedWithTheirPathsAsStored) {
  {
    // The inner block ends the life of these arrays before the rows are changed by SQL. The arrays
    // below then read the changed rows from the database.
    CSortDBGeodataVectorArray layers(m_db.get());
    CSortDBGeodataBackgroundArray backgrounds(m_db.get());
    ASSERT_TRUE(layers.Load());
    ASSERT_TRUE(backgrounds.Load());
  }
  EXPECT_EQ(Count("tpGeodataLayer"), 7);
  EXPECT_EQ(Count("tpGeodataBackground"), 8);
  // The backslash is part of the stored path and must stay as it is on every platform.
  EXPECT_EQ(Text("PathName", "tpGeodataLayer", "GeodataLayerID = 1002"), "Vector\\Europe.Central Europe.States.kml");
  EXPECT_EQ(Text("LineColorStr", "tpGeodataLayer", "GeodataLayerID = 2000"), "#800080");
  EXPECT_EQ(Text("FillColorStr", "tpGeodataLayer", "GeodataLayerID = 2000"), "#FF0000");
  EXPECT_EQ(Count("tpGeodataLayer", "GeodataLayerID = 2001 AND LineWidth = 2 AND Notice = 'Predefined layer.'"), 1);
  EXPECT_EQ(Count("tpGeodataBackground", "GeodataBackgroundID = 8 AND BackgroundType = 2040"), 1);

  // A renamed layer keeps its name, a renamed background gets its own back.
  Execute("UPDATE tpGeodataLayer SET Name = 'Earth' WHERE GeodataLayerID = 1");
  // The corner is changed together with the name to show how far the reset goes: Load puts the
  // name back to "OpenStreetMap" but keeps the 2.5.
  Execute("UPDATE tpGeodataBackground SET Name = 'Streets', ptCornerTLx = 2.5 WHERE GeodataBackgroundID = 1");
  CSortDBGeodataVectorArray layers(m_db.get());
  CSortDBGeodataBackgroundArray backgrounds(m_db.get());
  ASSERT_TRUE(layers.Load());
  ASSERT_TRUE(backgrounds.Load());
  EXPECT_EQ(layers.FindRow(1)->GetName(), "Earth");
  EXPECT_EQ(layers.FindRow(1)->pathName, "Vector\\World.kml");
  EXPECT_EQ(backgrounds.FindRow(1)->GetName(), "OpenStreetMap");
  EXPECT_EQ(backgrounds.FindRow(1)->cornerTL.x, 2.5);
  // The restored name must also be in the table, not only in the loaded row.
  EXPECT_EQ(Text("Name", "tpGeodataBackground", "GeodataBackgroundID = 1"), "OpenStreetMap");
  EXPECT_TRUE(backgrounds.FindRow(2)->IsHiddenBackground());
  EXPECT_FALSE(backgrounds.FindRow(3)->IsHiddenBackground());

  // Only rows from 100000 on may be deleted.
  EXPECT_FALSE(layers.FindRow(2002)->CanDelete(SomeWindow()));
  EXPECT_FALSE(backgrounds.FindRow(8)->CanDelete());
  EXPECT_TRUE(layers.FindRow(2002)->IsAttached());
  CDBGeodataVector mine;
  // 100000 is the first ID that may be deleted, so this checks the lower end of the range. Such a
  // row is not attached either, unlike the predefined layer 2002.
  mine.SetID(100000);
  EXPECT_TRUE(mine.CanDelete(SomeWindow()));
  EXPECT_FALSE(mine.IsAttached());
}

TEST_P(WorkspaceTables, AGeodataTableShortOfItsPredefinedRowsFailsTheLoad) {
  // The trigger refuses one of the eight predefined rows, so the table ends up one short. Load
  // must then report failure and not go on with an incomplete set.
  Execute("CREATE TRIGGER refuse BEFORE INSERT ON tpGeodataBackground WHEN NEW.GeodataBackgroundID = 5 "
          "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  CSortDBGeodataBackgroundArray backgrounds(m_db.get());
  test::ErrorLogWatch log;
  EXPECT_FALSE(backgrounds.Load());
  // Searches for the message instead of comparing the whole log, because the refused INSERT may
  // leave text of its own there.
  EXPECT_NE(log.NewText().find("Wrong number of rows in the table 'tpGeodataBackground'!"), std::string::npos);
}

// Follows an entry from its constructor to the table. The password must be gone both from the
// name, which here is a connection string, and from a parameter value.
TEST_P(WorkspaceTables, ActivityEntriesAreOnlyInsertedAndNeverCarryAPassword) {
  CSortDBActivityLogArray entries(m_db.get());
  ASSERT_TRUE(entries.Load());
  EXPECT_TRUE(entries.IsSystemTable());
  auto first = std::make_unique<CDBActivityLog>(15, 999, "DSN=meta;UID=ann;PWD=secret;", 2);
  EXPECT_EQ(first->GetID(), 1);
  EXPECT_EQ(first->GetNotice(), "-");
  EXPECT_EQ(first->dbObjectID, -1);
  EXPECT_EQ(first->activityCode, 0);
  first->activityCode = 90001;
  // Parameters are appended as name=value with a semicolon between them, and a double gets three
  // decimals, so 0.5 becomes 0.500.
  first->AddParamInt("HypoCount", 12);
  first->AddParamInt("IterationIndex", 3);
  first->AddParamDouble("Confidence", 0.5);
  // The value itself holds a semicolon and a password key. Only the password's value is masked;
  // the driver part stays readable.
  first->AddParam("Source", "Driver=x;Pwd=hidden");
  EXPECT_EQ(first->paramText, "HypoCount=12;IterationIndex=3;Confidence=0.500;Source=Driver=x;Pwd=*****");
  CDBActivityLog* added = AddNewRow(std::move(first));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Count("tpActivityLog", "Name LIKE '%secret%' OR ParamText LIKE '%hidden%'"), 0);
  // Proves that the entry was stored, since the zero counted above would also come from an empty
  // table.
  EXPECT_EQ(Count("tpActivityLog", "ActivityLogID = 1 AND ActivityCode = 90001 AND Modul = 15"), 1);

  // A run that did not load the table starts at 1 again; the INSERT moves
  // the entry past the stored ones where the key is unique in the database.
  Execute("CREATE UNIQUE INDEX tpActivityLog_pk_idx ON tpActivityLog (ActivityLogID)");
  Execute("CREATE TABLE tpParamsDB (ParamsDBID INTEGER)"); // the key test reads through it
  Execute("INSERT INTO tpParamsDB (ParamsDBID) VALUES (1)");
  CSortDBActivityLogArray unloaded(m_db.get());
  auto second = std::make_unique<CDBActivityLog>(14, 400, "task", 2);
  // The new array was not loaded, so the constructor knows nothing of the stored entry 1 and gives
  // out the same ID. AddNewRow then changes it to 2, which is why the ID has to be read again
  // after adding.
  EXPECT_EQ(second->GetID(), 1);
  CDBActivityLog* moved = AddNewRow(std::move(second));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->GetID(), 2);

  // Entries cannot be changed or deleted.
  moved->SetName("changed");
  // The new name exists only in memory. Both calls must report failure, and the stored row must
  // still be there under its old name.
  EXPECT_FALSE(moved->Save());
  EXPECT_FALSE(moved->Remove());
  EXPECT_EQ(Count("tpActivityLog", "Name = 'task'"), 1);
}

TEST_P(WorkspaceTables, TheActivityLogLoadsInDateOrder) {
  // The IDs run against the dates, so a load sorted by ID would return the rows the wrong way
  // round.
  Execute("INSERT INTO tpActivityLog (ActivityLogID, Name, LogDate) VALUES (1, 'late', '2024-05-02 10:00:00')");
  Execute("INSERT INTO tpActivityLog (ActivityLogID, Name, LogDate) VALUES (2, 'early', '2024-05-01 10:00:00')");
  CSortDBActivityLogArray entries(m_db.get());
  ASSERT_TRUE(entries.Load());
  ASSERT_EQ(entries.GetSize(), 2);
  EXPECT_EQ(entries.GetRow(0)->GetName(), "early");
  EXPECT_EQ(entries.GetRow(1)->GetName(), "late");
  // The latest entry by date is 'late' with ID 1, so the next ID is 1 + 1 = 2. The highest stored
  // ID, which is 2, would have given 3.
  CDBActivityLog next(14, 999, "next", 2);
  EXPECT_EQ(next.GetID(), 2) << "the latest entry's ID plus 1";
}

// The TEST_P bodies above run only through an instantiation. The trigger in this suite is written
// in SQLite's own syntax, so another database would need a different statement.
ZELKOR_ON_SQLITE(WorkspaceTables);

} // namespace
} // namespace zelkor
