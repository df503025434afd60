// Results columns find their source hypotheses once the results are loaded;
// every column whose hypothesis is gone is reported and marked unavailable.
#include <gtest/gtest.h>

#include <memory>

#include "core/process/LoadOptions.h"
#include "db/CDBMetabase.h"
#include "db/TableSchema.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/results/CDBHypothesis.h"
#include "support/ErrorLogWatch.h"
#include "support/TestDatabases.h"

namespace zelkor {
namespace {

// Writes one data table, one hypothesis and five columns straight into a new SQLite metabase,
// loads them into sorted arrays and then links the columns to the hypotheses. Linking is a
// separate call made after the loads, because it looks rows up in the loaded hypothesis array. The
// five columns cover a present hypothesis, two absent ones and two ways of naming none.
TEST(SourceHypotheses, EveryColumnWithAMissingHypothesisIsMarkedAndTheWalkGoesOn) {
  LoadOptions::Current().Quiet = true;
  test::FreshSQLiteDatabase fresh;
  ZELKOR_REQUIRE_DATABASE(fresh);
  CDBMetabase db;
  db.SetConnectString(fresh.ConnectString());
  db.SetSleeper([](std::chrono::milliseconds) {});
  ASSERT_TRUE(db.DBInit());
  ASSERT_TRUE(CreateTable<CDBDataTable>(db));
  ASSERT_TRUE(CreateTable<CDBDataColumn>(db));
  ASSERT_TRUE(CreateTable<CDBHypothesis>(db));
  for (const char* sql : {
           "INSERT INTO tmMatrix (MatrixID, Name, ParentMatrixID) VALUES (1, 'Results', -1)",
           "INSERT INTO tiHypothesis (HypothesisID, Ord) VALUES (7, 1)",
           "INSERT INTO tmAttribute (AttributeID, Name, MatrixID, ParentAttributeID, SourceHypothesisID) VALUES "
           "(1, 'plain', 1, -1, -1), (2, 'lost', 1, -1, 99), (3, 'found', 1, -1, 7), (4, 'lost too', 1, -1, 98), "
           "(5, 'unset', 1, -1, 0)",
       })
    ASSERT_TRUE(db.ExecuteWithRetries(sql)) << sql;

  CSortDBDataTableArray matrices(&db);
  CSortDBDataColumnArray columns(&db);
  CSortDBHypothesisArray hypotheses(&db);
  ASSERT_TRUE(matrices.Load());
  ASSERT_TRUE(columns.Load());
  ASSERT_TRUE(hypotheses.Load());
  // Started after the loads, so the text compared below comes from the linking step alone.
  test::ErrorLogWatch log;
  // One missing hypothesis is enough for false, but the walk goes on: column 2 fails, column 3 is
  // still linked, and column 4 is still reported.
  EXPECT_FALSE(columns.ResolveSourceHypotheses());

  EXPECT_EQ(log.NewText(), "Could not find the referenced source hypothesis (ID= 2, name= lost, HypoID= 99)!\n"
                           "Could not find the referenced source hypothesis (ID= 4, name= lost too, HypoID= 98)!\n");
  // Source IDs -1 and 0 both mean that no hypothesis is named, so columns 1 and 5 stay available
  // without a source. Columns 2 and 4 name 99 and 98, which are not among the rows, and lose their
  // availability.
  const struct {
    int32_t column;
    bool available;
    const CDBObject* source;
  } kExpected[] = {
      {1, true, nullptr},  {2, false, nullptr}, {3, true, hypotheses.FindRow(7)},
      {4, false, nullptr}, {5, true, nullptr},
  };
  for (const auto& expected : kExpected) {
    SCOPED_TRACE(expected.column);
    const CDBDataColumn* column = columns.FindRow(expected.column);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->IsAvailable(), expected.available);
    EXPECT_EQ(column->GetSourceHypothesis(), expected.source);
  }
  LoadOptions::Current().Quiet = false;
}

} // namespace
} // namespace zelkor
