// Every code list of the metabase over a fresh database on each driver: the
// built-in rows arrive exactly, a second load writes nothing, and the lists
// with columns of their own correct them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/LoadOptions.h"
#include "db/CDBKnowledgebase.h"
#include "db/CDBMetabase.h"
#include "db/TableSchema.h"
#include "schema/system/CDBBracketType.h"
#include "schema/system/CDBFTQuantifierType.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"
#include "support/ErrorLogWatch.h"
#include "support/TestDatabases.h"

namespace zelkor {
namespace {

using test::TestDriver;

using MakeList = std::unique_ptr<CSortDBObjectListArray> (*)(CDBObjectDatabase*);

template <class Array>
std::unique_ptr<CSortDBObjectListArray> Make(CDBObjectDatabase* database) {
  return std::make_unique<Array>(database);
}

// Every code list with built-in rows that the metabase holds.
constexpr MakeList kLists[] = {
    Make<CSortDBTaskSubTypeArray>, Make<CSortDBCedentTypeArray>, Make<CSortDBBoolOpTypeArray>,
    Make<CSortDBBoolTypeArray>, Make<CSortDBFTLiteralTypeArray>, Make<CSortDBFTGaceTypeArray>,
    Make<CSortDBFTCoefficientTypeArray>, Make<CSortDBFTQuantifierTypeArray>,
    Make<CSortDBFTQuantifierValueTypeArray>, Make<CSortDBKLQuantifierTypeArray>,
    Make<CSortDBKLQuantifierValueTypeArray>, Make<CSortDBKLQuantifierKLTableValueTypeArray>,
    Make<CSortDBCFQuantifierTypeArray>, Make<CSortDBCFQuantifierValueTypeArray>,
    Make<CSortDBCFQuantifierHistogramValueTypeArray>, Make<CSortDBCFQuantifierStepSizeTypeArray>,
    Make<CSortDBCFQuantifierStepCountTypeArray>, Make<CSortDBSDQuantifierSourceTypeArray>,
    Make<CSortDBSDConstructionTypeArray>, Make<CSortDBDKQuantifierTypeArray>,
    Make<CSortDBDKQuantifierValueTypeArray>, Make<CSortDBDFQuantifierTypeArray>,
    Make<CSortDBDFQuantifierValueTypeArray>, Make<CSortDBDCQuantifierTypeArray>,
    Make<CSortDBDCQuantifierValueTypeArray>, Make<CSortDBDCQuantifierStepCountTypeArray>,
    Make<CSortDBDCQuantifierStepSizeTypeArray>, Make<CSortDBCompareTypeArray>, Make<CSortDBAFQuantifierTypeArray>,
    Make<CSortDBAFQuantifierValueTypeArray>, Make<CSortDBActionTypeArray>, Make<CSortDBActionStateTypeArray>,
    Make<CSortDBACQuantifierSourceTypeArray>, Make<CSortDBDataTableSubTypeArray>,
    Make<CSortDBDataColumnSubTypeArray>, Make<CSortDBDatePartSubTypeArray>, Make<CSortDBDataCharacterTypeArray>,
    Make<CSortDBGeoDistanceTypeArray>, Make<CSortDBGeoColumnSubTypeArray>,
    Make<CSortDBAttributeBinarizeTypeArray>, Make<CSortDBMissingsTypeArray>, Make<CSortDBAggregateTypeArray>,
    Make<CSortDBValueSubTypeArray>, Make<CSortDBIntervalValueTypeArray>, Make<CSortDBInfinityTypeArray>,
    Make<CSortDBCategorySubTypeArray>, Make<CSortDBBracketTypeArray>, Make<CSortDBMCAlgorithmTypeArray>,
    Make<CSortDBMCDistanceTypeArray>, Make<CSortDBMCCenterTypeArray>, Make<CSortDBMCLinkageTypeArray>,
    Make<CSortDBRMDiversityTypeArray>, Make<CSortDBRMDistributionTypeArray>, Make<CSortDBRMCharibTypeArray>,
    Make<CSortDBRMAssignTypeArray>, Make<CSortDBRMCaseTypeArray>, Make<CSortDBLaqPatternGridFlagTypeArray>,
    Make<CSortDBTestingTypeArray>, Make<CSortDBLaqTaskTypeArray>, Make<CSortDBMutualDepValidityTypeArray>,
    Make<CSortDBMutualDepScopeTypeArray>, Make<CSortDBMutualDepTypeArray>, Make<CSortDBLaqMapTypeArray>,
};

std::vector<std::unique_ptr<CSortDBObjectListArray>> MakeLists(CDBObjectDatabase& database) {
  std::vector<std::unique_ptr<CSortDBObjectListArray>> lists;
  for (MakeList make : kLists)
    lists.push_back(make(&database));
  return lists;
}

bool CreateTable(CDBObjectDatabase& database, const CSortDBObjectListArray& list) {
  CDBColumnArray columns(&database);
  list.NewObject()->DeclareColumns(columns);
  return CreateTableFromColumns(database, columns);
}

class CodeListTables : public testing::TestWithParam<TestDriver> {
protected:
  void SetUp() override {
    LoadOptions::Quiet = true;
    m_fresh = test::MakeFreshDatabase(GetParam());
    ZELKOR_REQUIRE_DATABASE(*m_fresh);
    m_db.SetConnectString(m_fresh->ConnectString());
    m_db.SetSleeper([](std::chrono::milliseconds) {});
    ASSERT_TRUE(m_db.DBInit());
    SetGlobalMetabase(&m_db);
    Execute("CREATE TABLE tmWrites (TableName VARCHAR(64), Kind VARCHAR(16))");
    if (GetParam() == TestDriver::PostgreSQL)
      Execute("CREATE FUNCTION note_write() RETURNS trigger AS $$ BEGIN "
              "INSERT INTO tmWrites VALUES (TG_TABLE_NAME, TG_OP); RETURN NULL; END $$ LANGUAGE plpgsql");
    for (const auto& list : MakeLists(m_db)) {
      ASSERT_TRUE(CreateTable(m_db, *list)) << list->GetTableName();
      WatchWrites(list->GetTableName());
    }
  }
  void TearDown() override { SetGlobalMetabase(nullptr); }

