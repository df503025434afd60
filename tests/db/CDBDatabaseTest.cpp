/*
 * Runs the database layer on SQLite and PostgreSQL connections and checks what comes back: field
 * types, block reads, prepared statements, single values, retries, injected faults, commits and
 * refused opens. The parameterised tests share a fixture that holds an object database, a watch on
 * the error log and a list of the pauses asked for, so a retry can be counted without waiting for
 * it. They usually build tmThing or tmRows first and then go through the calls under test. The
 * plain tests make their own connections, to a fresh SQLite file, to a server that does not answer
 * or to none at all. Several tests change process-wide state, such as the Quiet option or database
 * access, which outlives the test unless it is set back.
 */
#include "db/CDBDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBObjectDatabase.h"
#include "db/ColumnMember.h"
#include "db/DBParamsLookup.h"
#include "db/DBPreparedStatement.h"
#include "db/DBRecordset.h"
#include "db/DatabaseSwitches.h"
#include "schema/system/ValueSubTypes.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"
#include "support/PrivateDataSources.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

using test::TestDriver;

class DatabaseOnDriver : public test::DatabaseFixture<CDBObjectDatabase> {
protected:
  void SetUp() override {
    // Installed before the base SetUp, so that a pause asked for from there on lands in the list
    // instead of stopping the test. The list is what shows how often a statement was retried.
    m_db->SetSleeper([this](std::chrono::milliseconds pause) { m_pauses.push_back(pause); });
    DatabaseFixture::SetUp();
  }

  // Leaves two rows holding just their ThingID, 1 and 2. The other columns stay NULL, which later
  // tests use as their NULL values. The type names come from the connection, since the two drivers
  // spell them differently.
  void CreateTable() {
    Execute("CREATE TABLE tmThing (ThingID " + m_db->GetSQLIntegerName() + ", Name " + m_db->GetSQLTextName() +
            ", Notice " + m_db->GetSQLMemoName() + ", Stamp " + m_db->GetSQLDateTimeName() + ", Amount " +
            m_db->GetSQLFloatName() + ", Flag " + m_db->GetSQLBooleanName() + ")");
    Execute("INSERT INTO tmThing (ThingID) VALUES (1)");
    Execute("INSERT INTO tmThing (ThingID) VALUES (2)");
  }

  test::ErrorLogWatch m_log;
  // One entry for each pause requested. An empty list means that no statement needed a second try.
  std::vector<std::chrono::milliseconds> m_pauses;
};

TEST_P(DatabaseOnDriver, RecognisesTheDriverKindAndItsDialect) {
  if (GetParam() == TestDriver::SQLite) {
    EXPECT_EQ(m_db->GetDriverKind(), DriverKind::SQLite);
    EXPECT_EQ(m_db->GetLengthFunctionName(), "LENGTH");
    EXPECT_EQ(m_db->GetSQLMemoName(), "TEXT");
  } else {
    EXPECT_EQ(m_db->GetDriverKind(), DriverKind::PostgreSQL);
    EXPECT_EQ(m_db->GetLengthFunctionName(), "LENGTH"); // the first length function the driver lists
    EXPECT_EQ(m_db->GetSQLFloatName(), "DOUBLE PRECISION");
  }
  EXPECT_EQ(m_db->GetAddColumnKeyword(), "ADD COLUMN");
  EXPECT_EQ(m_db->GetDateOrder(), DateOrder::YearMonthDay);
  // Neither driver's library name may appear in the log after this text, so the search has to come
  // back with npos.
  EXPECT_EQ(m_log.NewText().find("ODBC Driver info: " +
                                 std::string(GetParam() == TestDriver::SQLite ? "sqlite3odbc.so" : "psqlodbcw.so")),
            std::string::npos);
}

