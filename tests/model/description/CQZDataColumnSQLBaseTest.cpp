// Statistics of database fields and date parts equal those computed here
// from the values the analysed data hold, on both engines.
#include "model/description/CQZDataColumnSQLBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../AnalysedColumns.h"
#include "db/DayNumbers.h"
#include "schema/description/CDBDataColumn.h"

namespace zelkor {
namespace {

struct Expected {
  double min, max, avg, variability;
};

// Min, max, mean and the deviation over the values (NULLs left out, as SQL
// aggregates leave them).
Expected Of(const std::vector<double>& values) {
  double sum = 0;
  double squares = 0;
  for (double x : values) {
    sum += x;
    squares += x * x;
  }
  const double avg = sum / values.size();
  return {*std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()), avg,
          std::sqrt(squares / values.size() - avg * avg)};
}

void ExpectNear(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-6 * std::max(1.0, std::fabs(expected))) << what;
}

class ColumnStatistics : public test::AnalysedColumnsTest {
protected:
  void ExpectStatistics(const CQZDataTable& matrix, const std::string& name, const Expected& expected) {
    SCOPED_TRACE(name);
    const CQZDataColumn* column = Column(matrix, name);
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->Ready());
    const CDBDataColumn* row = column->GetColumnRecord();
    ExpectNear(row->GetValueMin(), expected.min, "ValueMin");
    ExpectNear(row->GetValueMax(), expected.max, "ValueMax");
    ExpectNear(row->GetValueAvg(), expected.avg, "ValueAvg");
    ExpectNear(row->GetValueVariability(), expected.variability, "ValueVariability");
    // What the row holds is what the metabase stores.
    double stored = -99;
    EXPECT_TRUE(
        m_db->SelectValue(&stored, 6, "ValueMax", "tmAttribute", "AttributeID = " + std::to_string(row->GetID()), ""));
    ExpectNear(stored, expected.max, "stored ValueMax");
  }
};

TEST_P(ColumnStatistics, NumbersTextsBooleansAndDatesMatchTheData) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(m_data->Execute("CREATE TABLE onetwothree (id INTEGER PRIMARY KEY, x INTEGER)"));
  ASSERT_TRUE(m_data->Execute("INSERT INTO onetwothree (id, x) VALUES (1, 1), (2, 2), (3, 3)"));
  AddEvents();
  LoadWithCatalog();
  const CQZDataTable* small = Initialised("onetwothree");
  const CQZDataTable* loans = Initialised("loans");
  const CQZDataTable* events = Initialised("events");
  ASSERT_TRUE(small != nullptr && loans != nullptr && events != nullptr);

  // AVG(0.1*x*x) = 0.4667, times 10 less the squared mean.
  ExpectStatistics(*small, "x", {1, 3, 2, std::sqrt(14.0 / 3 - 4)});
  ExpectStatistics(*loans, "amount", Of({1000, 2500, 500, 100000, -300, 700}));
  ExpectStatistics(*loans, "rate", Of({0.05, 0.1, 1.5, 0.075, 12.25, 0, 3.33}));
  // Lengths in characters: "Plzeň" is 5, "Ústí nad Labem" 14.
  const Expected lengths = Of({5, 5, 7, 5, 4, 14});
  ExpectStatistics(*loans, "district", {lengths.min, lengths.max, lengths.avg, -1});
  // Three of seven loans are paid.
  ExpectStatistics(*loans, "paid", {4, 3, 3.0 / 7, -1});
  const double first = DateTimeToDayNumber(SDateTime(2021, 12, 31, 12, 0, 0));
  const double last = DateTimeToDayNumber(SDateTime(2022, 6, 30, 23, 59, 59));
  ExpectStatistics(*events, "happened", {first, last, -1, -1});

  // The first event at noon rounds the range's first day up to 2022-01-01,
  // the last one to 2022-07-01: one year, months 1 to 7.
  ExpectStatistics(*events, "happened.Year", {2022, 2022, 2022, -1});
  ExpectStatistics(*events, "happened.Month", {1, 7, 4, -1});
  ExpectStatistics(*events, "happened.Day", {1, 31, 16, -1});
  ExpectStatistics(*events, "happened.Hour", {0, 24, 12, -1});
  ExpectStatistics(*events, "happened.DayOfRange", {1, last - first + 1, (last - first + 2) / 2, -1});
  ExpectStatistics(*events, "happened.MonthOfRange", {1, 7, 4, -1});
}

TEST_P(ColumnStatistics, ABooleanOfAViewCountsTheRowsUnderItsJoin) {
  ASSERT_TRUE(Ready());
  (void)test::AddClientLoansView(*m_db);
  LoadWithCatalog();
  ASSERT_NE(Initialised("loans"), nullptr);
  ASSERT_NE(Initialised("clients"), nullptr);
  const CQZDataTable* view = Initialised(test::kClientLoansViewName);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetDataTableRecord()->GetRecordCount(), test::kClientLoanRows);
  // Of the five loans of known clients, 1, 4 and 7 are paid.
  ExpectStatistics(*view, "paid", {2, 3, 3.0 / 5, -1});
  // Amounts of the loans of known clients: 1000, NULL, 2500, 500, 700.
  ExpectStatistics(*view, "amount", Of({1000, 2500, 500, 700}));
}

TEST_P(ColumnStatistics, AnEmptyTableGivesZerosAndAFailingStatementClearsReady) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  const CQZDataTable* empty = Initialised("emptytab");
  ASSERT_NE(empty, nullptr);
  ExpectStatistics(*empty, "id", {0, 0, 0, -1});
  ExpectStatistics(*empty, "note", {0, 0, 0, -1});

  CQZDataTable* loans = Initialised("loans");
  ASSERT_NE(loans, nullptr);
  CQZDataColumn* rate = Column(*loans, "rate");
  ASSERT_TRUE(m_data->Execute("ALTER TABLE loans DROP COLUMN rate"));
  EXPECT_FALSE(rate->LoadStatInfo());
  EXPECT_FALSE(rate->Ready());
}

ZELKOR_ON_BOTH_DRIVERS(ColumnStatistics);

} // namespace
} // namespace zelkor
