#include "db/DBRecordset.h"

#include <sql.h>
#include <sqlext.h>

#include <array>

#include "db/OdbcDiagnostics.h"
#include "db/OdbcFields.h"

namespace zelkor {

namespace {

enum class FetchAs { Bool, UChar, Short, Long, Single, Double, Timestamp, Text, Binary };

// ODBC 2 and ODBC 3 codes of dates and times both map to the timestamp.
FetchAs FetchKindFor(SQLSMALLINT sqlType) {
  switch (sqlType) {
    case SQL_BIT: return FetchAs::Bool;
    case SQL_TINYINT: return FetchAs::UChar;
    case SQL_SMALLINT: return FetchAs::Short;
    case SQL_INTEGER: return FetchAs::Long;
    case SQL_REAL: return FetchAs::Single;
    case SQL_FLOAT:
    case SQL_DOUBLE: return FetchAs::Double;
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP: return FetchAs::Timestamp;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return FetchAs::Binary;
    default: return FetchAs::Text; // texts, big integers, decimals
  }
}

// The C types a caller may ask for; the value comes as the driver converts it.
bool FetchKindForCType(SQLSMALLINT cType, FetchAs& fetchAs) {
  switch (cType) {
    case SQL_C_BIT: fetchAs = FetchAs::Bool; return true;
    case SQL_C_SHORT:
    case SQL_C_SSHORT: fetchAs = FetchAs::Short; return true;
    case SQL_C_LONG:
    case SQL_C_SLONG: fetchAs = FetchAs::Long; return true;
    case SQL_C_FLOAT: fetchAs = FetchAs::Single; return true;
    case SQL_C_DOUBLE: fetchAs = FetchAs::Double; return true;
    case SQL_C_DATE:
    case SQL_C_TIMESTAMP:
    case SQL_C_TYPE_DATE:
    case SQL_C_TYPE_TIMESTAMP: fetchAs = FetchAs::Timestamp; return true;
    case SQL_C_CHAR: fetchAs = FetchAs::Text; return true;
    case SQL_C_BINARY: fetchAs = FetchAs::Binary; return true;
    default: return false;
  }
}

bool IsWideType(SQLSMALLINT sqlType) {
  return sqlType == SQL_WCHAR || sqlType == SQL_WVARCHAR || sqlType == SQL_WLONGVARCHAR;
}

// Reads a character or binary field in pieces until the driver has no more.
bool ReadLongData(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, std::string& out, bool& isNull,
                  OdbcError& error) {
  out.clear();
  isNull = false;
  std::array<char, 4096> chunk{};
  const size_t terminator = cType == SQL_C_CHAR ? 1 : 0;
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(statement, column, cType, chunk.data(), static_cast<SQLLEN>(chunk.size()), &indicator);
    if (rc == SQL_NO_DATA)
      return true;
    if (!SQL_SUCCEEDED(rc)) {
      odbc::ReadDiagnostics(SQL_HANDLE_STMT, statement, error);
      return false;
    }
    if (indicator == SQL_NULL_DATA) {
      isNull = true;
      return true;
    }
    const size_t room = chunk.size() - terminator;
    size_t got = room;
    if (indicator != SQL_NO_TOTAL && static_cast<size_t>(indicator) < room)
      got = static_cast<size_t>(indicator);
    out.append(chunk.data(), got);
    if (rc == SQL_SUCCESS)
      return true;
  }
}

template <class T>
bool ReadFixed(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, T& value, bool& isNull, OdbcError& error) {
  SQLLEN indicator = 0;
  SQLRETURN rc = SQLGetData(statement, column, cType, &value, sizeof value, &indicator);
  if (!SQL_SUCCEEDED(rc)) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, statement, error);
    return false;
  }
  isNull = indicator == SQL_NULL_DATA;
  return true;
}

