#include "db/DataRowReader.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "db/CDBDatabase.h"
#include "db/DBRecordset.h"
#include "db/FetchedNumbers.h"

namespace zelkor {

namespace {

// The C types a direct read may give; any other goes through the driver.
bool IsDirectCType(int cType) { return cType == SQL_C_SLONG || cType == SQL_C_DOUBLE || cType == SQL_C_CHAR; }

bool AllDirectCTypes(const std::vector<int>& cTypes) {
  for (int cType : cTypes)
    if (!IsDirectCType(cType))
      return false;
  return !cTypes.empty();
}

// A double holds every integer of this magnitude exactly.
constexpr sqlite3_int64 kExactDoubleIntegerMax = sqlite3_int64{1} << 53;

// The same value of the same kind, a double by its bits: the kinds a direct
// read gives.
bool SameValue(const DBVariant& a, const DBVariant& b) {
  if (a.kind != b.kind)
    return false;
  switch (a.kind) {
    case DBVariantKind::Null: return true;
    case DBVariantKind::Long: return a.longValue == b.longValue;
    case DBVariantKind::Double: return std::memcmp(&a.doubleValue, &b.doubleValue, sizeof(double)) == 0;
    case DBVariantKind::NarrowString: return a.text == b.text;
    default: return false;
  }
}

bool Failed(const std::string& message, OdbcError& error) {
  error.Clear();
  error.message = message;
  return false;
}

} // namespace

// One statement over the file, opened read-only on a connection of its own.
class DataRowReader::DirectRead {
public:
  ~DirectRead() {
    sqlite3_finalize(m_statement);
    sqlite3_close(m_db);
  }

  // False where the library cannot open the file or run the statement;
  // the driver then reads it.
  bool Open(const std::string& file, const std::string& sql, int fieldCount) {
    if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      return false;
    return sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &m_statement, nullptr) == SQLITE_OK &&
           sqlite3_column_count(m_statement) >= fieldCount && Step();
  }

  // The next row, or the end; false on any failure. At the first row (a
  // locked file included) the driver then reads from the start; later the
  // read fails, its state of the table gone with the statement.
  bool Step() {
    const int rc = sqlite3_step(m_statement);
    m_eof = rc == SQLITE_DONE;
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
  }

  bool IsEOF() const { return m_eof; }

  // Back to the first row, in the same state of the table: the statement
  // runs again on this connection while the first still holds its read.
  bool StartAgain() {
    sqlite3_stmt* again = nullptr;
    const bool prepared = sqlite3_prepare_v2(m_db, sqlite3_sql(m_statement), -1, &again, nullptr) == SQLITE_OK;
    std::swap(again, m_statement);
    const bool started = prepared && Step();
    sqlite3_finalize(again);
    return started;
  }

  std::string Failure() const { return sqlite3_errmsg(m_db); }

  // Field `index` as the driver would give it in `cType`, a number that is
  // not plain as the driver's text of it; false for a value whose driver
  // form is not told here for sure.
  bool Read(int index, int cType, DBVariant& value) const {
    // One call into the statement; the value's own accessors take no lock.
    sqlite3_value* field = sqlite3_column_value(m_statement, index);
    const int storage = sqlite3_value_type(field);
    // The kind and its field are set, the text emptied where it is none:
    // its buffer is kept for the next text.
    if (storage == SQLITE_NULL) {
      value.kind = DBVariantKind::Null;
      value.text.clear();
      return true;
    }
    if (cType == SQL_C_CHAR)
      return (storage == SQLITE_INTEGER || storage == SQLITE_TEXT) && ReadText(field, value);
    // A number is read from the driver's text of it: a text stays one, for
    // the reader to read as a number or refuse.
    if (storage == SQLITE_TEXT)
      return ReadText(field, value);
    if (storage != SQLITE_INTEGER)
      return false;
    const sqlite3_int64 number = sqlite3_value_int64(field);
    if (cType == SQL_C_SLONG) {
      if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
        value.kind = DBVariantKind::Long;
        value.longValue = static_cast<int32_t>(number);
        value.text.clear();
      } else {
        // Its digits, which the reader refuses as the driver's text.
        value.kind = DBVariantKind::NarrowString;
        value.text = std::to_string(number);
      }
      return true;
    }
    if (cType == SQL_C_DOUBLE && number >= -kExactDoubleIntegerMax && number <= kExactDoubleIntegerMax) {
      value.kind = DBVariantKind::Double;
      value.doubleValue = static_cast<double>(number);
      value.text.clear();
      return true;
    }
    return false;
  }

private:
  // A text with a NUL inside is left to the driver, which ends it there.
  static bool ReadText(sqlite3_value* field, DBVariant& value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(field));
    const auto bytes = static_cast<size_t>(sqlite3_value_bytes(field));
    if (text == nullptr || std::memchr(text, '\0', bytes) != nullptr)
      return false;
    value.kind = DBVariantKind::NarrowString;
    value.text.assign(text, bytes);
    return true;
  }

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_statement = nullptr;
  bool m_eof = true;
};

DataRowReader::DataRowReader(CDBDatabase& database) : m_database(database) {}

DataRowReader::~DataRowReader() { Close(); }

