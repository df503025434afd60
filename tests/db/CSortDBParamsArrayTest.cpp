// Parameter tables without a connection: the rows they make in memory and
// the copy of the dialect parameters between two databases.
#include "core/process/ModuleEnvironment.h"
#include "db/CDBParams.h"

#include <gtest/gtest.h>

#include "db/CDBKnowledgebase.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsKBArray.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/DatabaseSwitches.h"

namespace zelkor {
namespace {

// With database access off, Load makes the default rows in memory, so no connection is needed. The
// access switch and the date order belong to the whole process, so TearDown puts both back for the
// tests that follow.
class ParamsInMemory : public testing::Test {
protected:
  void SetUp() override { ModuleEnvironment::Current().DatabaseAccessEnabled = false; }
  void TearDown() override {
    ModuleEnvironment::Current().DatabaseAccessEnabled = true;
    SetProcessDateOrder(DateOrder::DayMonthYear);
  }
};

// Keys follow the order in which the rows are made: the eight dialect parameters take 1 to 8, and
// the two of the knowledge base take 9 and 10. Loading again must not add them a second time.
TEST_F(ParamsInMemory, KnowledgeBaseGetsTheDialectParametersThenItsOwn) {
  CDBKnowledgebase knowledgebase;
  CSortDBParamsKBArray& params = knowledgebase.GetParams();
  ASSERT_TRUE(params.Load());
  ASSERT_EQ(params.GetSize(), 10u);
  EXPECT_EQ(params.FindRow(1)->GetName(), "SendCommit");
  EXPECT_EQ(params.FindRow(8)->GetName(), "NameLengthMax");
  EXPECT_EQ(params.FindRow(9)->GetName(), "VersionDB");
  EXPECT_EQ(params.FindRow(9)->longValue, 5);
  EXPECT_EQ(params.FindRow(10)->GetName(), "LastKBaseChange");
  EXPECT_EQ(params.FindRow(10)->GetDatabase(), &knowledgebase);
  EXPECT_EQ(knowledgebase.GetParamsTable(), &params);
  ASSERT_TRUE(params.Load());
  EXPECT_EQ(params.GetSize(), 10u) << "a second load finds every row";
}

TEST_F(ParamsInMemory, DialectParametersCopyAcrossDatabasesAndSetTheDateOrder) {
  CDBMetabase metabase;
  CDBKnowledgebase knowledgebase;
  ASSERT_TRUE(metabase.GetParams().Load());
  ASSERT_TRUE(knowledgebase.GetParams().Load());
  // The values are set directly in the members, which has no side effect; the date order of the
  // process changes with the copy. DSN is changed too, as a row that must not be carried over.
  metabase.GetParams().FindByName("DateMonthFirst")->boolValue = true;
  metabase.GetParams().FindByName("TRUEStr")->strValue = "TRUE";
  metabase.GetParams().FindByName("NameLengthMax")->longValue = 64;
  metabase.GetParams().FindByName("DSN")->strValue = "Other";
  (void)knowledgebase.GetParams().CopyDialectParams(metabase.GetParams());
  const CSortDBParamsArray& copied = knowledgebase.GetParams();
  EXPECT_TRUE(copied.FindByName("DateMonthFirst")->boolValue);
  EXPECT_EQ(copied.FindByName("TRUEStr")->strValue, "TRUE");
  EXPECT_EQ(copied.GetNameLengthMax(), 64);
  EXPECT_EQ(copied.FindByName("DSN"), nullptr) << "only dialect parameters are copied";
  EXPECT_EQ(GetProcessDateOrder(), DateOrder::MonthDayYear);
}

// SQLFloatName is made and changed before the others, so EnsureSQLTypeNames has to leave its value
// REAL and its notice "-" alone and add the five missing rows.
TEST_F(ParamsInMemory, TypeNameRowsAreMadeOnlyWhereMissingAndFindOrAddMakesOnce) {
  CDBMetabase metabase;
  CSortDBParamsMBArray& params = metabase.GetParams();
  ASSERT_TRUE(params.Load());
  CDBParams* floatName = params.FindOrAdd("SQLFloatName");
  ASSERT_NE(floatName, nullptr);
  EXPECT_EQ(floatName->GetNotice(), "-");
  floatName->strValue = "REAL";
  // Asking for a new key does not reserve it, so the first row made below gets this same key.
  const int32_t firstNew = params.NewID();
  EXPECT_TRUE(params.EnsureSQLTypeNames());
  struct Case {
    const char* name;
    const char* value;
    const char* notice;
  };
  const Case cases[] = {
      {"SQLTextName", "VARCHAR", "SQL Text data type name"},
      {"SQLIntegerName", "INTEGER", "SQL Integer data type name"},
      {"SQLFloatName", "REAL", "-"},
      {"SQLBooleanName", "BIT", "SQL Boolean data type name"},
      {"SQLDateTimeName", "DATETIME", "SQL DateTime data type name"},
      {"SQLMemoName", "MEMO", "SQL Memo data type name"},
  };
  // Moves on for new rows alone: the text name gets firstNew, the integer name the key after it,
  // the existing float row is skipped, and the boolean name gets firstNew + 2.
  int32_t expectedID = firstNew;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CDBParams* row = params.FindByName(c.name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->strValue, c.value);
    EXPECT_EQ(row->GetNotice(), c.notice);
    if (row != floatName) {
      EXPECT_EQ(row->GetID(), expectedID++) << "the next free keys, one after another";
    }
  }
  // Taken once all type names exist; neither a second run nor a lookup in other letter case may
  // add a row.
  const int32_t size = params.GetSize();
  EXPECT_TRUE(params.EnsureSQLTypeNames());
  EXPECT_EQ(params.FindOrAdd("sqlfloatname"), floatName) << "names compare without case";
  EXPECT_EQ(params.GetSize(), size);
  EXPECT_EQ(metabase.GetSQLFloatName(), "REAL") << "the database reads the rows it made";
}

} // namespace
} // namespace zelkor
