// Every code list of a fresh metabase on each driver: the built-in rows
// arrive exactly, a second load writes nothing, and the lists with columns
// of their own correct them.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBKnowledgebase.h"
#include "db/CDBMetabase.h"
#include "schema/MetabaseSchema.h"
#include "schema/system/CDBBracketType.h"
#include "schema/system/CDBFTQuantifierType.h"
#include "schema/system/CDBUser.h"
#include "schema/system/CDBValue.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::TestDriver;

// The prefix alone decides, and case matters: tsMelevType counts as a knowledge base table, while
// tsMCDistanceType does not.
bool IsKnowledgebaseOnly(std::string_view table) { return table.starts_with("tsMe"); }

// A fresh metabase on the driver whose every table notes each row written
// into it in tmWrites.
class CodeListTables : public test::MetabaseFixture {
protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    // When the database is not ready, nothing below may touch m_db.
    if (!Ready())
      return;
    // Collects the names of the created tables so that each one gets its triggers. tmWrites is
    // made separately and stays out of this list, so writing a note does not cause another note.
    std::vector<std::string> created;
    ASSERT_TRUE(CreateMetabaseSchema(*m_db, &created));
    Execute("CREATE TABLE tmWrites (TableName VARCHAR(64), Kind VARCHAR(16))");
    // A PostgreSQL trigger must call a function, so one is shared by all tables and reads the
    // table and event from TG_TABLE_NAME and TG_OP. Its NULL result does no harm, because the
    // return value of an AFTER row trigger is ignored.
    if (GetParam() == TestDriver::PostgreSQL)
      Execute("CREATE FUNCTION note_write() RETURNS trigger AS $$ BEGIN "
              "INSERT INTO tmWrites VALUES (TG_TABLE_NAME, TG_OP); RETURN NULL; END $$ LANGUAGE plpgsql");
    for (const std::string& table : created)
      WatchWrites(table);
  }
  void TearDown() override {
    // The current user is cleared before the base class tears down, the same order Reload() keeps
    // before it replaces the metabase.
    SetCurrentUser(nullptr);
    DatabaseFixture::TearDown();
  }
  // The load of another run: a new connection, loaded, becomes the metabase.
  [[nodiscard]] bool Reload() {
    // Connects first and swaps afterwards, so m_db in the last line is already the new metabase.
    // Tables and rows fetched before belong to the earlier one, and the tests look them up again
    // after this call.
    auto next = Connect();
    SetCurrentUser(nullptr);
    Replace(std::move(next));
    return m_db->DBLoadData();
  }

  // Every INSERT, UPDATE and DELETE on the table leaves a line in tmWrites.
  void WatchWrites(const std::string& table) {
    // One PostgreSQL trigger can cover all three events. A SQLite trigger takes a single event, so
    // the loop below makes three per table, each with the table name and kind fixed in its text.
    if (GetParam() == TestDriver::PostgreSQL) {
      Execute("CREATE TRIGGER " + table + "_writes AFTER INSERT OR UPDATE OR DELETE ON " + table +
              " FOR EACH ROW EXECUTE FUNCTION note_write()");
      return;
    }
    for (const char* kind : {"INSERT", "UPDATE", "DELETE"})
      Execute("CREATE TRIGGER " + table + "_" + kind + " AFTER " + kind + " ON " + table +
              " BEGIN INSERT INTO tmWrites VALUES ('" + table + "', '" + kind + "'); END");
  }
  // PostgreSQL names the table in lower case.
  int32_t Inserts(const std::string& table) { return Writes(table, "INSERT"); }
  // Lowering both sides lets one query serve both drivers. Kind needs no such step, as TG_OP and
  // the SQLite triggers both supply upper-case words.
  int32_t Writes(const std::string& table, const std::string& kind) {
    return Count("tmWrites", "LOWER(TableName) = LOWER('" + table + "') AND Kind = '" + kind + "'");
  }
};

TEST_P(CodeListTables, EveryListOfTheMetabaseIsOneOfItsTables) {
  for (const BuiltInRowTable& table : BuiltInRowTables()) {
    SCOPED_TRACE(table.table);
    const CSortDBObjectArray* list = m_db->FindTableByName(table.table);
    // Checks both directions: a metabase list must be found, and a knowledge base list must not
    // be.
    EXPECT_EQ(list != nullptr, !IsKnowledgebaseOnly(table.table));
    if (list != nullptr) {
      EXPECT_TRUE(list->IsCodeTable());
      EXPECT_EQ(list->GetDataGroup(), -1);
    }
  }
}