// Shows the order of preference when a driver offers several functions: CHAR_LENGTH, then LENGTH,
// then OCTET_LENGTH. The first case sets 0x100000, 0x10 and 0x400000 together and gets
// CHAR_LENGTH. Bit length and position never serve as a length, so 0x80000 with 0x800000 gives the
// same "0" as no bits at all.
TEST(CDBDatabase, LengthFunctionCountsCharactersOrBytesOnly) {
  // The driver's string-function bits (SQLGetInfo SQL_STRING_FUNCTIONS).
  constexpr uint32_t kLength = 0x10, kBitLength = 0x80000, kCharLength = 0x100000, kOctetLength = 0x400000,
                     kPosition = 0x800000;
  const struct {
    uint32_t functions;
    std::string_view name;
  } kCases[] = {
      {kCharLength | kLength | kOctetLength, "CHAR_LENGTH"},
      {kLength | kBitLength | kPosition, "LENGTH"},
      {kBitLength | kPosition | kOctetLength, "OCTET_LENGTH"},
      {kBitLength | kPosition, "0"},
      {0, "0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.functions);
    EXPECT_EQ(LengthFunctionFromDriver(c.functions), c.name);
  }
}

// The caller's sub type, not the column's own type, decides the kind of the value: the integer
// ThingID is read once as a double and once as a long. MAX(Notice) covers two rows whose Notice
// was never set, so it is the NULL of the set.
TEST_P(DatabaseOnDriver, FieldsAreReadInTheCTypeOfTheValueSubType) {
  CreateTable();
  Execute("UPDATE tmThing SET Stamp = '2023-12-31 12:30:05', Amount = 2.5, Name = 'Žluť' WHERE ThingID = 1");
  Execute("UPDATE tmThing SET Stamp = '2024-01-02 00:00:00' WHERE ThingID = 2");
  DBRecordset recordset(m_db->Connection());
  OdbcError error;
  // SQLite describes the aggregate of a timestamp as text; asked for a
  // timestamp, the driver converts it all the same.
  ASSERT_TRUE(recordset.Open("SELECT MIN(Stamp), MAX(Stamp), MIN(ThingID), MAX(ThingID), MIN(Name), MAX(Notice) "
                             "FROM tmThing",
                             error))
      << error.message;
  // Uses EXPECT rather than ASSERT because a GoogleTest ASSERT can leave only a function that
  // returns void. A failed read therefore still returns the value, and the comparison that follows
  // reports its own failure.
  auto read = [&](int index, ValueSubType subType) {
    DBVariant value;
    EXPECT_TRUE(recordset.GetFieldValueAs(index, GetValueSubTypeSQLCType(static_cast<int32_t>(subType)), value, error))
        << index << ": " << error.message;
    return value;
  };
  DBVariant minimum = read(0, ValueSubType::DateTime);
  // The kind is asserted first, since the timestamp member means something only when the value
  // holds a timestamp.
  ASSERT_EQ(minimum.kind, DBVariantKind::Timestamp);
  EXPECT_EQ(minimum.timestamp, SDateTime(2023, 12, 31, 12, 30, 5));
  EXPECT_EQ(read(1, ValueSubType::DateTime).timestamp, SDateTime(2024, 1, 2, 0, 0, 0));
  DBVariant asDouble = read(2, ValueSubType::Float);
  EXPECT_EQ(asDouble.kind, DBVariantKind::Double);
  EXPECT_EQ(asDouble.doubleValue, 1.0);
  DBVariant asLong = read(3, ValueSubType::Integer);
  EXPECT_EQ(asLong.kind, DBVariantKind::Long);
  EXPECT_EQ(asLong.longValue, 2);
  EXPECT_EQ(read(4, ValueSubType::String).text, "Žluť");
  EXPECT_TRUE(read(5, ValueSubType::String).IsNull());
  DBVariant refused;
  // Two ways to be refused: a C type that the reader does not support, and field 6 of a result
  // whose fields run from 0 to 5.
  EXPECT_FALSE(recordset.GetFieldValueAs(0, 12345, refused, error));
  EXPECT_FALSE(recordset.GetFieldValueAs(6, 1, refused, error));
}

// A fetched value as text with its kind, so that two reads compare whole.
std::string Shown(const DBVariant& value) {
  // The kind number in front keeps equal-looking values of different kinds apart, so a long 7 and
  // a text "7" do not compare equal.
  std::string text = std::to_string(static_cast<int>(value.kind)) + ":";
  switch (value.kind) {
    case DBVariantKind::Bool: return text + (value.boolValue ? "1" : "0");
    case DBVariantKind::Long: return text + std::to_string(value.longValue);
    // std::to_string writes six decimals, so 2.5 becomes "2.500000" and differences below that are
    // not seen. The quarter steps used for Amount need two.
    case DBVariantKind::Double: return text + std::to_string(value.doubleValue);
    case DBVariantKind::Timestamp: {
      const SDateTime& t = value.timestamp;
      for (int part : {int(t.year), int(t.month), int(t.day), int(t.hour), int(t.minute), int(t.second)})
        text += std::to_string(part) + " ";
      return text;
    }
    // Texts and NULLs both end here. The kind prefix is what separates a NULL from an empty text.
    default: return text + value.text;
  }
}

// Every row's fields 0 .. n-1 read in their C types, opened row by row or
// in blocks, a row's values joined by "|"; a failed read ends the list with
// "failed". `beforeRow` is called before each row is read, with its index.
std::vector<std::string> ReadRows(DBRecordset& recordset, const std::string& sql, const std::vector<int>& cTypes,
                                  bool inBlocks, bool& blocksAtEnd,
                                  const std::function<void(size_t)>& beforeRow = {}) {
  std::vector<std::string> rows;
  OdbcError error;
  // Both ways of opening feed the same loop below, so a difference between two results comes from
  // the way of reading and not from this helper.
  const bool opened = inBlocks ? recordset.OpenInBlocks(sql, cTypes, error) : recordset.Open(sql, error);
  if (!opened)
    return {"failed to open: " + error.message};
  // Adds the failure as a last row instead of stopping. The list then differs from a good one, and
  // the comparison in the caller prints the driver's message.
  const auto failed = [&] {
    rows.push_back("failed: " + error.message);
    return rows;
  };
  DBVariant value;
  while (!recordset.IsEOF()) {
    // The row is appended after it has been read, so rows.size() is here the zero-based index of
    // the row about to be read.
    if (beforeRow)
      beforeRow(rows.size());
    // Sampled before each row's fields are read, so after the loop it tells how the last row was
    // reached. A result without rows leaves the caller's value as it was.
    blocksAtEnd = recordset.IsInBlocks();
    std::string row;
    for (size_t i = 0; i < cTypes.size(); ++i) {
      if (!recordset.GetFieldValueAs(static_cast<int>(i), cTypes[i], value, error))
        return failed();
      row += Shown(value) + "|";
    }
    rows.push_back(row);
    if (!recordset.MoveNext(error))
      return failed();
  }
  recordset.Close();
  return rows;
}

// Rows fetched in blocks read as the same values as rows fetched one by one,
// across block ends and with NULLs among them; a text longer than its
// column's declared width (SQLite keeps any length) goes on row by row from
// where it was met, and a long text column is read row by row throughout.
TEST_P(DatabaseOnDriver, RowsReadInBlocksGiveTheValuesOfTheRowByRowRead) {
  const bool sqlite = GetParam() == TestDriver::SQLite;
  Execute("CREATE TABLE tmRows (RowID " + m_db->GetSQLIntegerName() + " PRIMARY KEY, Number " +
          m_db->GetSQLIntegerName() + ", Amount " + m_db->GetSQLFloatName() + ", Stamp " + m_db->GetSQLDateTimeName() +
          ", Flag " + m_db->GetSQLBooleanName() + ", Word VARCHAR(4), Notice " + m_db->GetSQLMemoName() + ")");
  // Three blocks and a part; every seventh row NULL throughout.
  const std::string rows = std::to_string(2 * DBRecordset::kBlockRows + 500);
  // Row 10 becomes Number 10 * 37 % 1000 - 500 = -130, Amount 2.5, Stamp ten minutes past
  // midnight, a true Flag, Word 'w10' and 'notice 10'. Row 14 is divisible by 7, so those first
  // five are NULL, while Notice is filled in every row. The longest Word made here, such as 'w49',
  // has three characters and fits VARCHAR(4).
  const std::string values =
      "SELECT i, CASE WHEN i % 7 = 0 THEN NULL ELSE i * 37 % 1000 - 500 END, CASE WHEN i % 7 = 0 THEN NULL ELSE "
      "i * 0.25 END, CASE WHEN i % 7 = 0 THEN NULL ELSE " +
      std::string(sqlite ? "datetime('2024-01-01', '+' || i || ' minutes')"
                         : "TIMESTAMP '2024-01-01' + i * INTERVAL '1 minute'") +
      " END, CASE WHEN i % 7 = 0 THEN NULL WHEN i % 2 = 0 THEN " + m_db->GetTrueLiteral() + " ELSE " +
      m_db->GetFalseLiteral() + " END, CASE WHEN i % 7 = 0 THEN NULL ELSE 'w' || (i % 50) END, 'notice ' || i";
  // SQLite counts with a recursive query and PostgreSQL with generate_series; both yield i from 1
  // to the row count, so the same select list serves both.
  Execute(sqlite ? "INSERT INTO tmRows WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                       rows + ") " + values + " FROM n"
                 : "INSERT INTO tmRows " + values + " FROM generate_series(1, " + rows + ") AS s(i)");
  // Only SQLite gets the long text, as PostgreSQL would refuse to store it in VARCHAR(4). That is
  // why the Word case expects to leave the blocks on SQLite and to stay in them on PostgreSQL.
  if (sqlite)
    Execute("UPDATE tmRows SET Word = 'much longer than four' WHERE RowID = 1500");
  const struct {
    const char* column;
    ValueSubType subType;
    // Whether the read is still in blocks at the last row. The final case reads the integer column
    // as text and stays in blocks, so the type asked for need not be the column's own.
    bool blocksAtEnd;
  } kCases[] = {
      {"Number", ValueSubType::Integer, true}, {"Amount", ValueSubType::Float, true},
      {"Stamp", ValueSubType::DateTime, true}, {"Flag", ValueSubType::Boolean, true},
      {"Word", ValueSubType::String, !sqlite}, {"Notice", ValueSubType::String, false},
      {"Number", ValueSubType::String, true},
  };
  DBRecordset recordset(m_db->Connection());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.column);
    // The order is fixed by the key because the two reads are compared position by position, and
    // SQL promises no order without it.
    const std::string sql = std::string("SELECT ") + c.column + " FROM tmRows ORDER BY RowID";
    const int cType = GetValueSubTypeSQLCType(static_cast<int32_t>(c.subType));
    bool unused = false;
    bool blocksAtEnd = false;
    const std::vector<std::string> rowByRow = ReadRows(recordset, sql, {cType}, false, unused);
    // Two full blocks and 500 rows more, so the read crosses block ends and finishes in a partly
    // filled block. Asserted first, since two equally short lists would compare equal.
    ASSERT_EQ(rowByRow.size(), 2 * DBRecordset::kBlockRows + 500u);
    EXPECT_EQ(ReadRows(recordset, sql, {cType}, true, blocksAtEnd), rowByRow);
    EXPECT_EQ(blocksAtEnd, c.blocksAtEnd);
  }
  // Blocks hold field 0 in its type only.
  OdbcError error;
  // One C type is given for two selected columns. The three reads below are refused in turn: field
  // 1 was not bound, field 0 is asked for in another type, and GetFieldValue names no type at all.
  ASSERT_TRUE(recordset.OpenInBlocks("SELECT Number, Amount FROM tmRows", GetValueSubTypeSQLCType(1), error))
      << error.message;
  ASSERT_TRUE(recordset.IsInBlocks());
  DBVariant refused;
  EXPECT_FALSE(recordset.GetFieldValueAs(1, GetValueSubTypeSQLCType(2), refused, error));
  EXPECT_FALSE(recordset.GetFieldValueAs(0, GetValueSubTypeSQLCType(2), refused, error));
  EXPECT_FALSE(recordset.GetFieldValue(0, refused, error));
}

