// Rows inserted many to a statement store what each row's own literal
// statement stores, value for value and type for type, on both drivers; a
// row no marker can stand for, and a statement that fails, fall back to the
// rows' own statements with their own reports.
#include "db/DBRowBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "db/CDBColumnArray.h"
#include "db/CDBObject.h"
#include "db/DBRecordset.h"
#include "db/DBTableUnit.h"
#include "db/RowStatements.h"
#include "db/StatementFault.h"
#include "db/TableSchema.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::TestDriver;

// A row of every column type; Table 0 is filled by batches, Table 1 row by
// row, so that the two can be compared in one database.
template <int Table>
class CDBSample : public DBTableRow<CDBSample<Table>, CDBObject> {
  using Row = DBTableRow<CDBSample<Table>, CDBObject>;

public:
  static constexpr DBTableInfo kBatched{"tmSampleBatched", 331, 1};
  static constexpr DBTableInfo kAlone{"tmSampleAlone", 332, 1};
  static constexpr const DBTableInfo& kTable = Table == 0 ? kBatched : kAlone;
  static std::span<const ColumnSpec> OwnColumns() {
    static constexpr ColumnSpec kColumns[] = {
        Col<&CDBSample::number>("Number", DBColumnType::Long),  Col<&CDBSample::real>("Real", DBColumnType::Double),
        Col<&CDBSample::flag>("Flag", DBColumnType::Boolean),   Col<&CDBSample::day>("Day", DBColumnType::Date),
        Col<&CDBSample::text>("Label", DBColumnType::Text),     Col<&CDBSample::memo>("Remark", DBColumnType::Memo),
        Col<&CDBSample::when>("Stamp", DBColumnType::DateTime),
    };
    return kColumns;
  }
  CDBSample() = default;
  explicit CDBSample(int32_t id) : Row(id) {}
  CDBObjectDatabase* GetDatabase() const override { return database; }

  int32_t number = 0;
  double real = 0;
  bool flag = false;
  SDate day;
  std::string text;
  std::string memo;
  SDateTime when;
  static inline CDBObjectDatabase* database = nullptr;
};

using BatchedRow = CDBSample<0>;
using AloneRow = CDBSample<1>;
constexpr const char* kBatchedKey = "SampleBatchedID";
constexpr const char* kAloneKey = "SampleAloneID";

struct Sample {
  int32_t number;
  double real;
  bool flag;
  SDate day;
  std::string text;
  std::string memo;
  SDateTime when;
};

template <class Row>
std::unique_ptr<Row> MakeRow(int32_t id, const Sample& sample) {
  auto row = std::make_unique<Row>(id);
  row->number = sample.number;
  row->real = sample.real;
  row->flag = sample.flag;
  row->day = sample.day;
  row->text = sample.text;
  row->memo = sample.memo;
  row->when = sample.when;
  return row;
}

// Values a batch must store exactly as the literal does: limits of each
// type, doubles written in twelve decimals and in their shortest exact
// form, NaN (NULL), texts empty (NULL), quoted, doubled, accented, with
// line breaks (a memo's become "||") and longer than any other.
std::vector<Sample> Samples() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string longText(300, 'x');
  return {
      {0, 0.0, false, {2026, 12, 17}, "plain", "", {2026, 12, 17, 20, 38, 1}},
      {-1, -0.0, true, {1, 1, 1}, "", "line\r\nnext", {1999, 1, 2, 3, 4, 5}},
      {std::numeric_limits<int32_t>::min(), 1.0 / 3, true, {2000, 2, 29}, "it's", "a''b", {2000, 2, 29, 23, 59, 59}},
      {std::numeric_limits<int32_t>::max(),
       6.409875621271138e-17,
       false,
       {1970, 1, 1},
       "caf\xc3\xa9",
       longText,
       {1970, 1, 1, 0, 0, 0}},
      {7, 1e20, true, {2026, 1, 1}, longText + "'", "''", {2026, 1, 1, 12, 0, 0}},
      {8, -1e-300, false, {2026, 6, 30}, "NULL", "%s ? :x $1", {2026, 6, 30, 6, 30, 0}},
      {9, 1.7976931348623157e308, true, {2026, 7, 1}, "\t tab", "\n", {2026, 7, 1, 1, 1, 1}},
      {10, nan, false, {2026, 8, 1}, "?", "x", {2026, 8, 1, 2, 2, 2}},
      {11, 123456.789012345678, true, {2026, 9, 1}, "'", "y", {2026, 9, 1, 3, 3, 3}},
      {12, 5.0, false, {2026, 10, 1}, "back\\slash", "z", {2026, 10, 1, 4, 4, 4}},
  };
}