TEST_P(CodeListTables, AFreshMetabaseGetsExactlyTheBuiltInRowsAndASecondLoadWritesNothing) {
  ASSERT_TRUE(m_db->DBLoadData());
  for (const BuiltInRowTable& table : BuiltInRowTables()) {
    if (IsKnowledgebaseOnly(table.table))
      continue;
    const std::string name(table.table);
    SCOPED_TRACE(name);
    // Equal numbers of stored rows and noted inserts show that the rows arrived by one insert
    // each, with none deleted and written again.
    EXPECT_EQ(Count(name), static_cast<int32_t>(table.rows.size()));
    EXPECT_EQ(Inserts(name), static_cast<int32_t>(table.rows.size()));
  }
  // The IDs run from 1 to 42 with 13 left out, which makes 41 rows.
  EXPECT_EQ(Count("tsQuantifierType"), 41);
  EXPECT_EQ(Count("tsQuantifierType", "QuantifierTypeID = 13"), 0);
  // Empties the notes so that the next count covers the second load alone.
  Execute("DELETE FROM tmWrites");

  ASSERT_TRUE(Reload());
  EXPECT_EQ(Count("tmWrites"), 0) << "nothing written into any table";
  for (const BuiltInRowTable& table : BuiltInRowTables()) {
    if (IsKnowledgebaseOnly(table.table))
      continue;
    SCOPED_TRACE(table.table);
    const CSortDBObjectArray* list = m_db->FindTableByName(table.table);
    ASSERT_EQ(list->GetSize(), table.rows.size());
    for (const BuiltInListRow& row : table.rows) {
      // The cast is not checked at run time and relies on the rows of every code list deriving
      // from CDBObjectList.
      const auto* stored = static_cast<const CDBObjectList*>(list->FindByID(row.id));
      ASSERT_NE(stored, nullptr) << row.id;
      EXPECT_EQ(stored->GetKeyName(), row.keyName);
      EXPECT_EQ(stored->GetName(), row.name);
      EXPECT_EQ(stored->GetShortName(), row.shortName);
      EXPECT_EQ(stored->GetOrd(), row.ord);
      EXPECT_EQ(stored->GetNotice(), row.notice);
      EXPECT_EQ(stored->GetObjectType(), list->GetTableType());
    }
  }
  // Value subtypes 1, 2 and 5 are cardinal, 3 and 4 are not.
  for (int32_t id = 1; id <= 5; ++id)
    EXPECT_EQ(FindDBValueSubType(id, m_db.get())->GetCardinal(), id != 3 && id != 4) << id;
  EXPECT_EQ(FindDBFTQuantifierType(36, m_db.get())->GetNotice(),
            "Ratio of relative frequency in histogram to relative frequency of succedent in rows matching "
            "antecedent (i.e. \"inverse Lift\")");
  EXPECT_EQ(FindDBFTQuantifierType(2, m_db.get())->GetUsedParamsText(), "p;;Alpha");
  EXPECT_EQ(FindDBBracketType(2, m_db.get())->GetLeftBracket(), "(");
  // These lookups name no database and must still find the rows of the reloaded metabase.
  EXPECT_EQ(FindDBCompareType(5)->GetShortName(), ">=");
  EXPECT_EQ(FindDBActionStateType(3)->GetKeyName(), "After");
  // An ID without a row gives null.
  EXPECT_EQ(FindDBActionStateType(0), nullptr);
}

// The same fixture on SQLite alone, for the rules that do not depend on the
// driver.
class CodeListCorrections : public CodeListTables {};

// A 4ft quantifier setting as plain fields.
class TestSetting : public FTQuantifierSettingsView {
public:
  // The enum value is the array index, so the seven elements must cover every parameter that the
  // quantifier rules ask for.
  double GetParam(FTQuantifierParam param) const override { return params[static_cast<size_t>(param)]; }
  void SetParam(FTQuantifierParam param, double value) override { params[static_cast<size_t>(param)] = value; }
  bool GetParamRelativ() const override { return relative; }
  void SetParamRelativ(bool value) override { relative = value; }
  bool GetPrimaryIMNormalize() const override { return false; }
  std::optional<int32_t> GetCompareTypeID() const override { return std::nullopt; }
  std::optional<int32_t> GetFTQuantifierValueTypeID() const override { return std::nullopt; }
  std::optional<int32_t> GetTaskMatrixRecordCount() const override { return std::nullopt; }