// Another connection changes the table while a read in blocks is under
// way, before the block where the read goes on row by row (a text longer
// than bound). The rows read are the table as the statement found it: none
// shifted, lost or read twice, none of the changed table.
TEST_P(DatabaseOnDriver, ARowByRowResumeReadsTheTableAsTheStatementFoundIt) {
  const bool sqlite = GetParam() == TestDriver::SQLite;
  const std::string sql = "SELECT RowID, Word FROM tmRows ORDER BY RowID";
  const std::vector<int> cTypes = {GetValueSubTypeSQLCType(static_cast<int32_t>(ValueSubType::Integer)),
                                   GetValueSubTypeSQLCType(static_cast<int32_t>(ValueSubType::String))};
  // Each change would upset a reader that ran the query again and skipped the rows already read.
  // After the delete it would miss ten rows, and after the insert, whose negative keys sort first,
  // it would repeat two. The update touches one row already read and one still to come.
  const char* kChanges[] = {
      "DELETE FROM tmRows WHERE RowID <= 10",
      "INSERT INTO tmRows (RowID, Word) VALUES (-1, 'new'), (-2, 'new')",
      "UPDATE tmRows SET Word = 'changed' WHERE RowID IN (5, 2000)",
  };
  // A separate connection makes the change, so it does not come from the session that is reading.
  const std::unique_ptr<CDBObjectDatabase> other = Connect();
  DBRecordset recordset(m_db->Connection());
  for (const char* change : kChanges) {
    SCOPED_TRACE(change);
    // The table is built anew for each change, so that every pass starts from the same 3000 rows.
    Execute("DROP TABLE IF EXISTS tmRows");
    Execute("CREATE TABLE tmRows (RowID " + m_db->GetSQLIntegerName() + " PRIMARY KEY, Word VARCHAR)");
    const std::string values = "SELECT i, 'w' || (i % 50)";
    Execute(sqlite ? "INSERT INTO tmRows WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "3000) " + values + " FROM n"
                   : "INSERT INTO tmRows " + values + " FROM generate_series(1, 3000) AS s(i)");
    // In the second block.
    Execute(std::string("UPDATE tmRows SET Word = ") + (sqlite ? "printf('%.2000c', 'x')" : "repeat('x', 2000)") +
            " WHERE RowID = 1500");
    bool unused = false;
    // Read while nothing else is happening, this is the table as the block read must still see it
    // after the other connection has changed it.
    const std::vector<std::string> found = ReadRows(recordset, sql, cTypes, false, unused);
    ASSERT_EQ(found.size(), 3000u);
    // Starts as true, so the check for false below passes only if ReadRows has reported it.
    bool blocksAtEnd = true;
    // The change is made just before the row with index 100 is read, well ahead of the long text
    // at index 1499. It is expected to succeed while the read is open, so the reader must not lock
    // the writer out.
    const std::vector<std::string> read = ReadRows(recordset, sql, cTypes, true, blocksAtEnd, [&](size_t row) {
      if (row == 100)
        EXPECT_TRUE(other->ExecuteWithRetries(change));
    });
    // Proves that the read really did leave the blocks. Without that, equal rows would say nothing
    // about the resume.
    EXPECT_FALSE(blocksAtEnd);
    EXPECT_EQ(read, found);
  }
}