class RowBatchOnDriver : public test::DatabaseFixture<CDBObjectDatabase> {
protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    if (!Ready())
      return;
    BatchedRow::database = AloneRow::database = m_db.get();
    for (bool batched : {true, false}) {
      CDBColumnArray columns(m_db.get());
      if (batched)
        BatchedRow::AppendColumns(columns);
      else
        AloneRow::AppendColumns(columns);
      ASSERT_TRUE(CreateTableFromColumns(*m_db, columns));
    }
    Execute("CREATE TABLE tpParamsDB (ParamsDBID " + m_db->GetSQLIntegerName() + ")");
    Execute("INSERT INTO tpParamsDB (ParamsDBID) VALUES (1)");
  }
  void TearDown() override {
    BatchedRow::database = AloneRow::database = nullptr;
    DatabaseFixture::TearDown();
  }

  // Every column of a row as text that tells type and value exactly.
  std::string Exact(const std::string& column) const {
    if (OnPostgres())
      return "COALESCE(CAST(" + column + " AS TEXT), 'NULL')";
    return "typeof(" + column + ") || ':' || quote(" + column + ")";
  }
  // The rows of the table, a line each, in key order.
  std::vector<std::string> Stored(const std::string& table, const std::string& key) {
    std::string select = Exact(key);
    for (const char* column : {"Number", "Real", "Flag", "Day", "Label", "Remark", "Stamp"})
      select += " || '|' || " + Exact(column);
    std::vector<std::string> lines;
    DBRecordset recordset(m_db->Connection());
    OdbcError error;
    if (!recordset.Open("SELECT " + select + " FROM " + table + " ORDER BY " + key, error)) {
      ADD_FAILURE() << error.message;
      return lines;
    }
    DBVariant value;
    while (!recordset.IsEOF()) {
      EXPECT_TRUE(recordset.GetFieldValue(0, value, error)) << error.message;
      lines.push_back(value.text);
      EXPECT_TRUE(recordset.MoveNext(error));
    }
    return lines;
  }
  // The samples inserted as rows of both tables: through a batch (after
  // `first` rows of no batch) and one by one.
  void InsertBoth(const std::vector<Sample>& samples) {
    std::vector<std::unique_ptr<BatchedRow>> batched;
    {
      DBRowBatchScope batch(m_db.get());
      for (size_t i = 0; i < samples.size(); ++i) {
        batched.push_back(MakeRow<BatchedRow>(static_cast<int32_t>(i + 1), samples[i]));
        ASSERT_TRUE(InsertRow(*batched.back()));
      }
      ASSERT_TRUE(batch.Flush());
    }
    for (size_t i = 0; i < samples.size(); ++i)
      ASSERT_TRUE(InsertRowAlone(*MakeRow<AloneRow>(static_cast<int32_t>(i + 1), samples[i])));
  }
};

// Samples repeated `copies` times.
std::vector<Sample> Repeated(size_t copies) {
  std::vector<Sample> samples;
  for (size_t copy = 0; copy < copies; ++copy)
    for (const Sample& sample : Samples())
      samples.push_back(sample);
  return samples;
}

// Texts that grow from one statement to the next, so that its markers are
// bound to longer slots, and then shrink again into the wider slots.
std::vector<Sample> GrowingThenShrinking() {
  std::vector<Sample> samples;
  const size_t growing = 2 * DBRowBatch::kRowsPerStatement;
  for (size_t i = 0; i < growing + DBRowBatch::kRowsPerStatement / 2; ++i) {
    Sample sample = Samples()[i % Samples().size()];
    const size_t length = i < growing ? i + 1 : 1 + i % 3;
    sample.text = std::string(length, static_cast<char>('a' + i % 26));
    sample.memo = std::string(length, '\'') + "\x01\x1f\"\\";
    samples.push_back(sample);
  }
  return samples;
}

// Memos long enough to end statements of literals before their row count,
// one longer than such a statement holds, then short ones again.
std::vector<Sample> LongMemos() {
  std::vector<Sample> samples = Repeated(1);
  for (size_t i = 0; i < 12; ++i) {
    Sample sample = Samples()[i % Samples().size()];
    sample.memo = std::string(DBRowBatch::kLiteralStatementBytes / 4 + i, static_cast<char>('a' + i));
    samples.push_back(sample);
  }
  samples[samples.size() - 4].memo = std::string(DBRowBatch::kLiteralStatementBytes + 1, '\'');
  for (const Sample& sample : Repeated(1))
    samples.push_back(sample);
  return samples;
}

