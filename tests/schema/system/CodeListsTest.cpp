// The code lists of tasks, cedents and literals over a real metabase.
#include "schema/system/CodeLists.h"

#include <gtest/gtest.h>

#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBKnowledgebase.h"
#include "db/CDBMetabase.h"
#include "db/DatabaseSwitches.h"
#include "db/TableSchema.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

// The seven tables of one database, attached to it.
struct TaskCodeLists {
  // Attaches all seven tables at once. Since the newest table of a type code answers lookups, the
  // FindDB functions read from the object constructed last, which the tests use to look at a fresh
  // load.
  explicit TaskCodeLists(CDBObjectDatabase& db)
      : taskSubTypes(&db), cedentTypes(&db), boolOpTypes(&db), boolTypes(&db), literalTypes(&db), gaceTypes(&db),
        coefficientTypes(&db) {}

  // The pointers refer to members of this object and are valid only while it lives. The common
  // base type lets one loop load and check all seven lists.
  std::vector<CSortDBObjectListArray*> All() {
    return {&taskSubTypes, &cedentTypes, &boolOpTypes, &boolTypes, &literalTypes, &gaceTypes, &coefficientTypes};
  }

  CSortDBTaskSubTypeArray taskSubTypes;
  CSortDBCedentTypeArray cedentTypes;
  CSortDBBoolOpTypeArray boolOpTypes;
  CSortDBBoolTypeArray boolTypes;
  CSortDBFTLiteralTypeArray literalTypes;
  CSortDBFTGaceTypeArray gaceTypes;
  CSortDBFTCoefficientTypeArray coefficientTypes;
};

class CodeLists : public test::MetabaseFixture {
protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    if (!Ready())
      return;
    // Creates only the seven tables under test. A failed assertion in SetUp() keeps the test body
    // from running on a partial schema.
    ASSERT_TRUE(CreateTable<CDBTaskSubType>(*m_db));
    ASSERT_TRUE(CreateTable<CDBCedentType>(*m_db));
    ASSERT_TRUE(CreateTable<CDBBoolOpType>(*m_db));
    ASSERT_TRUE(CreateTable<CDBBoolType>(*m_db));
    ASSERT_TRUE(CreateTable<CDBFTLiteralType>(*m_db));
    ASSERT_TRUE(CreateTable<CDBFTGaceType>(*m_db));
    ASSERT_TRUE(CreateTable<CDBFTCoefficientType>(*m_db));
    // Every write to tsBoolType leaves a line in tmWrites.
    Execute("CREATE TABLE tmWrites (Kind TEXT)");
    // A SQLite trigger reacts to one event only, hence three of them. This suite runs on SQLite
    // alone and needs no PostgreSQL form.
    for (const char* kind : {"INSERT", "UPDATE", "DELETE"})
      Execute(std::string("CREATE TRIGGER tsBoolType_") + kind + " AFTER " + kind +
              " ON tsBoolType BEGIN INSERT INTO tmWrites (Kind) VALUES ('" + kind + "'); END");
  }
  // Covers tsBoolType alone, as no other table has triggers here.
  int32_t Writes(const std::string& kind) { return Count("tmWrites", "Kind = '" + kind + "'"); }
};

TEST_P(CodeLists, AnEmptyMetabaseReceivesEveryBuiltInRowAsListed) {
  TaskCodeLists lists(*m_db);
  for (CSortDBObjectListArray* list : lists.All()) {
    SCOPED_TRACE(list->GetTableName());
    ASSERT_TRUE(list->Load());
    const std::span<const BuiltInListRow> builtIn = FindBuiltInRows(list->GetTableName());
    // The first count is of rows in memory, the second of rows in the database; a load has to
    // bring both to the built-in number.
    EXPECT_EQ(list->GetSize(), static_cast<int32_t>(builtIn.size()));
    EXPECT_EQ(Count(list->GetTableName()), static_cast<int32_t>(builtIn.size()));
    EXPECT_TRUE(list->IsCodeTable());
    EXPECT_FALSE(list->IsSystemTable());
    EXPECT_FALSE(list->IsUserDataTable());
    EXPECT_EQ(list->GetDataGroup(), -1);
  }
  // Only tsBoolType is watched, and it has three rows. No updates may follow, so each row must be
  // inserted complete.
  EXPECT_EQ(Writes("INSERT"), 3);
  EXPECT_EQ(Writes("UPDATE"), 0);

  // Read back from the database, not from memory.
  TaskCodeLists reloaded(*m_db);
  EXPECT_EQ(m_db->FindTable(113), &reloaded.taskSubTypes) << "the newest table of a type code serves lookups";
  ASSERT_TRUE(reloaded.taskSubTypes.Load());
  // Finds the row through reloaded and not through lists, although both are still attached to the
  // metabase.
  const CDBTaskSubType* second = FindDBTaskSubType(2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetName(), "CD-Assoc task for family of quantities by task");
  EXPECT_EQ(second->GetNotice(), "Task for one family of quantities defined by task");
  EXPECT_EQ(second->GetOrd(), 9999);
  EXPECT_EQ(second->GetObjectType(), 113);
  EXPECT_EQ(FindDBTaskSubType(9)->GetShortName(), "DF");
  EXPECT_EQ(FindDBTaskSubType(14), nullptr);
  ASSERT_TRUE(reloaded.cedentTypes.Load());
  EXPECT_EQ(FindDBCedentType(15)->GetNotice(), "Condition for a mutual influence truthfullness scope");
  ASSERT_TRUE(reloaded.coefficientTypes.Load());
  // GetRow() takes a position counted from 0, unlike FindRow(), which takes an ID. Position 9 is
  // the tenth row, coefficient type 10, whose ord is 31.
  EXPECT_EQ(reloaded.coefficientTypes.GetRow(9)->GetKeyName(), "CyclicalSequence");
  EXPECT_EQ(reloaded.coefficientTypes.GetRow(9)->GetOrd(), 31);
}