// Row 1 is filled and row 2 keeps its NULLs. The text with quotes is compared as one plain value
// and finds nothing, whereas pasted into the SQL its OR would match both rows. A bound NULL finds
// nothing either, not even row 2, because in SQL a comparison with NULL is never true.
TEST_P(DatabaseOnDriver, APreparedStatementRunsWithEachBoundValueAsItIs) {
  CreateTable();
  Execute("UPDATE tmThing SET Stamp = '2023-12-31 12:30:05', Amount = 2.5, Name = 'O''Brien Žluť', Flag = 1 WHERE "
          "ThingID = 1");
  const struct {
    const char* condition;
    DBParameter parameter;
    bool hasRow;
  } kCases[] = {
      {"ThingID = ?", {DBParameterKind::Integer, DBVariant::MakeLong(2)}, true},
      {"Name = ?", {DBParameterKind::Text, DBVariant::MakeText("O'Brien Žluť")}, true},
      {"Name = ?", {DBParameterKind::Text, DBVariant::MakeText("x' OR '1'='1")}, false},
      {"Name = ?", {DBParameterKind::Text, DBVariant::MakeNull()}, false},
      {"Stamp = ?", {DBParameterKind::Timestamp, DBVariant::MakeTimestamp(SDateTime(2023, 12, 31, 12, 30, 5))}, true},
      {"Amount = ?", {DBParameterKind::Float, DBVariant::MakeDouble(2.5)}, true},
      {"Flag = ?", {DBParameterKind::Boolean, DBVariant::MakeLong(1)}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.condition);
    DBPreparedStatement statement(m_db->Connection());
    OdbcError error;
    ASSERT_TRUE(statement.Prepare(std::string("SELECT ThingID FROM tmThing WHERE ") + c.condition, error))
        << error.message;
    EXPECT_EQ(statement.GetParameterCount(), 1);
    DBVariant value;
    // Starts as the opposite of what is expected, so a call that forgets to set it fails the
    // check.
    bool hasRow = !c.hasRow;
    ASSERT_TRUE(statement.ExecuteFirstValue({c.parameter}, GetValueSubTypeSQLCType(1), value, hasRow, error))
        << error.message;
    EXPECT_EQ(hasRow, c.hasRow);
    if (c.hasRow) {
      // Only the ThingID condition begins with 'T', and it looks for row 2. The other conditions
      // that find a row match the filled row 1.
      EXPECT_EQ(value.longValue, c.condition[0] == 'T' ? 2 : 1);
    }
  }
  DBPreparedStatement statement(m_db->Connection());
  OdbcError error;
  // Drivers differ in when they notice an unknown column. The execution runs only if Prepare
  // succeeded, and the expectation holds if either step fails; both write to the same error, which
  // must name the column.
  EXPECT_FALSE(statement.Prepare("SELECT nosuchcolumn FROM tmThing WHERE ThingID = ?", error) && [&] {
    DBVariant value;
    bool hasRow = false;
    return statement.ExecuteFirstValue({{DBParameterKind::Integer, DBVariant::MakeLong(1)}}, 4, value, hasRow, error);
  }());
  EXPECT_NE(error.message.find("nosuchcolumn"), std::string::npos) << error.message;
  statement.Close();
  DBVariant value;
  bool hasRow = false;
  EXPECT_FALSE(statement.ExecuteFirstValue({}, 4, value, hasRow, error)) << "nothing is prepared";
}