TEST_P(RowBatchOnDriver, BatchesStoreWhatEachRowsLiteralStatementStores) {
  ASSERT_TRUE(Ready());
  const struct {
    const char* name;
    std::vector<Sample> samples;
  } cases[] = {
      {"each sample once", Repeated(1)},
      {"often enough to fill several statements, the last one short",
       Repeated(2 * std::max(DBRowBatch::kRowsPerStatement, DBRowBatch::kRowsPerLiteralStatement) / 10 + 1)},
      {"texts growing from statement to statement, then short", GrowingThenShrinking()},
      {"memos that fill statements by their length, one too long for a statement of many", LongMemos()},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    Execute("DELETE FROM tmSampleBatched");
    Execute("DELETE FROM tmSampleAlone");
    test::ErrorLogWatch log;
    InsertBoth(testCase.samples);
    // No statement failed and sent its rows one by one.
    EXPECT_EQ(log.NewText(), "");
    const std::vector<std::string> batched = Stored("tmSampleBatched", kBatchedKey);
    ASSERT_EQ(batched.size(), testCase.samples.size());
    EXPECT_EQ(batched, Stored("tmSampleAlone", kAloneKey));
  }
}

// A row with an infinite double has a literal no marker stands for: it
// goes by its own statement, which fails as it always did, and the batch
// reports false at that row, the rows before it stored. A row whose key is
// already stored makes its statement of many rows fail: those rows go one
// by one, and the row moves past the highest key as a single row does.
TEST_P(RowBatchOnDriver, RowsThatCannotBeBoundOrStoredGoAlone) {
  ASSERT_TRUE(Ready());
  struct Case {
    const char* name;
    size_t badRow;
    double real;
    bool keyTaken;
    bool stored;
    const char* logged;
  };
  const Case cases[] = {
      {"an infinite double", 3, std::numeric_limits<double>::infinity(), false, false, "Error adding row to table"},
      {"a key already stored", 70, 0.5, true, true, "rows go one by one"},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    Execute("DELETE FROM tmSampleBatched");
    // The unique key of the table makes a second row of one key fail.
    if (testCase.keyTaken)
      Execute("INSERT INTO tmSampleBatched (" + std::string(kBatchedKey) + ", Number) VALUES (" +
              std::to_string(testCase.badRow + 1) + ", 0)");
    test::ErrorLogWatch log;
    std::vector<std::unique_ptr<BatchedRow>> rows;
    bool flushed = false;
    {
      DBRowBatchScope batch(m_db.get());
      for (size_t i = 0; i < 100; ++i) {
        Sample sample = Samples()[i % Samples().size()];
        if (i == testCase.badRow)
          sample.real = testCase.real;
        rows.push_back(MakeRow<BatchedRow>(static_cast<int32_t>(i + 1), sample));
        ASSERT_TRUE(InsertRow(*rows.back()));
      }
      flushed = batch.Flush();
    }
    EXPECT_EQ(flushed, testCase.stored);
    EXPECT_NE(log.NewText().find(testCase.logged), std::string::npos) << log.NewText();
    // The rows before the failing one are stored, and with a moved key
    // every row and the one there before.
    EXPECT_EQ(Count("tmSampleBatched", std::string(kBatchedKey) + " <= " + std::to_string(testCase.badRow)),
              static_cast<int32_t>(testCase.badRow));
    if (testCase.stored) {
      EXPECT_EQ(Count("tmSampleBatched"), 101);
    }
  }
}

// While a statement plan of tests is set every row goes by its own
// statement, so that the plan counts and refuses rows as before.
TEST_P(RowBatchOnDriver, APlanOfTestsSeesEveryRowsStatement) {
  ASSERT_TRUE(Ready());
  auto plan = std::make_unique<StatementFault>(StatementKind::Insert, 5);
  const StatementFault* seen = plan.get();
  m_db->Connection().SetFault(std::move(plan));
  std::vector<std::unique_ptr<BatchedRow>> rows;
  bool flushed = true;
  {
    DBRowBatchScope batch(m_db.get());
    for (size_t i = 0; i < 8; ++i) {
      rows.push_back(MakeRow<BatchedRow>(static_cast<int32_t>(i + 1), Samples()[i]));
      ASSERT_TRUE(InsertRow(*rows.back()));
    }
    flushed = batch.Flush();
  }
  EXPECT_FALSE(flushed);
  EXPECT_TRUE(seen->HasFired());
  EXPECT_NE(seen->RefusedStatement().find("INSERT INTO tmSampleBatched"), std::string::npos);
  m_db->Connection().SetFault(nullptr);
  EXPECT_EQ(Count("tmSampleBatched"), 4);
}

ZELKOR_ON_BOTH_DRIVERS(RowBatchOnDriver);

} // namespace
} // namespace zelkor