  std::array<double, 7> params{};
  // Starts as true so that the test can see GetDefaultParams() switch it off.
  bool relative = true;
};

TEST_P(CodeListCorrections, ExtraColumnsAreSetBackOnlyWhereTheyReallyDiffer) {
  ASSERT_TRUE(m_db->DBLoadData());
  // Of the five edits only three count as real differences, one in each table: the caption
  // 'p;;Beta', the cleared Cardinal of kind 2 and the bracket '['. The other two must survive the
  // load.
  Execute("UPDATE tsQuantifierType SET UsedParams = 'P;' WHERE QuantifierTypeID = 1");
  Execute("UPDATE tsQuantifierType SET UsedParams = 'p;;Beta' WHERE QuantifierTypeID = 2");
  Execute("UPDATE tsValueSubType SET Cardinal = 0 WHERE ValueSubTypeID = 2");
  Execute("UPDATE tsValueSubType SET Cardinal = 1 WHERE ValueSubTypeID = 3");
  Execute("UPDATE tsBracketType SET LeftBracket = '[' WHERE BracketTypeID = 1");
  Execute("DELETE FROM tmWrites");

  ASSERT_TRUE(Reload());
  EXPECT_EQ(Writes("tsQuantifierType", "UPDATE"), 1);
  EXPECT_EQ(Writes("tsValueSubType", "UPDATE"), 1);
  EXPECT_EQ(Writes("tsBracketType", "UPDATE"), 1);
  // The total equals the three updates above, which rules out inserts, deletes and writes to any
  // other table.
  EXPECT_EQ(Count("tmWrites"), 3);
  EXPECT_EQ(Count("tsQuantifierType", "QuantifierTypeID = 1 AND UsedParams = 'P;'"), 1) << "case is no difference";
  EXPECT_EQ(Count("tsQuantifierType", "QuantifierTypeID = 2 AND UsedParams = 'p;;Alpha'"), 1);
  EXPECT_TRUE(FindDBValueSubType(2, m_db.get())->GetCardinal());
  EXPECT_TRUE(FindDBValueSubType(3, m_db.get())->GetCardinal()) << "a kind the load does not fix keeps its value";
  EXPECT_EQ(FindDBBracketType(1, m_db.get())->GetLeftBracket(), "<");
  EXPECT_EQ(FindDBBracketType(1, m_db.get())->GetRightBracket(), ">");

  // The rules read the stored captions.
  TestSetting setting;
  const CDBFTQuantifierType* pImplication = FindDBFTQuantifierType(1, m_db.get());
  pImplication->GetDefaultParams(setting);
  EXPECT_FALSE(setting.relative);
  // The capital P comes from the edited caption 'P;' that the load left alone, and 0.900 is the
  // default that GetDefaultParams() put into the zeroed setting.
  EXPECT_EQ(pImplication->FormatQuantifier(setting), "P= 0.900");
  const CDBFTQuantifierType* base = FindDBFTQuantifierType(18, m_db.get());
  // Row 18 has the captions ";;count;p;", so the third and fourth parameters are used. With the
  // setting passed, whose relative flag is now off, only the third remains.
  EXPECT_EQ(base->GetUsedParams(), (std::array<bool, 5>{false, false, true, true, false}));
  EXPECT_EQ(base->GetUsedParams(&setting), (std::array<bool, 5>{false, false, true, false, false}));
}

TEST_P(CodeListCorrections, AStoredQuantifierTypeThirteenFailsTheLoadBeforeAnyCaptionIsCorrected) {
  ASSERT_TRUE(m_db->DBLoadData());
  // The extra row makes 42 where 41 are built in, which is enough to fail the load.
  Execute("INSERT INTO tsQuantifierType (QuantifierTypeID, Name, KeyName, Ord, UsedParams) "
          "VALUES (13, 'Thirteen', 'Thirteen', 13, '')");
  Execute("UPDATE tsQuantifierType SET UsedParams = 'x' WHERE QuantifierTypeID = 7");
  // A separate connection is loaded here, so the rows already held by m_db play no part in the
  // result.
  auto other = Connect();
  test::ErrorLogWatch log;
  EXPECT_FALSE(other->FindTableByName("tsQuantifierType")->Load());
  EXPECT_NE(log.NewText().find("Wrong number of rows in the table 'tsQuantifierType'!"), std::string::npos);
  // The count check comes before the extra columns are corrected, so the wrong caption is still
  // there after the failed load.
  EXPECT_EQ(FindDBFTQuantifierType(7, other.get())->GetUsedParamsText(), "x");
}