// Each column is written and read back with the same type code: 8 for Name, 997 for Notice, 998
// for the SDateTime, 6 for the double and 1 for the bool. The pointer handed over has to match the
// code.
TEST_P(DatabaseOnDriver, SingleValuesRoundTrip) {
  CreateTable();
  // Accented letters, a dash outside ASCII and an apostrophe together test both the encoding and
  // the quoting of the text.
  std::string name = "Příliš žluťoučký kůň úpěl ďábelské ódy – O'Neil";
  std::string notice = "první řádek\r\ndruhý || řádek";
  SDateTime stamp{2024, 3, 5, 14, 2, 3};
  // Small enough to vanish in a fixed six-decimal notation, where it would be written as 0.000000.
  // It has to come back exactly equal.
  double amount = 1e-13;
  bool flag = true;
  const std::string where = "ThingID = 2";
  ASSERT_TRUE(m_db->SetValue(&name, 8, "Name", "tmThing", where));
  ASSERT_TRUE(m_db->SetValue(&notice, 997, "Notice", "tmThing", where));
  ASSERT_TRUE(m_db->SetValue(&stamp, 998, "Stamp", "tmThing", where));
  ASSERT_TRUE(m_db->SetValue(&amount, 6, "Amount", "tmThing", where));
  ASSERT_TRUE(m_db->SetValue(&flag, 1, "Flag", "tmThing", where));

  std::string nameBack;
  std::string noticeBack;
  SDateTime stampBack;
  double amountBack = 0;
  bool flagBack = false;
  ASSERT_TRUE(m_db->SelectValue(&nameBack, 8, "Name", "tmThing", where, ""));
  ASSERT_TRUE(m_db->SelectValue(&noticeBack, 997, "Notice", "tmThing", where, ""));
  ASSERT_TRUE(m_db->SelectValue(&stampBack, 998, "Stamp", "tmThing", where, ""));
  ASSERT_TRUE(m_db->SelectValue(&amountBack, 6, "Amount", "tmThing", where, ""));
  ASSERT_TRUE(m_db->SelectValue(&flagBack, 1, "Flag", "tmThing", where, ""));
  EXPECT_EQ(nameBack, name);
  // "||" is the stored line break, so a literal "||" comes back as one.
  EXPECT_EQ(noticeBack, "první řádek\r\ndruhý \r\n řádek");
  EXPECT_EQ(stampBack.year, 2024);
  EXPECT_EQ(stampBack.month, 3);
  EXPECT_EQ(stampBack.day, 5);
  EXPECT_EQ(stampBack.hour, 14);
  EXPECT_EQ(stampBack.minute, 2);
  EXPECT_EQ(stampBack.second, 3);
  EXPECT_EQ(amountBack, 1e-13);
  EXPECT_TRUE(flagBack);

  int32_t count = 0;
  ASSERT_TRUE(m_db->SelectValue(&count, 4, "COUNT(*)", "tmThing", "", ""));
  EXPECT_EQ(count, 2);
  int32_t first = 0;
  // Without a condition two rows qualify, and the value is taken from the first. The descending
  // order makes that row 2.
  ASSERT_TRUE(m_db->SelectValue(&first, 4, "ThingID", "tmThing", "", "ThingID DESC"));
  EXPECT_EQ(first, 2);
  EXPECT_TRUE(m_pauses.empty());
}

TEST_P(DatabaseOnDriver, LongTextsAreReadWhole) {
  CreateTable();
  std::string notice;
  // Appends until the text has at least 20000 bytes. The running number makes each line different,
  // so a lost, repeated or swapped piece shows in the comparison. There is no "||" in the text, so
  // it can come back unchanged.
  for (int i = 0; notice.size() < 20000; ++i)
    notice += "řádek " + std::to_string(i) + " ďábelské ódy\r\n";
  ASSERT_TRUE(m_db->SetValue(&notice, 997, "Notice", "tmThing", "ThingID = 1"));
  std::string back;
  ASSERT_TRUE(m_db->SelectValue(&back, 997, "Notice", "tmThing", "ThingID = 1", ""));
  EXPECT_EQ(back, notice);
}