TEST_P(CodeLists, EditedBuiltInRowsAreCorrectedByOneUpdateEachAndASecondLoadWritesNothing) {
  {
    // The inner scope ends this set of lists before the edits, so the later load cannot draw on
    // its rows in memory.
    TaskCodeLists first(*m_db);
    ASSERT_TRUE(first.boolTypes.Load());
  }
  // Changes two columns of one row. Three edited rows must still give three updates, so the load
  // corrects a row in one statement and not column by column.
  Execute("UPDATE tsBoolType SET Name = 'Yes', ShortName = 'Y' WHERE BoolTypeID = 2");
  Execute("UPDATE tsBoolType SET Notice = 'changed' WHERE BoolTypeID = 3");
  // Differs from 'NotSet' only in case and is corrected all the same, so key names are compared
  // with regard to case.
  Execute("UPDATE tsBoolType SET KeyName = 'notset' WHERE BoolTypeID = 1");
  Execute("DELETE FROM tmWrites");

  TaskCodeLists second(*m_db);
  ASSERT_TRUE(second.boolTypes.Load());
  EXPECT_EQ(Writes("UPDATE"), 3);
  EXPECT_EQ(Writes("INSERT"), 0);
  EXPECT_EQ(Count("tsBoolType", "Name = 'True' AND ShortName = 'T' AND BoolTypeID = 2"), 1);
  // Doubled quotes are SQL's way to write one quote inside a text; the stored notice has 'FALSE'
  // in single quotes.
  EXPECT_EQ(Count("tsBoolType", "Notice = 'Category representing ''FALSE'' values'"), 1);
  EXPECT_EQ(Count("tsBoolType", "KeyName = 'NotSet'"), 1);

  Execute("DELETE FROM tmWrites");
  TaskCodeLists third(*m_db);
  ASSERT_TRUE(third.boolTypes.Load());
  EXPECT_EQ(Count("tmWrites"), 0);
}

TEST_P(CodeLists, AMissingRowIsInsertedAndAnExtraRowFailsTheLoad) {
  {
    TaskCodeLists first(*m_db);
    ASSERT_TRUE(first.boolTypes.Load());
  }
  Execute("DELETE FROM tsBoolType WHERE BoolTypeID = 2");
  Execute("DELETE FROM tmWrites");
  {
    TaskCodeLists second(*m_db);
    ASSERT_TRUE(second.boolTypes.Load());
    // The two rows still present are not written again.
    EXPECT_EQ(Writes("INSERT"), 1);
    EXPECT_NE(second.boolTypes.FindRow(2), nullptr);
  }
  // The built-in IDs end at 3, so this row matches none of them and brings the table to four rows.
  Execute("INSERT INTO tsBoolType (BoolTypeID, Name, KeyName, Ord) VALUES (4, 'Maybe', 'Maybe', 40)");
  Execute("UPDATE tsBoolType SET Name = 'Yes' WHERE BoolTypeID = 2");
  TaskCodeLists third(*m_db);
  test::ErrorLogWatch log;
  EXPECT_FALSE(third.boolTypes.Load());
  // A failed load does not empty the list: all four rows stay readable in memory, which the lines
  // below depend on.
  EXPECT_EQ(third.boolTypes.GetSize(), 4);
  EXPECT_EQ(third.boolTypes.FindRow(2)->GetName(), "True") << "built-in rows are corrected first";
  EXPECT_EQ(third.boolTypes.FindRow(4)->GetName(), "Maybe") << "other rows are never touched";
  EXPECT_NE(log.NewText().find("Wrong number of rows in the table 'tsBoolType'!"), std::string::npos);
}

