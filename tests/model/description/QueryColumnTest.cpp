// Query columns: the user's inner query runs once per distinct tuple of
// row values, which are bound to it and never become SQL text, on both
// engines.
#include "model/description/CQZDataColumnQuery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../AnalysedColumns.h"
#include "../RecordingAttribute.h"
#include "core/arrays/CExtObArray.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/DBRecordset.h"
#include "db/StatementFault.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZValueArray.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "support/ErrorLogWatch.h"
#include "support/ListedObjects.h"

namespace zelkor {
namespace {

class QueryColumns : public test::AnalysedColumnsTest {
protected:
  // SetQuery succeeds here even for a query with unknown parameters, because names are matched to
  // columns only in BeginRead. The && keeps it from being called on a null column.
  CQZDataColumnQuery* NewQuery(CQZDataTable& matrix, const std::string& query, ValueSubType type, bool autoNull) {
    CQZDataColumnQuery* column = test::AddListed(std::make_unique<CQZDataColumnQuery>(matrix, "q"));
    EXPECT_TRUE(column != nullptr &&
                column->SetQuery(query, FindMetabaseValueSubType(static_cast<int32_t>(type)), autoNull));
    return column;
  }
  // A new run with the loans keyed by loanid.
  CQZDataTable* KeyedLoans() {
    LoadWithCatalog();
    return InitialisedWithKey("loans", "loanid");
  }
  // Every row's value as text ("NULL" for NULL), read in one open read.
  static std::vector<std::string> Values(CQZDataColumnQuery& column) {
    // Follows the order a read requires: BeginRead, then GetValue for rows 0, 1, 2 and so on, then
    // EndRead.
    std::vector<std::string> texts;
    EXPECT_TRUE(column.BeginRead());
    // One value object of the column's type serves all rows, so its text is taken before the next
    // row overwrites it.
    std::unique_ptr<CQZValue> value = NewValue(FindMetabaseValueSubType(column.GetValueSubTypeID()), nullptr);
    const int32_t rows = column.GetMatrix()->GetDataTableRecord()->GetRecordCount();
    for (int32_t row = 0; row < rows; ++row) {
      // The first failed row ends the list with "failed", and EndRead is still expected to succeed
      // after it.
      if (!column.GetValue(*value, row)) {
        texts.push_back("failed");
        break;
      }
      texts.push_back(value->IsNull() ? "NULL" : value->GetText());
    }
    EXPECT_TRUE(column.EndRead());
    return texts;
  }
};

using Texts = std::vector<std::string>;

TEST_P(QueryColumns, RowValuesAreBoundAndAnsweredByTheDatabase) {
  ASSERT_TRUE(Ready());
  AddEvents();
  ASSERT_TRUE(m_data->Execute("CREATE TABLE people (id INTEGER PRIMARY KEY, label VARCHAR(40))"));
  // Doubled quotes are SQL escapes, so the stored labels are O'Brien and x' OR '1'='1. Pasted into
  // the query text, the second would make the condition true for every row.
  ASSERT_TRUE(m_data->Execute(
      "INSERT INTO people (id, label) VALUES (1, 'O''Brien'), (2, 'x'' OR ''1''=''1'), (3, NULL), (4, '')"));
  LoadWithCatalog();
  // Each key starts a new run: the matrices are taken after the last.
  ASSERT_NE(InitialisedWithKey("loans", "loanid"), nullptr);
  ASSERT_NE(InitialisedWithKey("events", "eventid"), nullptr);
  ASSERT_NE(InitialisedWithKey("people", "id"), nullptr);
  CQZDataTable* loans = Initialised("loans");
  CQZDataTable* events = Initialised("events");
  CQZDataTable* names = Initialised("people");
  ASSERT_TRUE(loans != nullptr && events != nullptr && names != nullptr);
  // A matrix, the query asked for each of its rows, and the expected text of every row in order.
  // The autoNull flag makes a row with a NULL parameter answer NULL where the query would
  // otherwise count 0.
  const struct {
    CQZDataTable* matrix;
    const char* query;
    ValueSubType type;
    bool autoNull;
    // The paid case shows how to read these: three rows share one value and each counts 3, two
    // share the other and count 2, and the two NULL rows match nothing and count 0. The rates all
    // differ, so each row counts the lower ones, from 0 to 6.
    Texts values;
  } kCases[] = {
      // Texts, compared exactly; a NULL parameter is bound as NULL and
      // matches nothing unless the column answers NULL itself.
      {loans,
       "SELECT COUNT(*) FROM loans WHERE district = @district",
       ValueSubType::Integer,
       false,
       {"1", "1", "1", "1", "0", "1", "1"}},
      {loans,
       "SELECT COUNT(*) FROM loans WHERE district = @district",
       ValueSubType::Integer,
       true,
       {"1", "1", "1", "1", "NULL", "1", "1"}},
      // The injection text is matched literally; an empty text is NULL.
      {names, "SELECT COUNT(*) FROM people WHERE label = @label", ValueSubType::Integer, false, {"1", "1", "0", "0"}},
      {loans,
       "SELECT COUNT(*) FROM loans WHERE paid = @paid",
       ValueSubType::Integer,
       false,
       {"3", "2", "0", "3", "2", "0", "3"}},
      {loans,
       "SELECT COUNT(*) FROM loans WHERE rate < @rate",
       ValueSubType::Integer,
       false,
       {"1", "3", "4", "2", "6", "0", "5"}},
      {events,
       "SELECT COUNT(*) FROM events WHERE happened <= @happened",
       ValueSubType::Integer,
       false,
       {"1", "2", "3", "6", "5", "7", "4", "0"}},
      // A text answer; no result row is NULL.
      {loans,
       "SELECT name FROM clients WHERE clientid = @clientid",
       ValueSubType::String,
       false,
       {"Jan Novák", "Jan Novák", "Mary O'Brien", "Petr Dvořák", "NULL", "NULL", "Mary O'Brien"}},
      // One column twice is one parameter, bound in both places.
      {loans,
       "SELECT COUNT(*) FROM loans WHERE amount >= @amount AND amount <= @AMOUNT",
       ValueSubType::Integer,
       true,
       {"1", "NULL", "1", "1", "1", "1", "1"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.query);
    // Every case gets a column of its own, and Values closes its read before the next one opens.
    CQZDataColumnQuery* column = NewQuery(*c.matrix, c.query, c.type, c.autoNull);
    EXPECT_EQ(Values(*column), c.values);
  }
  CQZDataColumnQuery* twice = NewQuery(*loans, "SELECT @amount + @AMOUNT, '@' || @_x@1", ValueSubType::Integer, false);
  // SetQuery took this text; the name that matches no column stops the read only here.
  ASSERT_FALSE(twice->BeginRead()) << "no column '_x'";
  EXPECT_TRUE(twice->SetQuery("SELECT @amount + @AMOUNT @", FindMetabaseValueSubType(1), false));
  ASSERT_TRUE(twice->BeginRead());
  // Each parameter turns into a question mark, so no row value ever enters the statement text.
  EXPECT_EQ(twice->GetPreparedQuery(), "SELECT ? + ? ") << "a lone '@' is dropped";
  // Names match without regard to case, so @amount and @AMOUNT are one column.
  EXPECT_EQ(twice->GetParameterColumns().size(), 1u);
  // One entry per question mark, in order, each giving the place of its column in the parameter
  // list; both point to the first.
  EXPECT_EQ(twice->GetParameterIndex(), (std::vector<int32_t>{0, 0}));
  EXPECT_TRUE(twice->EndRead());
}

// Counts the statements that reach the database during a read, and checks that answers stay right
// while older ones are dropped.
TEST_P(QueryColumns, OnePreparePerReadAndTheRecentAnswersAreKept) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(m_data->Execute("CREATE TABLE cyc (id INTEGER PRIMARY KEY, v INTEGER)"));
  ASSERT_TRUE(m_data->Execute("INSERT INTO cyc (id, v) WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                              "FROM seq WHERE n < 50) SELECT n, n FROM seq"));
  // After 1 to 50: 1 again (kept, now the newest), 51 (pushes out 2, the
  // least recently used), 2 (asked again), 1 (kept), 3 (pushed out by 2).
  ASSERT_TRUE(m_data->Execute("INSERT INTO cyc (id, v) VALUES (51, 1), (52, 51), (53, 2), (54, 1), (55, 3)"));
  LoadWithCatalog();
  ASSERT_NE(InitialisedWithKey("cyc", "id"), nullptr);
  ASSERT_NE(InitialisedWithKey("loans", "loanid"), nullptr);
  CQZDataTable* cyc = Initialised("cyc");
  CQZDataTable* loans = Initialised("loans");
  ASSERT_TRUE(cyc != nullptr && loans != nullptr);
  // -1 means not yet measured. The first case stores its number of SELECTs here and the second
  // must match it.
  int selects = -1;
  const struct {
    CQZDataTable* matrix;
    const char* query;
    // Of 55 rows, 1 to 50 run the query 50 times and 51, 2 and 3 once more each, while both later
    // 1s use the kept answer: 53. A query without parameters has the same empty tuple in every row
    // and runs once.
    int executions;
  } kCases[] = {
      {cyc, "SELECT @v * 10", 53},
      {loans, "SELECT COUNT(*) FROM loans", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.query);
    CQZDataColumnQuery* column = NewQuery(*c.matrix, c.query, ValueSubType::Integer, false);
    // The text occurs in no statement, so nothing fails; the fault is set only for its counters.
    // It comes after NewQuery so that setting the query is not counted.
    Data().SetStatementFault("no statement holds this");
    const Texts values = Values(*column);
    const StatementFault& seen = *Data().GetStatementFault();
    // As many SELECTs for 55 rows as for 7: the outer statement and one
    // prepare; every run of the inner statement is an execution.
    if (selects == -1)
      selects = seen.SeenOfKind(StatementKind::Select);
    EXPECT_EQ(seen.SeenOfKind(StatementKind::Select), selects);
    EXPECT_EQ(seen.SeenOfKind(StatementKind::Other), c.executions);
    // Both counters are read before this, because it ends the counting.
    Data().ClearStatementFault();
    ASSERT_EQ(values.size(), static_cast<size_t>(c.matrix->GetDataTableRecord()->GetRecordCount()));
    if (c.matrix == cyc) {
      EXPECT_EQ(values[0], "10");
      // Row 52 holds 51, the value that pushed an older answer out.
      EXPECT_EQ(values[51], "510");
      // Row 55 holds 3, whose answer had been dropped and is computed again.
      EXPECT_EQ(values[54], "30");
    } else {
      EXPECT_EQ(values, Texts(7, "7"));
    }
  }
}

// An answer its type cannot hold is refused by the column's name, the row
// and the value, where the driver wrapped it (1e10 read as 1410065408).
TEST_P(QueryColumns, AnAnswerItsTypeCannotHoldIsRefusedByRow) {
  ASSERT_TRUE(Ready());
  CQZDataTable* loans = KeyedLoans();
  ASSERT_NE(loans, nullptr);
  // The fifth loan has the amount 100000, and 100000 * 100000 = 10000000000 is above 2147483647.
  // The earlier products fit.
  CQZDataColumnQuery* column = NewQuery(*loans, "SELECT @amount * 100000.0", ValueSubType::Integer, false);
  std::string logged;
  {
    test::ErrorLogWatch watch;
    // The read stops at the fifth row, so the last two loans have no entry.
    EXPECT_EQ(Values(*column), (Texts{"100000000", "NULL", "250000000", "50000000", "failed"}));
    logged = watch.NewText();
  }
  // The row in this message counts from 1: it is index 4 of the read. The sequence message tested
  // below gives the index as it was passed.
  EXPECT_NE(logged.find("Column 'q', row 5: the value '10000000000.0' is beyond the integers of 32 bits"),
            std::string::npos)
      << logged;
}

TEST_P(QueryColumns, RowsOutOfSequenceAndUnknownParametersAreReported) {
  ASSERT_TRUE(Ready());
  CQZDataTable* loans = KeyedLoans();
  ASSERT_NE(loans, nullptr);
  CQZDataColumnQuery* column = NewQuery(*loans, "SELECT @amount", ValueSubType::Integer, false);
  std::unique_ptr<CQZValue> value = NewValue(FindMetabaseValueSubType(1), nullptr);
  // All rows but the last must be read without trouble and the last must be refused: a repeated
  // row, a skipped one, and a start other than 0.
  const struct {
    std::vector<int32_t> rows;
    const char* message;
  } kCases[] = {
      {{0, 0}, "Read value item sequence mismatch for derived column 'q' (0)!"},
      {{0, 1, 2, 3, 5}, "Read value item sequence mismatch for derived column 'q' (5)!"},
      {{1}, "Read value item sequence mismatch for derived column 'q' (1)!"},
  };
  for (const auto& c : kCases) {
    // No EndRead comes between the cases: a new BeginRead starts the sequence at row 0 again, even
    // after a refused row.
    ASSERT_TRUE(column->BeginRead());
    std::string logged;
    {
      test::ErrorLogWatch watch;
      for (size_t i = 0; i + 1 < c.rows.size(); ++i)
        EXPECT_TRUE(column->GetValue(*value, c.rows[i]));
      EXPECT_FALSE(column->GetValue(*value, c.rows.back()));
      logged = watch.NewText();
    }
    EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
  }
  EXPECT_TRUE(column->EndRead());
  EXPECT_FALSE(column->GetValue(*value, 0)) << "no read is open";

  // Another statement takes the shared recordset: the read is over, and
  // closing it later leaves the other statement open.
  ASSERT_TRUE(column->BeginRead());
  // This is the recordset the column's own read is using, so opening a statement on it ends that
  // read.
  DBRecordset* shared = Data().GetRecordset(true);
  ASSERT_NE(shared, nullptr);
  OdbcError error;
  ASSERT_TRUE(shared->Open("SELECT loanid FROM loans ORDER BY loanid", error)) << error.message;
  EXPECT_FALSE(column->GetValue(*value, 0));
  EXPECT_TRUE(column->EndRead());
  EXPECT_TRUE(shared->IsOpen());
  // The column left this statement open, so the test closes it itself.
  shared->Close();

  EXPECT_TRUE(column->SetQuery("SELECT @nosuch + @amount", FindMetabaseValueSubType(1), false));
  std::string logged;
  {
    test::ErrorLogWatch watch;
    EXPECT_FALSE(column->BeginRead());
    logged = watch.NewText();
  }
  EXPECT_NE(logged.find("Unknown database column name 'nosuch' in parameters of query!"), std::string::npos) << logged;
  // A BeginRead that failed must not leave a read half open.
  EXPECT_FALSE(column->GetValue(*value, 0));
}

// Statistics, limited reads, value counts and loading all work on the answers computed row by row.
TEST_P(QueryColumns, ReadsAndStatisticsComeFromTheComputedRows) {
  ASSERT_TRUE(Ready());
  CQZDataTable* loans = KeyedLoans();
  ASSERT_NE(loans, nullptr);
  CQZDataColumnQuery* count =
      NewQuery(*loans, "SELECT COUNT(*) FROM loans WHERE district = @district", ValueSubType::Integer, true);
  CQZDataColumnQuery* name =
      NewQuery(*loans, "SELECT name FROM clients WHERE clientid = @clientid", ValueSubType::String, false);
  const struct {
    CQZDataColumnQuery* column;
    // Names of 9, 9, 12, 11 and 12 characters add up to 53. For the counts, the NULL row is in the
    // divisor of the mean but not in the variability: taken as 0 there, it would give the root of
    // 6/7 - 36/49 and not 0.
    double min, max, avg, variability;
  } kCases[] = {
      // Six rows of 1 and a NULL that is left out, over seven rows.
      {count, 1, 1, 6.0 / 7, 0},
      // Name lengths in characters; the rows without a name count 0.
      {name, 0, 12, 53.0 / 7, std::sqrt((2 * 81.0 + 2 * 144 + 121) / 7 - (53.0 / 7) * (53.0 / 7))},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.column->GetQueryText());
    ASSERT_TRUE(c.column->LoadStatInfo());
    EXPECT_TRUE(c.column->Ready());
    const CDBDataColumn& row = *c.column->GetColumnRecord();
    EXPECT_EQ(row.GetValueMin(), c.min);
    EXPECT_EQ(row.GetValueMax(), c.max);
    EXPECT_NEAR(row.GetValueAvg(), c.avg, 1e-9);
    EXPECT_NEAR(row.GetValueVariability(), c.variability, 1e-9);
  }

  Owning<CExtObArray<CQZValue>> all;
  bool tooMany = true;
  bool interrupted = false;
  // The limit is on and set to 3, so three of the seven rows are returned and tooMany reports the
  // rest.
  ASSERT_TRUE(name->ReadAllValues(all, true, 3, tooMany, interrupted));
  EXPECT_EQ(all.GetSize(), 3);
  EXPECT_TRUE(tooMany);
  CSortQZValueArray values;
  std::vector<uint32_t> counts;
  ASSERT_TRUE(count->ReadValueCounts(values, counts, false, 0, tooMany, interrupted));
  ASSERT_EQ(values.GetSize(), 2);
  EXPECT_TRUE(values.GetValue(0)->IsNull());
  // NULL sorts first with the one loan that has no district; the value 1 follows with six.
  EXPECT_EQ(counts, (std::vector<uint32_t>{1, 6}));
  bool loadInterrupted = true;
  ASSERT_TRUE(count->LoadValues(loadInterrupted));
  // Every row has its place, the NULL row included.
  EXPECT_EQ(count->RowValues().size(), 7u);
  EXPECT_EQ(count->RowValues()[0], 1);

  // A query the database refuses: no statistics, the column not ready.
  std::string logged;
  {
    test::ErrorLogWatch watch;
    // The fourth argument true has the database try the query at once, so an unknown column is
    // refused here already. Without it the query would only be stored.
    EXPECT_FALSE(count->SetQuery("SELECT nosuchcolumn FROM loans WHERE district = @district",
                                 FindMetabaseValueSubType(1), true, true));
    logged = watch.NewText();
  }
  EXPECT_NE(logged.find("nosuchcolumn"), std::string::npos) << logged;
  EXPECT_FALSE(count->Ready());
}

// An attribute of the loans' ids.
test::RecordingAttribute IdsAttribute(int32_t itemShift) {
  // Seven rows, one for each loan, and the given item shift.
  return test::RecordingAttribute({"ids", ValueSubType::Integer, 7, "loans", "loans.loanid"}, itemShift);
}

// Attribute row i must receive computed row i + shift. The query answers with the loan's own id,
// so the number received shows which row it came from.
TEST_P(QueryColumns, TheWalkHandsEachAttributeRowItsShiftedComputedRow) {
  ASSERT_TRUE(Ready());
  CQZDataTable* loans = KeyedLoans();
  ASSERT_NE(loans, nullptr);
  CQZDataColumnQuery* id =
      NewQuery(*loans, "SELECT loanid FROM loans WHERE loanid = @loanid", ValueSubType::Integer, false);
  for (int32_t shift : {0, 1}) {
    SCOPED_TRACE(shift);
    test::RecordingAttribute attribute = IdsAttribute(shift);
    ASSERT_TRUE(id->ReadIntoAttribute(attribute, -1, nullptr));
    // With shift 1, rows 0 to 5 receive ids 2 to 7 and row 6 has no successor to take.
    ASSERT_EQ(attribute.rows.size(), static_cast<size_t>(7 - shift)) << "the last attribute row takes none";
    for (size_t i = 0; i < attribute.rows.size(); ++i) {
      EXPECT_EQ(attribute.rows[i].first, static_cast<int32_t>(i));
      EXPECT_EQ(attribute.numbers[i], static_cast<double>(i + 1 + shift));
    }
    EXPECT_TRUE(attribute.errors.empty());
  }
  // An unknown parameter must stop the walk before the attribute is handed a single row.
  ASSERT_TRUE(id->SetQuery("SELECT @nosuch", FindMetabaseValueSubType(1), false));
  test::RecordingAttribute attribute = IdsAttribute(0);
  EXPECT_FALSE(id->ReadIntoAttribute(attribute, -1, nullptr));
  EXPECT_TRUE(attribute.rows.empty());
}

// Runs every test above once on each driver.
ZELKOR_ON_BOTH_DRIVERS(QueryColumns);

} // namespace
} // namespace zelkor