TEST_P(DatabaseOnDriver, EmptyConditionUpdatesEveryRowAndEmptyResultLeavesTheValue) {
  CreateTable();
  int32_t amount = 7;
  // An empty condition means no restriction: both rows get 7, and the sum is 14.
  ASSERT_TRUE(m_db->SetValue(&amount, 4, "Amount", "tmThing", ""));
  int32_t sum = 0;
  ASSERT_TRUE(m_db->SelectValue(&sum, 4, "SUM(Amount)", "tmThing", "", ""));
  EXPECT_EQ(sum, 14);
  int32_t untouched = 42;
  // No row matches, so the call returns false and the variable keeps its 42. A caller can
  // therefore set a default beforehand, but must not take an unchanged variable for a value that
  // was read.
  EXPECT_FALSE(m_db->SelectValue(&untouched, 4, "ThingID", "tmThing", "ThingID = 99", ""));
  EXPECT_EQ(untouched, 42);
}

TEST_P(DatabaseOnDriver, FailedStatementIsTriedAHundredTimesThenReported) {
  LoadOptions::Current().Quiet = true;
  const std::string table = "tmMissing" + std::to_string(static_cast<int>(GetParam()));
  int32_t value = 1;
  EXPECT_FALSE(m_db->SetValue(&value, 4, "Amount", table, "ThingID = 1"));
  // A hundred tries have 99 pauses between them; none follows the last try. The first pause is 5
  // ms.
  ASSERT_EQ(m_pauses.size(), 99u);
  EXPECT_EQ(m_pauses.front(), std::chrono::milliseconds(5));
  m_pauses.clear();
  EXPECT_FALSE(m_db->SelectValue(&value, 4, "Amount", table, "ThingID = 2", ""));
  EXPECT_EQ(m_pauses.size(), 99u);
  const std::string log = m_log.NewText();
  // The log holds the full statement after a tab, with the value written into it, so the failing
  // SQL can be read from there.
  EXPECT_NE(log.find("\tUPDATE " + table + " SET Amount = 1 WHERE ThingID = 1"), std::string::npos);
  EXPECT_NE(log.find("\tSELECT Amount FROM " + table + " WHERE ThingID = 2"), std::string::npos);
}

// The fault plan refuses the nth statement of its kind, every retry of it
// included, and lets the others through; reads count as well as writes.
TEST_P(DatabaseOnDriver, AFaultPlanRefusesTheNthStatementOfItsKindWithItsRetries) {
  CreateTable();
  // Emptied so that the count of 99 below covers the refused update alone.
  m_pauses.clear();
  // Refuses the second UPDATE from here on. The update of row 1 is the first, the INSERT is not
  // counted, the update of row 2 is refused and that of row 3 is the third and goes through.
  m_db->SetStatementFault(StatementKind::Update, 2);
  int32_t amount = 3;
  EXPECT_TRUE(m_db->SetValue(&amount, 4, "Amount", "tmThing", "ThingID = 1"));
  EXPECT_TRUE(m_db->ExecuteWithRetries("INSERT INTO tmThing (ThingID) VALUES (3)"));
  EXPECT_FALSE(m_db->SetValue(&amount, 4, "Amount", "tmThing", "ThingID = 2"));
  EXPECT_EQ(m_pauses.size(), 99u) << "every retry is refused too";
  EXPECT_TRUE(m_db->SetValue(&amount, 4, "Amount", "tmThing", "ThingID = 3"));
  ASSERT_NE(m_db->GetStatementFault(), nullptr);
  EXPECT_TRUE(m_db->GetStatementFault()->HasFired());
  EXPECT_EQ(m_db->GetStatementFault()->RefusedStatement(), "UPDATE tmThing SET Amount = 3 WHERE ThingID = 2");
  // Retries are not counted as statements: three updates were seen, although the second was tried
  // a hundred times.
  EXPECT_EQ(m_db->GetStatementFault()->Seen(), 3);
  m_db->ClearStatementFault();
  EXPECT_EQ(m_db->GetStatementFault(), nullptr);
  // Rows 1 and 3 were updated, while the refused row 2 still has a NULL Amount.
  EXPECT_EQ(Count("tmThing", "Amount = 3"), 2);

  // With Any, a SELECT counts too. The first one is refused with all its retries and the second
  // goes through, finding the third row inserted above.
  m_db->SetStatementFault(StatementKind::Any, 1);
  int32_t count = 0;
  EXPECT_FALSE(m_db->SelectValue(&count, 4, "COUNT(*)", "tmThing", "", ""));
  EXPECT_TRUE(m_db->SelectValue(&count, 4, "COUNT(*)", "tmThing", "ThingID > 0", ""));
  EXPECT_EQ(count, 3);
  m_db->ClearStatementFault();

  // Leading blanks and letter case do not matter when the kind is told, and a statement outside
  // the four data kinds is Other.
  for (const auto& [sql, kind] :
       {std::pair{" select 1", StatementKind::Select}, std::pair{"INSERT INTO t", StatementKind::Insert},
        std::pair{"Update t", StatementKind::Update}, std::pair{"DELETE FROM t", StatementKind::Delete},
        std::pair{"CREATE TABLE t", StatementKind::Other}})
    EXPECT_EQ(ClassifyStatement(sql), kind) << sql;
}