TEST_P(CodeLists, AFailedInsertOfABuiltInRowDropsThatRowAndFailsTheLoad) {
  // The first, a middle and the last row written: each refused insert is
  // tried a hundred times, so the loop keeps to these positions.
  const std::span<const BuiltInListRow> builtIn = FindBuiltInRows("tsCedentType");
  for (const BuiltInListRow& refused : {builtIn.front(), builtIn[builtIn.size() / 2], builtIn.back()}) {
    SCOPED_TRACE(refused.id);
    // Starts each pass with an empty table, so that the load attempts every insert again,
    // including the refused one.
    Execute("DELETE FROM tsCedentType");
    // RAISE(ABORT) in a BEFORE INSERT trigger makes the insert of this one ID fail while the other
    // rows go through.
    Execute("CREATE TRIGGER tsCedentType_refuse BEFORE INSERT ON tsCedentType WHEN NEW.CedentTypeID = " +
            std::to_string(refused.id) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    {
      TaskCodeLists lists(*m_db);
      EXPECT_FALSE(lists.cedentTypes.Load());
      // The refused row is missing from memory as well as from the database, so the two still
      // agree at one row fewer.
      EXPECT_EQ(lists.cedentTypes.GetSize(), static_cast<int32_t>(builtIn.size()) - 1);
      EXPECT_EQ(FindDBCedentType(refused.id), nullptr);
      EXPECT_EQ(Count("tsCedentType"), static_cast<int32_t>(builtIn.size()) - 1);
    }
    // With the trigger gone, a new load inserts the one missing row and succeeds, so an earlier
    // failure does no lasting harm.
    Execute("DROP TRIGGER tsCedentType_refuse");
    TaskCodeLists lists(*m_db);
    EXPECT_TRUE(lists.cedentTypes.Load());
    EXPECT_EQ(Count("tsCedentType"), static_cast<int32_t>(builtIn.size()));
  }
}

TEST_P(CodeLists, WithDatabaseAccessOffTheRowsLiveInMemoryOnly) {
  // Must be off before the loads, which then still succeed with the full number of rows.
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  TaskCodeLists lists(*m_db);
  for (CSortDBObjectListArray* list : lists.All()) {
    SCOPED_TRACE(list->GetTableName());
    ASSERT_TRUE(list->Load());
    EXPECT_EQ(list->GetSize(), static_cast<int32_t>(FindBuiltInRows(list->GetTableName()).size()));
  }
  EXPECT_EQ(FindDBFTGaceType(3)->GetShortName(), "both");
  // Switched on again before counting, so that the zeros below come from the real tables.
  ModuleEnvironment::Current().DatabaseAccessEnabled = true;
  for (CSortDBObjectListArray* list : lists.All())
    EXPECT_EQ(Count(list->GetTableName()), 0) << list->GetTableName();
  // An insert followed by a delete would leave tsBoolType empty too; the missing notes rule that
  // out.
  EXPECT_EQ(Count("tmWrites"), 0);
}

TEST_P(CodeLists, ARowLeavesItsTableOnlyAfterItsDeleteSucceeded) {
  TaskCodeLists lists(*m_db);
  ASSERT_TRUE(lists.literalTypes.Load());
  // Makes the DELETE behind Remove() fail, while the rows already loaded stay in memory.
  Execute("DROP TABLE tsLiteralType");
  CDBFTLiteralType* remaining = FindDBFTLiteralType(2);
  ASSERT_NE(remaining, nullptr);
  EXPECT_FALSE(remaining->Remove());
  // After the failure the lookup must return the very same object, not a reloaded one.
  EXPECT_EQ(FindDBFTLiteralType(2), remaining);
  ASSERT_TRUE(lists.boolOpTypes.Load());
  CDBBoolOpType* disjunction = FindDBBoolOpType(2);
  // After a successful removal the test no longer uses the pointer and asks by ID instead. Of the
  // two stored rows one remains.
  ASSERT_TRUE(disjunction->Remove());
  EXPECT_EQ(FindDBBoolOpType(2), nullptr);
  EXPECT_EQ(Count("tsBoolOpType"), 1);
}

TEST_P(CodeLists, CoefficientTypesOfEachDatabaseStayInThatDatabase) {
  // With access off both tables fill from the built-in rows, so the knowledge base needs no
  // connection.
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  CDBKnowledgebase knowledgebase;
  CSortDBFTCoefficientTypeArray metabaseTypes(m_db.get());
  CSortDBFTCoefficientTypeArray knowledgebaseTypes(&knowledgebase);
  ASSERT_TRUE(metabaseTypes.Load());
  ASSERT_TRUE(knowledgebaseTypes.Load());
  CDBFTCoefficientType* ours = knowledgebaseTypes.FindRow(4);
  ASSERT_NE(ours, nullptr);
  EXPECT_EQ(ours->GetDatabase(), &knowledgebase);
  EXPECT_EQ(metabaseTypes.FindRow(4)->GetDatabase(), m_db.get());
  // Both databases now hold a row 4; naming the knowledge base must return its own object.
  EXPECT_EQ(FindDBRow<CDBFTCoefficientType>(4, &knowledgebase), ours);
  // The switch belongs to the current environment and not to the fixture's members, so the test
  // sets it back itself.
  ModuleEnvironment::Current().DatabaseAccessEnabled = true;
}

ZELKOR_ON_SQLITE(CodeLists);

} // namespace
} // namespace zelkor