TEST_P(CodeListCorrections, ValuesTakeTheNextIDAndTheRowsOfTheirKindsDatabase) {
  ASSERT_TRUE(m_db->DBLoadData());
  CSortDBObjectArray& values = *m_db->FindTableByName("tmValue");
  ASSERT_TRUE(values.Load());
  EXPECT_EQ(values.IsUserDataTable(), true);
  EXPECT_EQ(values.IsCodeTable(), false);
  EXPECT_EQ(values.GetDataGroup(), 1);

  // A new value takes its database from the kind it is given. Until it is added it has ID -1,
  // belongs to no table, and its infinity type is row 1 of that same database.
  auto first = std::make_unique<CDBValue>(FindDBValueSubType(3, m_db.get()));
  EXPECT_EQ(first->GetID(), -1);
  EXPECT_EQ(first->GetInfinityType(), FindDBInfinityType(1, m_db.get()));
  EXPECT_FALSE(first->IsAttached());
  first->valueString = "blue";
  // Ownership moves into the table; the returned pointer refers to the row there and is null on
  // failure.
  CDBValue* added = AddNewRow(std::move(first));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetID(), 1);
  EXPECT_TRUE(added->IsAttached());

  // Written past the loaded table, this row leaves the IDs 2 to 40 unused.
  Execute("INSERT INTO tmValue (ValueID, ValueSubTypeID, InfinityTypeID) VALUES (41, 1, 1)");
  // With SourceData set, DBLoadData() is expected to fill tmValue as well, so no separate Load()
  // follows as it did above.
  LoadOptions::Current().SourceData = true;
  ASSERT_TRUE(Reload());
  ASSERT_EQ(m_db->FindTableByName("tmValue")->GetSize(), 2u);
  const CDBValue* blue = FindDBRow<CDBValue>(1, m_db.get());
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->valueString, "blue");
  EXPECT_EQ(blue->GetValueSubType(), FindDBValueSubType(3, m_db.get())) << "references resolve to the list rows";
  // A copy takes over the contents and references but not the ID, so it can be added as a new row:
  // 41 is the highest ID, hence 42.
  std::unique_ptr<CDBValue> copy = blue->Clone();
  EXPECT_EQ(copy->GetID(), -1);
  EXPECT_EQ(copy->valueString, "blue");
  EXPECT_EQ(copy->GetInfinityType(), blue->GetInfinityType());
  EXPECT_EQ(AddNewRow(std::move(copy))->GetID(), 42) << "the next ID after the highest, gaps stay free";

  // A kind of the knowledge base gives its values the knowledge base's rows.
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  CDBKnowledgebase knowledgebase;
  ASSERT_TRUE(knowledgebase.FindTableByName("tsValueSubType")->Load());
  ASSERT_TRUE(knowledgebase.FindTableByName("tsInfinityType")->Load());
  CDBValue theirs(FindDBValueSubType(1, &knowledgebase));
  EXPECT_EQ(theirs.GetDatabase(), &knowledgebase);
  // Compares addresses, because both databases have a row 1 with the same built-in contents and
  // only its identity tells whose row it is.
  EXPECT_EQ(theirs.GetInfinityType(), FindDBInfinityType(1, &knowledgebase));
  EXPECT_NE(theirs.GetInfinityType(), FindDBInfinityType(1, m_db.get()));
  EXPECT_EQ(FindDBInfinityType(3, &knowledgebase)->GetShortName(), "-inf");
  EXPECT_EQ(FindDBInfinityType(4, &knowledgebase), nullptr);
}

// TEST_P cases run only for the parameters their suite is instantiated with, so each fixture needs
// its own line here.
ZELKOR_ON_SQLITE(CodeListCorrections);

ZELKOR_ON_BOTH_DRIVERS(CodeListTables);

} // namespace
} // namespace zelkor