// Answers true for SendCommit and reports every other setting as not found, so nothing else is
// switched by it.
class SendCommitOn : public DBParamsLookup {
public:
  std::optional<std::string> FindStrValue(std::string_view) const override { return std::nullopt; }
  std::optional<bool> FindBoolValue(std::string_view name) const override {
    return name == "SendCommit" ? std::optional<bool>(true) : std::nullopt;
  }
};

TEST_P(DatabaseOnDriver, SendCommitCommitsAndRollsBackAFailedStatement) {
  CreateTable();
  SendCommitOn params;
  // The database keeps the pointer to this local object, so it is set back to null below, before
  // the object goes out of scope.
  m_db->SetParamsTable(&params);
  LoadOptions::Current().Quiet = true;
  OdbcError error;
  // Leaves a failed statement behind. PostgreSQL refuses further statements in a transaction after
  // an error until it is rolled back, so the write below succeeds at its first try only if that
  // has been done.
  EXPECT_FALSE(m_db->ExecuteDataStatement("UPDATE tmNothing SET a = 1", error));
  std::string name = "after a failure";
  ASSERT_TRUE(m_db->SetValue(&name, 8, "Name", "tmThing", "ThingID = 1"));
  m_db->SetParamsTable(nullptr);
  ASSERT_TRUE(m_db->DBInit()); // a new session sees only committed data
  std::string back;
  ASSERT_TRUE(m_db->SelectValue(&back, 8, "Name", "tmThing", "ThingID = 1", ""));
  EXPECT_EQ(back, name);
  EXPECT_TRUE(m_pauses.empty());
}

// Supplies the driver parameter that the TEST_P bodies above are run with.
ZELKOR_ON_BOTH_DRIVERS(DatabaseOnDriver);

// The connection cannot succeed, and its message goes three ways: to the trace, to standard error
// and to the error log. Each must show the connect string with the password replaced by asterisks,
// and none may contain the password itself.
TEST(CDBDatabase, FailedOpenReportsMessage29952WithThePasswordMasked) {
  test::ErrorLogWatch watch;
  test::UsePrivateOdbcConfig();
  // Quiet has to be off here, or the message would not be expected on standard error.
  LoadOptions::Current().Quiet = false;
  CDBDatabase db;
  std::vector<std::chrono::milliseconds> pauses;
  db.SetSleeper([&](std::chrono::milliseconds pause) { pauses.push_back(pause); });
  db.SetConnectString("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Database=none;UID=u;pwd=TopSecret29952;");
  LogSettings& logSettings = AppLog::Process().Settings();
  std::string traced;
  logSettings.traceOn = true;
  // The hook writes to a local string, while the log settings belong to the process. It is removed
  // right after the open, and no ASSERT stands in between that could leave it in place with a
  // dangling reference.
  logSettings.traceLogHook = [&](std::string_view text) { traced.append(text).append("\n"); };
  testing::internal::CaptureStderr();
  EXPECT_FALSE(db.DBInit());
  const std::string shown = testing::internal::GetCapturedStderr();
  logSettings.traceOn = false;
  logSettings.traceLogHook = nullptr;
  EXPECT_NE(traced.find("CDBDatabase::DBInit - open Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;"
                        "Database=none;UID=u;pwd=*****;"),
            std::string::npos)
      << traced;
  EXPECT_EQ(traced.find("TopSecret29952"), std::string::npos);
  EXPECT_FALSE(db.IsOpen());
  // Exactly one pause of 10 ms: opening is tried far less often than a statement.
  EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(10)});
  EXPECT_NE(shown.find("Cannot open database from the data source 'Driver={PostgreSQL Unicode};Server=127.0.0.1;"
                       "Port=1;Database=none;UID=u;pwd=*****;'!"),
            std::string::npos)
      << shown;
  const std::string log = watch.NewText();
  EXPECT_NE(log.find("Port=1;Database=none;UID=u;pwd=*****;'!"), std::string::npos);
  EXPECT_EQ(log.find("TopSecret29952"), std::string::npos);
  EXPECT_EQ(shown.find("TopSecret29952"), std::string::npos);
  // A database that failed to open answers a query with false.
  int32_t value = 0;
  LoadOptions::Current().Quiet = true;
  EXPECT_FALSE(db.SelectValue(&value, 4, "1", "t", "", ""));
}

TEST(CDBDatabase, OpensWithoutTheOdbcPrefixReopensAndRestoresTheDsn) {
  test::FreshSQLiteDatabase fresh;
  ZELKOR_REQUIRE_DATABASE(fresh);
  CDBDatabase db;
  // The "odbc;" in front is no part of what the driver understands and has to be dropped before
  // connecting.
  db.SetConnectString("odbc;" + fresh.ConnectString());
  ASSERT_TRUE(db.DBInit());
  ASSERT_TRUE(db.ExecuteWithRetries("CREATE TABLE t (x INTEGER)"));
  // A second DBInit on an open database is allowed, and leaves it open.
  ASSERT_TRUE(db.DBInit()); // closes and opens again
  ASSERT_TRUE(db.IsOpen());
  db.DBDone();
  EXPECT_FALSE(db.IsOpen());
  EXPECT_EQ(db.GetDSN(), "");
  EXPECT_EQ(db.GetDisplayName(), fresh.FilePath());
  EXPECT_EQ(db.GetDriverKind(), DriverKind::SQLite); // kept after closing
}

