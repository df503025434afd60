#include "db/DataRowReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "db/CDBObjectDatabase.h"
#include "db/DBRecordset.h"
#include "db/FetchedNumbers.h"
#include "schema/system/ValueSubTypes.h"
#include "support/DatabaseFixture.h"

namespace zelkor {
namespace {

using test::TestDriver;

// A value with its kind, a double by its bits, so that two reads compare whole.
std::string Shown(const DBVariant& value) {
  std::string text = std::to_string(static_cast<int>(value.kind)) + ":";
  switch (value.kind) {
    case DBVariantKind::Long: return text + std::to_string(value.longValue);
    case DBVariantKind::Double: {
      char bits[32];
      std::snprintf(bits, sizeof bits, "%a", value.doubleValue);
      return text + bits;
    }
    default: return text + value.text;
  }
}

int CTypeOf(ValueSubType subType) { return GetValueSubTypeSQLCType(static_cast<int32_t>(subType)); }

class DataRowReaderOnDriver : public test::DatabaseFixture<CDBObjectDatabase> {
protected:
  // Every row's fields as the driver gives them one by one.
  std::vector<std::string> ReadByDriver(const std::string& sql, const std::vector<int>& cTypes) {
    std::vector<std::string> rows;
    DBRecordset recordset(m_db->Connection());
    OdbcError error;
    if (!recordset.Open(sql, error))
      return {"failed to open: " + error.message};
    for (DBVariant value; !recordset.IsEOF();) {
      std::string row;
      for (size_t i = 0; i < cTypes.size(); ++i) {
        if (!recordset.GetFieldValueAs(static_cast<int>(i), cTypes[i], value, error))
          return rows.push_back("failed: " + error.message), rows;
        row += Shown(value) + "|";
      }
      rows.push_back(row);
      if (!recordset.MoveNext(error))
        return rows.push_back("failed: " + error.message), rows;
    }
    return rows;
  }

  // The same through the reader; `directAtEnd` tells whether the last row
  // still came straight from the library. `beforeField` is called before
  // each field is read, with the row's and the field's index.
  std::vector<std::string> ReadByReader(const std::string& sql, const std::vector<int>& cTypes, bool& directAtEnd,
                                        const std::function<void(size_t, size_t)>& beforeField = {}) {
    std::vector<std::string> rows;
    DataRowReader reader(*m_db);
    OdbcError error;
    if (!reader.Open(sql, cTypes, error))
      return {"failed to open: " + error.message};
    for (DBVariant value; !reader.IsEOF();) {
      std::string row;
      for (size_t i = 0; i < cTypes.size(); ++i) {
        if (beforeField)
          beforeField(rows.size(), i);
        if (!reader.ReadField(static_cast<int>(i), value, error))
          return rows.push_back((IsRefusedValue(error) ? "refused " + error.state + ": " : "failed: ") + error.message),
                 rows;
        row += Shown(value) + "|";
      }
      rows.push_back(row);
      directAtEnd = reader.IsDirect();
      if (!reader.MoveNext(error))
        return rows.push_back("failed: " + error.message), rows;
    }
    return rows;
  }