bool DataRowReader::Open(const std::string& sql, std::vector<int> cTypes, OdbcError& error) {
  Close();
  m_sql = sql;
  m_cTypes = std::move(cTypes);
  m_rowsRead = 0;
  m_checkedFields.clear();
  m_dataChanged = false;
  // Uncommitted changes of the program's own connection would be missed.
  if (m_database.GetDriverKind() == DriverKind::SQLite && !m_database.Connection().InTransaction() &&
      AllDirectCTypes(m_cTypes)) {
    const std::string file = m_database.SQLiteFile();
    auto direct = std::make_unique<DirectRead>();
    if (!file.empty() && direct->Open(file, m_sql, static_cast<int>(m_cTypes.size()))) {
      m_direct = std::move(direct);
      return true;
    }
  }
  return OpenThroughDriver(error);
}

bool DataRowReader::IsEOF() const {
  if (m_direct != nullptr)
    return m_direct->IsEOF();
  return m_recordset == nullptr || m_recordset->IsEOF();
}

bool DataRowReader::MoveNext(OdbcError& error) {
  if (m_direct == nullptr) {
    m_checkedFields.clear();
    return m_recordset == nullptr || m_recordset->MoveNext(error);
  }
  if (m_direct->IsEOF())
    return true;
  ++m_rowsRead;
  if (m_direct->Step())
    return true;
  // Rows were given from a state of the table the failed statement no
  // longer holds: no driver's read can be checked against them.
  Failed(m_direct->Failure(), error);
  m_direct.reset();
  return false;
}

bool DataRowReader::ReadField(int index, DBVariant& value, OdbcError& error) {
  if (index < 0 || static_cast<size_t>(index) >= m_cTypes.size() || IsEOF()) {
    error.Clear();
    error.message = "No current record or no such field";
    return false;
  }
  const int cType = m_cTypes[static_cast<size_t>(index)];
  if (m_direct != nullptr && m_direct->Read(index, cType, value))
    return NumberFromFetchedText(cType, value, error);
  if (m_direct != nullptr && !GoOnThroughDriver(error))
    return false;
  if (static_cast<size_t>(index) < m_checkedFields.size() && m_checkedFields[static_cast<size_t>(index)]) {
    value = *m_checkedFields[static_cast<size_t>(index)];
    return true;
  }
  return m_recordset->GetFieldValueAs(index, FetchedCType(cType), value, error) &&
         NumberFromFetchedText(cType, value, error);
}

void DataRowReader::Close() {
  m_direct.reset();
  m_checkedFields.clear();
  if (m_recordset != nullptr)
    m_recordset->Close();
  m_recordset.reset();
}

bool DataRowReader::GoOnThroughDriver(OdbcError& error) {
  // The driver's read starts before the direct one lets its state go.
  const std::unique_ptr<DirectRead> given = std::move(m_direct);
  return OpenThroughDriver(error) && CatchUpWith(*given, error);
}

bool DataRowReader::OpenThroughDriver(OdbcError& error) {
  std::vector<int> fetched;
  for (int cType : m_cTypes)
    fetched.push_back(FetchedCType(cType));
  m_recordset = std::make_unique<DBRecordset>(m_database.Connection());
  return m_recordset->OpenInBlocks(m_sql, fetched, error);
}

bool DataRowReader::CatchUpWith(DirectRead& given, OdbcError& error) {
  // At the first row (a float column makes most hand-overs there) the
  // direct read stands where the driver's starts.
  if (m_rowsRead > 0 && !given.StartAgain())
    return Failed(given.Failure(), error);
  for (int64_t row = 0;; ++row) {
    if (!DriverRowMatches(given, row, error))
      return false;
    if (row == m_rowsRead)
      return true;
    if (!given.Step())
      return Failed(given.Failure(), error);
    if (!m_recordset->MoveNext(error))
      return false;
  }
}

bool DataRowReader::RefuseChangedRow(int64_t row, OdbcError& error) {
  m_dataChanged = true;
  return Failed("The data changed while they were read: row " + std::to_string(row + 1) +
                    " no longer holds the values read from it",
                error);
}

bool DataRowReader::DriverRowMatches(const DirectRead& given, int64_t row, OdbcError& error) {
  const bool current = row == m_rowsRead;
  if (current)
    m_checkedFields.assign(m_cTypes.size(), std::nullopt);
  if (given.IsEOF() || m_recordset->IsEOF())
    return RefuseChangedRow(row, error);
  DBVariant direct;
  DBVariant driven;
  for (size_t i = 0; i < m_cTypes.size(); ++i) {
    const int index = static_cast<int>(i);
    // A value the direct read cannot tell, or one it refuses, was never
    // given by it.
    OdbcError refused;
    if (!given.Read(index, m_cTypes[i], direct) || !NumberFromFetchedText(m_cTypes[i], direct, refused))
      continue;
    if (!m_recordset->GetFieldValueAs(index, FetchedCType(m_cTypes[i]), driven, error))
      return false;
    if (!NumberFromFetchedText(m_cTypes[i], driven, refused) || !SameValue(direct, driven))
      return RefuseChangedRow(row, error);
    if (current)
      m_checkedFields[i] = driven;
  }
  return true;
}

} // namespace zelkor