  // Every INSERT, UPDATE and DELETE on the table leaves a line in tmWrites.
  void WatchWrites(const std::string& table) {
    if (GetParam() == TestDriver::PostgreSQL) {
      Execute("CREATE TRIGGER " + table + "_writes AFTER INSERT OR UPDATE OR DELETE ON " + table +
              " FOR EACH ROW EXECUTE FUNCTION note_write()");
      return;
    }
    for (const char* kind : {"INSERT", "UPDATE", "DELETE"})
      Execute("CREATE TRIGGER " + table + "_" + kind + " AFTER " + kind + " ON " + table +
              " BEGIN INSERT INTO tmWrites VALUES ('" + table + "', '" + kind + "'); END");
  }
  void Execute(const std::string& sql) { ASSERT_TRUE(m_db.ExecuteWithRetries(sql)) << sql; }
  int32_t Count(const std::string& table, const std::string& condition = "") {
    int32_t count = -1;
    EXPECT_TRUE(m_db.SelectValue(&count, 4, "COUNT(*)", table, condition, ""));
    return count;
  }
  // PostgreSQL names the table in lower case.
  int32_t Inserts(const std::string& table) {
    return Count("tmWrites", "LOWER(TableName) = LOWER('" + table + "') AND Kind = 'INSERT'");
  }

  std::unique_ptr<test::FreshDatabase> m_fresh;
  CDBMetabase m_db;
};

TEST_P(CodeListTables, EveryListOfTheMetabaseIsDeclaredHere) {
  std::vector<std::string> declared;
  for (const auto& list : MakeLists(m_db))
    declared.push_back(list->GetTableName());
  for (const BuiltInRowTable& table : BuiltInRowTables()) {
    const bool knowledgeBaseOnly = table.table.starts_with("tsMe");
    EXPECT_EQ(std::count(declared.begin(), declared.end(), table.table), knowledgeBaseOnly ? 0 : 1) << table.table;
  }
}

TEST_P(CodeListTables, AFreshDatabaseGetsExactlyTheBuiltInRowsAndASecondLoadWritesNothing) {
  {
    auto lists = MakeLists(m_db);
    for (const auto& list : lists) {
      SCOPED_TRACE(list->GetTableName());
      ASSERT_TRUE(list->Load());
      const std::span<const BuiltInListRow> builtIn = FindBuiltInRows(list->GetTableName());
      EXPECT_EQ(Count(list->GetTableName()), static_cast<int32_t>(builtIn.size()));
      EXPECT_EQ(Inserts(list->GetTableName()), static_cast<int32_t>(builtIn.size()));
      EXPECT_TRUE(list->IsCodeTable());
      EXPECT_EQ(list->GetDataGroup(), -1);
    }
  }
  Execute("DELETE FROM tmWrites");

  auto lists = MakeLists(m_db);
  for (const auto& list : lists) {
    SCOPED_TRACE(list->GetTableName());
    ASSERT_TRUE(list->Load());
    for (const BuiltInListRow& row : FindBuiltInRows(list->GetTableName())) {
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
  EXPECT_EQ(Count("tmWrites"), 0);
  EXPECT_EQ(Count("tsQuantifierType"), 41);
  EXPECT_EQ(Count("tsQuantifierType", "QuantifierTypeID = 13"), 0);
  for (int32_t id = 1; id <= 5; ++id)
    EXPECT_EQ(FindDBValueSubType(id, &m_db)->GetCardinal(), id != 3 && id != 4) << id;
  EXPECT_EQ(FindDBFTQuantifierType(36, &m_db)->GetNotice(),
            "Ratio of relative frequency in histogram to relative frequency of succedent in rows matching "
            "antecedent (i.e. \"inverse Lift\")");
  EXPECT_EQ(FindDBFTQuantifierType(2, &m_db)->GetUsedParamsText(), "p;;Alpha");
  EXPECT_EQ(FindDBBracketType(2, &m_db)->GetLeftBracket(), "(");
  EXPECT_EQ(FindDBCompareType(5)->GetShortName(), ">=");
  EXPECT_EQ(FindDBActionStateType(3)->GetKeyName(), "After");
  EXPECT_EQ(FindDBActionStateType(0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Drivers, CodeListTables, testing::Values(TestDriver::SQLite, TestDriver::PostgreSQL),
                         [](const auto& info) { return test::TestDriverName(info.param); });

} // namespace
} // namespace zelkor