  // Rows 1 .. n: numbers with NULLs, floats, short texts with NULLs.
  void FillRows(int rows) {
    Execute("CREATE TABLE tmData (RowID " + m_db->GetSQLIntegerName() + " PRIMARY KEY, Number " +
            m_db->GetSQLIntegerName() + ", Amount " + m_db->GetSQLFloatName() + ", Word VARCHAR(20))");
    const bool sqlite = GetParam() == TestDriver::SQLite;
    const std::string values = "SELECT i, CASE WHEN i % 7 = 0 THEN NULL ELSE i * 37 % 1000 - 500 END, i * 0.1, "
                               "CASE WHEN i % 5 = 0 THEN NULL ELSE 'w' || (i % 50) END";
    const std::string n = std::to_string(rows);
    Execute(sqlite ? "INSERT INTO tmData WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
                         ") " + values + " FROM n"
                   : "INSERT INTO tmData " + values + " FROM generate_series(1, " + n + ") AS s(i)");
  }
};

// Several fields in their types read as the driver reads them, across
// block ends; over a SQLite file straight from the library to the end,
// except where a value's driver form is not the library's (floats).
TEST_P(DataRowReaderOnDriver, GivesTheValuesOfTheDriversOwnRead) {
  const bool sqlite = GetParam() == TestDriver::SQLite;
  FillRows(2 * DBRecordset::kBlockRows + 300);
  const struct {
    const char* columns;
    std::vector<int> cTypes;
    bool directOnSQLite;
  } kCases[] = {
      {"Number, Word", {CTypeOf(ValueSubType::Integer), CTypeOf(ValueSubType::String)}, true},
      {"Word, Number, Number", {CTypeOf(ValueSubType::String), CTypeOf(ValueSubType::String), CTypeOf(ValueSubType::Float)},
       true},
      {"Number, Amount", {CTypeOf(ValueSubType::Integer), CTypeOf(ValueSubType::Float)}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.columns);
    const std::string sql = std::string("SELECT ") + c.columns + " FROM tmData ORDER BY RowID";
    const std::vector<std::string> expected = ReadByDriver(sql, c.cTypes);
    ASSERT_EQ(expected.size(), 2 * DBRecordset::kBlockRows + 300u);
    bool directAtEnd = false;
    EXPECT_EQ(ReadByReader(sql, c.cTypes, directAtEnd), expected);
    EXPECT_EQ(directAtEnd, sqlite && c.directOnSQLite);
  }
  // A statement that fails says so through the driver.
  DataRowReader reader(*m_db);
  OdbcError error;
  EXPECT_FALSE(reader.Open("SELECT Nothing FROM tmData", {CTypeOf(ValueSubType::Integer)}, error));
  EXPECT_FALSE(error.message.empty());
}

// A value that its number type cannot hold is refused, named, on every
// path: straight from SQLite's library, through the driver (in a
// transaction), and on PostgreSQL; the drivers' own reads wrap it, cut it,
// or read a text as NULL, 0 or the number it begins with. A text that
// states a number is read as that number.
TEST_P(DataRowReaderOnDriver, RefusesAValueItsNumberTypeCannotHold) {
  const bool sqlite = GetParam() == TestDriver::SQLite;
  Execute("CREATE TABLE tmValues (RowID " + m_db->GetSQLIntegerName() + " PRIMARY KEY, Number " +
          m_db->GetSQLIntegerName() + ", Word VARCHAR(40))");
  Execute("INSERT INTO tmValues VALUES (1, 1, '1')");
  Execute("INSERT INTO tmValues VALUES (2, NULL, NULL)");
  Execute("INSERT INTO tmValues VALUES (3, 3, '3')");
  constexpr char kWide[] = "is beyond the integers of 32 bits (-2147483648 to 2147483647)";
  const struct {
    const char* column;
    const char* value;
    ValueSubType readAs;
    std::string read; // the second row as read, or its refusal
    bool sqliteOnly;  // a value PostgreSQL's column cannot hold
  } kCases[] = {
      {"Number", "5000000000", ValueSubType::Integer, std::string("refused 22003: the value '5000000000' ") + kWide,
       true},
      {"Number", "-9223372036854775808", ValueSubType::Integer,
       std::string("refused 22003: the value '-9223372036854775808' ") + kWide, true},
      {"Number", "2.5", ValueSubType::Integer, "refused 22018: the value '2.5' is not a whole number", true},
      {"Number", "1e20", ValueSubType::Integer, std::string("refused 22003: the value '1.0e+20' ") + kWide, true},
      {"Word", "'3000000000'", ValueSubType::Integer, std::string("refused 22003: the value '3000000000' ") + kWide,
       false},
      {"Word", "'12x'", ValueSubType::Integer, "refused 22018: the value '12x' is not a number", false},
      {"Word", "'0x1A'", ValueSubType::Float, "refused 22018: the value '0x1A' is not a number", false},
      {"Word", "'abc'", ValueSubType::Float, "refused 22018: the value 'abc' is not a number", false},
      {"Word", "''", ValueSubType::Float, "refused 22018: the value '' is not a number", false},
      {"Word", "'1e400'", ValueSubType::Float, "refused 22003: the value '1e400' is beyond the range of a double",
       false},
      {"Word", "' +46 '", ValueSubType::Integer, "4:46", false},
      {"Word", "'2.1e1'", ValueSubType::Integer, "4:21", false},
      {"Word", "'-0.5e1'", ValueSubType::Float, "6:-0x1.4p+2", false},
  };
  for (const auto& c : kCases) {
    if (c.sqliteOnly && !sqlite)
      continue;
    SCOPED_TRACE(c.value);
    Execute(std::string("UPDATE tmValues SET ") + c.column + " = " + c.value + " WHERE RowID = 2");
    const std::string sql = std::string("SELECT ") + c.column + " FROM tmValues ORDER BY RowID";
    const std::vector<int> cTypes = {CTypeOf(c.readAs)};
    for (const bool inTransaction : {false, sqlite}) {
      SCOPED_TRACE(inTransaction ? "through the driver" : "");
      if (inTransaction)
        ASSERT_TRUE(m_db->BeginTransaction());
      bool directAtEnd = false;
      const std::vector<std::string> rows = ReadByReader(sql, cTypes, directAtEnd);
      if (inTransaction)
        m_db->RollbackTransaction();
      ASSERT_GE(rows.size(), 2u);
      EXPECT_EQ(rows[1], c.read + (c.read.find("refused") == 0 ? "" : "|"));
    }
    Execute(std::string("UPDATE tmValues SET ") + c.column + " = NULL WHERE RowID = 2");
  }
}

ZELKOR_ON_BOTH_DRIVERS(DataRowReaderOnDriver);

class DataRowReaderOnSQLite : public DataRowReaderOnDriver {};

// SQLite keeps any value in any column. A value whose driver form the
// library does not give for sure makes the read go on through the driver
// from its row, with the driver's values; the others stay direct.
TEST_P(DataRowReaderOnSQLite, GoesOnThroughTheDriverFromAValueItCannotTell) {
  FillRows(2000);
  const struct {
    const char* value;
    ValueSubType readAs;
    bool directAtEnd;
  } kCases[] = {
      {"-2147483648", ValueSubType::Integer, true},
      {"9007199254740993", ValueSubType::Float, false}, {"-9007199254740992", ValueSubType::Float, true},
      {"12345", ValueSubType::String, true},        {"'Žluť'", ValueSubType::String, true},
      {"''", ValueSubType::String, true},           {"2.5", ValueSubType::String, false},
      {"X'41'", ValueSubType::String, false},       {"'a' || char(0) || 'b'", ValueSubType::String, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    Execute(std::string("UPDATE tmData SET Number = ") + c.value + " WHERE RowID = 1500");
    const std::string sql = "SELECT Word, Number FROM tmData ORDER BY RowID";
    const std::vector<int> cTypes = {CTypeOf(ValueSubType::String), CTypeOf(c.readAs)};
    const std::vector<std::string> expected = ReadByDriver(sql, cTypes);
    ASSERT_EQ(expected.size(), 2000u);
    bool directAtEnd = false;
    EXPECT_EQ(ReadByReader(sql, cTypes, directAtEnd), expected);
    EXPECT_EQ(directAtEnd, c.directAtEnd);
  }
}

// Another connection changes the table while the direct read is under way,
// right before the reader meets a value only the driver reads (a fraction
// among whole numbers late in the rows, or a REAL in the first row). The driver's
// read starts on the changed table: the rows read give the changed table
// whole where the rows already given are unchanged, and the read is refused
// where they are not; never rows of both.
TEST_P(DataRowReaderOnSQLite, GivesTheRowsOfOneStateOfTheTable) {
  // Readers and a writer side by side, as another process writes the file.
  Execute("PRAGMA journal_mode=WAL");
  const struct {
    const char* name;
    const char* columns;
    ValueSubType secondAs;
    const char* change;
    size_t changeAtRow;
    size_t changeAtField;
    bool refused;
  } kCases[] = {
      {"rows given are deleted before a late hand-over", "Number", ValueSubType::Float,
       "DELETE FROM tmData WHERE RowID <= 10", 1000, 0, true},
      {"a row given changes before a late hand-over", "Number", ValueSubType::Float,
       "UPDATE tmData SET Number = -1 WHERE RowID = 2000", 2100, 0, true},
      {"a row not yet given changes before a late hand-over", "Number", ValueSubType::Float,
       "UPDATE tmData SET Number = -1 WHERE RowID = 2800", 1000, 0, false},
      {"the first row is deleted between its fields", "Amount", ValueSubType::Float,
       "DELETE FROM tmData WHERE RowID = 1", 0, 1, true},
      {"a later row changes between the first row's fields", "Amount", ValueSubType::Float,
       "UPDATE tmData SET Amount = 0.5 WHERE RowID = 2", 0, 1, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Execute("DROP TABLE IF EXISTS tmData");
    FillRows(3000);
    Execute("UPDATE tmData SET Number = 2.5 WHERE RowID = 2501");
    const std::string sql = std::string("SELECT RowID, ") + c.columns + " FROM tmData ORDER BY RowID";
    const std::vector<int> cTypes = {CTypeOf(ValueSubType::Integer), CTypeOf(c.secondAs)};
    bool directAtEnd = false;
    const std::vector<std::string> rows =
        ReadByReader(sql, cTypes, directAtEnd, [&](size_t row, size_t field) {
          if (row == c.changeAtRow && field == c.changeAtField)
            Execute(c.change);
        });
    const std::vector<std::string> changed = ReadByDriver(sql, cTypes);
    if (c.refused) {
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows.back().rfind("failed: The data changed while they were read", 0), 0u) << rows.back();
    } else {
      EXPECT_EQ(rows, changed);
    }
  }
}

ZELKOR_ON_SQLITE(DataRowReaderOnSQLite);

} // namespace
} // namespace zelkor