// A program's metabase and the analysed data find their SQLite file or
// are refused naming it (and the data source that names it), the driver
// making no empty file; a connection that may make its file (a new
// metabase's) makes it, and then the refusing ones open it.
TEST(CDBDatabase, AMissingSQLiteFileIsNoSuchFileAndStaysUnmade) {
  LoadOptions::Current().Quiet = true;
  test::TempDir dir;
  const std::string missing = dir.File("Metabse.db");
  // Defines a data source that points at the missing file, so the second case reaches the file by
  // a data source name and not by a connect string.
  const test::PrivateDataSources sources("[Typo Data]\nDriver=SQLite3\nDatabase=" + missing + "\n");
  const auto noPause = [](std::chrono::milliseconds) {};
  CDBDatabase metabase;
  metabase.SetSleeper(noPause);
  metabase.SetConnectString("Driver={SQLite3};Database=" + missing + ";");
  // An ordinary connection has to be told to refuse a missing file, and the second text becomes
  // the hint in its message. The data mining database below refuses without such a call.
  metabase.RefuseMissingFile("metabase", "a new metabase is made by zelkor-new-metabase");
  CDBDataMiningDatabase data;
  data.SetSleeper(noPause);
  data.SetDSN("Typo Data");
  const struct {
    CDBDatabase* db;
    std::string logged;
  } refused[] = {
      {&metabase, "No such metabase '" + missing + "' (a new metabase is made by zelkor-new-metabase)!"},
      {&data, "No such data file '" + missing + "', the Database of the data source 'Typo Data'!"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.logged);
    // A new watch for each case, so the message of the first cannot satisfy the check of the
    // second.
    test::ErrorLogWatch watch;
    EXPECT_FALSE(c.db->DBInit());
    EXPECT_FALSE(c.db->IsOpen());
    EXPECT_NE(watch.NewText().find(c.logged), std::string::npos) << watch.NewText();
    // Opening a missing file through SQLite would normally create it, so the refusal has to come
    // before the driver is asked.
    EXPECT_FALSE(std::filesystem::exists(missing));
  }
  CDBDatabase maker;
  maker.SetConnectString("Driver={SQLite3};Database=" + missing + ";");
  ASSERT_TRUE(maker.DBInit());
  EXPECT_TRUE(std::filesystem::exists(missing));
  // The same two objects are used again: an earlier refusal is not remembered, and once the file
  // exists they open it.
  for (const auto& c : refused) {
    EXPECT_TRUE(c.db->DBInit()) << c.logged;
    c.db->DBDone();
  }
  maker.DBDone();
}

// DBInit reports success and IsConnected is true although nothing is open, so with access off
// neither proves that SQL can run; IsOpen does. The driver name does not exist, so a real attempt
// to connect would fail.
TEST(CDBDatabase, WithDatabaseAccessOffNothingOpensAndNoSqlRuns) {
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  CDBDataMiningDatabase db;
  db.SetConnectString("Driver={NoSuchDriver};");
  EXPECT_TRUE(db.DBInit());
  EXPECT_FALSE(db.IsOpen());
  EXPECT_TRUE(db.IsConnected());
  int32_t value = 3;
  EXPECT_FALSE(db.SetValue(&value, 4, "A", "t", ""));
  EXPECT_FALSE(db.SelectValue(&value, 4, "A", "t", "", ""));
  // Set back for the tests that follow. The checks above are all EXPECT, so a failure there still
  // reaches this line.
  ModuleEnvironment::Current().DatabaseAccessEnabled = true;
}

TEST(CDBDatabase, DataMiningRecordsetNeedsAnOpenedConnection) {
  LoadOptions::Current().Quiet = true;
  test::ErrorLogWatch watch;
  CDBDataMiningDatabase db;
  // DBInit was not called, so there is no connection to make a recordset for. The caller gets null
  // and the reason goes to the log.
  EXPECT_EQ(db.GetRecordset(true), nullptr);
  EXPECT_NE(watch.NewText().find("This operation cannot be processed in the offline mode!"), std::string::npos);
}

TEST(CDBDatabase, DataMiningRecordsetIsSharedAndReadsRows) {
  test::FreshSQLiteDatabase fresh;
  ZELKOR_REQUIRE_DATABASE(fresh);
  // The analysed data are never made by the connection.
  std::ofstream(fresh.FilePath()).close();
  // The empty file made above is enough, because SQLite takes a file of zero length as an empty
  // database.
  CDBDataMiningDatabase db;
  db.SetConnectString(fresh.ConnectString());
  ASSERT_TRUE(db.DBInit());
  ASSERT_TRUE(db.ExecuteWithRetries("CREATE TABLE d (x INTEGER)"));
  ASSERT_TRUE(db.ExecuteWithRetries("INSERT INTO d VALUES (4)"));
  DBRecordset* recordset = db.GetRecordset(false);
  ASSERT_NE(recordset, nullptr);
  OdbcError error;
  ASSERT_TRUE(recordset->Open("SELECT x FROM d", error)) << error.message;
  DBVariant value;
  ASSERT_TRUE(recordset->GetFieldValue(0, value, error));
  EXPECT_EQ(value.kind, DBVariantKind::Long);
  EXPECT_EQ(value.longValue, 4);
  // The database hands out one recordset and closes it on each request. Rows from an earlier call
  // must be used up before asking again.
  EXPECT_EQ(db.GetRecordset(false), recordset); // closed again for the next query
  EXPECT_FALSE(recordset->IsOpen());
}

} // namespace
} // namespace zelkor