bool ReadField(SQLHSTMT statement, SQLUSMALLINT column, FetchAs fetchAs, bool wide, DBVariant& value,
               OdbcError& error) {
  bool isNull = false;
  bool ok = true;
  switch (fetchAs) {
    case FetchAs::Bool: {
      unsigned char bit = 0;
      ok = ReadFixed(statement, column, SQL_C_BIT, bit, isNull, error);
      value = DBVariant::MakeBool(bit != 0);
      break;
    }
    case FetchAs::UChar: {
      unsigned char number = 0;
      ok = ReadFixed(statement, column, SQL_C_UTINYINT, number, isNull, error);
      value = DBVariant::MakeUChar(number);
      break;
    }
    case FetchAs::Short: {
      SQLSMALLINT number = 0;
      ok = ReadFixed(statement, column, SQL_C_SSHORT, number, isNull, error);
      value = DBVariant::MakeShort(number);
      break;
    }
    case FetchAs::Long: {
      SQLINTEGER number = 0;
      ok = ReadFixed(statement, column, SQL_C_SLONG, number, isNull, error);
      value = DBVariant::MakeLong(number);
      break;
    }
    case FetchAs::Single: {
      SQLREAL number = 0;
      ok = ReadFixed(statement, column, SQL_C_FLOAT, number, isNull, error);
      value = DBVariant::MakeSingle(number);
      break;
    }
    case FetchAs::Double: {
      SQLDOUBLE number = 0;
      ok = ReadFixed(statement, column, SQL_C_DOUBLE, number, isNull, error);
      value = DBVariant::MakeDouble(number);
      break;
    }
    case FetchAs::Timestamp: {
      SQL_TIMESTAMP_STRUCT stamp{};
      ok = ReadFixed(statement, column, SQL_C_TYPE_TIMESTAMP, stamp, isNull, error);
      SDateTime when;
      when.year = static_cast<int16_t>(stamp.year);
      when.month = static_cast<uint8_t>(stamp.month);
      when.day = static_cast<uint8_t>(stamp.day);
      when.hour = static_cast<uint8_t>(stamp.hour);
      when.minute = static_cast<uint8_t>(stamp.minute);
      when.second = static_cast<uint8_t>(stamp.second);
      value = DBVariant::MakeTimestamp(when);
      break;
    }
    case FetchAs::Text: {
      std::string text;
      ok = ReadLongData(statement, column, SQL_C_CHAR, text, isNull, error);
      value = DBVariant::MakeText(std::move(text), wide ? DBVariantKind::WideString : DBVariantKind::NarrowString);
      break;
    }
    case FetchAs::Binary: {
      std::string bytes;
      ok = ReadLongData(statement, column, SQL_C_BINARY, bytes, isNull, error);
      value = DBVariant::MakeText(std::move(bytes), DBVariantKind::Binary);
      break;
    }
  }
  if (!ok)
    return false;
  if (isNull)
    value = DBVariant::MakeNull();
  return true;
}

} // namespace

DBRecordset::DBRecordset(OdbcConnection& connection) : m_connection(connection) {}

DBRecordset::~DBRecordset() { Close(); }

bool DBRecordset::Open(const std::string& sql, OdbcError& error) {
  Close();
  m_sql = sql;
  if (!m_connection.IsOpen()) {
    error.Clear();
    error.message = "The connection is not open";
    return false;
  }
  if (m_connection.IsRefused(sql, error))
    return false;
  OdbcHandle handle = OdbcHandle::NewStatement(m_connection, error);
  if (!handle)
    return false;
  SQLHSTMT statement = handle.Get();
  std::string text = sql;
  SQLRETURN rc =
      SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, statement, error);
    return false;
  }
  m_statement = std::move(handle);
  SQLSMALLINT count = 0;
  SQLNumResultCols(statement, &count);
  m_fieldCount = count;
  if (count == 0) {
    m_eof = true;
    return true;
  }
  if (!Fetch(error)) {
    Close();
    return false;
  }
  return true;
}

void DBRecordset::Close() {
  m_statement.Reset();
  m_fieldCount = 0;
  m_eof = true;
}

bool DBRecordset::MoveNext(OdbcError& error) {
  if (!m_statement || m_eof)
    return true;
  return Fetch(error);
}

bool DBRecordset::Fetch(OdbcError& error) {
  SQLRETURN rc = SQLFetch(m_statement.Get());
  if (rc == SQL_NO_DATA) {
    m_eof = true;
    return true;
  }
  if (!SQL_SUCCEEDED(rc)) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, m_statement.Get(), error);
    m_eof = true;
    return false;
  }
  m_eof = false;
  m_connection.NoteFetchedRow();
  return true;
}

bool DBRecordset::GetFieldValue(int index, DBVariant& value, OdbcError& error) {
  value = DBVariant{};
  if (!CheckField(index, error))
    return false;
  const auto column = static_cast<SQLUSMALLINT>(index + 1);
  SQLSMALLINT sqlType = 0;
  SQLULEN size = 0;
  SQLSMALLINT digits = 0;
  SQLSMALLINT nullable = 0;
  if (!SQL_SUCCEEDED(
          SQLDescribeCol(m_statement.Get(), column, nullptr, 0, nullptr, &sqlType, &size, &digits, &nullable))) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, m_statement.Get(), error);
    return false;
  }
  return ReadField(m_statement.Get(), column, FetchKindFor(sqlType), IsWideType(sqlType), value, error);
}

bool DBRecordset::GetFieldValueAs(int index, int cType, DBVariant& value, OdbcError& error) {
  value = DBVariant{};
  if (!CheckField(index, error))
    return false;
  return odbc::ReadFieldAs(m_statement.Get(), index, cType, value, error);
}

bool odbc::ReadFieldAs(void* statement, int index, int cType, DBVariant& value, OdbcError& error) {
  FetchAs fetchAs = FetchAs::Text;
  if (!FetchKindForCType(static_cast<SQLSMALLINT>(cType), fetchAs)) {
    error.Clear();
    error.message = "Unsupported C type " + std::to_string(cType);
    return false;
  }
  return ReadField(statement, static_cast<SQLUSMALLINT>(index + 1), fetchAs, false, value, error);
}

bool DBRecordset::CheckField(int index, OdbcError& error) const {
  if (m_statement && !m_eof && index >= 0 && index < m_fieldCount)
    return true;
  error.Clear();
  error.message = "No current record or no such field";
  return false;
}

} // namespace zelkor
