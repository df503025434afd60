/*
 * Prepares one SQL statement on its own ODBC handle and runs it repeatedly, giving back the first
 * field of the first row. Prepare must succeed before ExecuteFirstValue; each run then drops the
 * previous cursor and bindings, binds fresh buffers, executes, fetches once and closes the cursor,
 * while the prepared statement stays. The connection is held by reference and must outlive the
 * object. Both steps first ask the connection whether the statement is refused, before the driver
 * sees it.
 */
#include "db/DBPreparedStatement.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstdio>

#include "db/OdbcDiagnostics.h"
#include "db/OdbcFields.h"

namespace zelkor {

namespace {

// The buffers of one bound value; they stay put until the statement ran.
struct BoundValue {
  // SQLBindParameter keeps the addresses of these members, and the driver reads them only in
  // SQLExecute.
  SQLINTEGER integer = 0;
  SQLDOUBLE number = 0;
  std::string text;
  SQLLEN indicator = 0;
};

// The number a Boolean or Integer parameter holds.
SQLINTEGER IntegerOf(const DBVariant& value) {
  // Kinds not listed, null among them, give 0; for a null the indicator makes the driver ignore
  // the number.
  switch (value.kind) {
    case DBVariantKind::Bool: return value.boolValue ? 1 : 0;
    case DBVariantKind::UChar: return value.ucharValue;
    case DBVariantKind::Short: return value.shortValue;
    case DBVariantKind::Long: return value.longValue;
    default: return 0;
  }
}

// Integer kinds widen through IntegerOf: a Long of 7 is bound as 7.0.
SQLDOUBLE NumberOf(const DBVariant& value) {
  switch (value.kind) {
    case DBVariantKind::Single: return value.singleValue;
    case DBVariantKind::Double: return value.doubleValue;
    default: return IntegerOf(value);
  }
}

bool Bind(SQLHSTMT statement, SQLUSMALLINT marker, const DBParameter& parameter, BoundValue& bound) {
  const bool isNull = parameter.value.IsNull();
  bound.indicator = isNull ? SQL_NULL_DATA : 0;
  SQLSMALLINT cType = SQL_C_CHAR;
  SQLSMALLINT sqlType = SQL_VARCHAR;
  SQLULEN size = 0;
  SQLSMALLINT digits = 0;
  SQLPOINTER buffer = nullptr;
  SQLLEN bufferLength = 0;
  switch (parameter.kind) {
    case DBParameterKind::Integer:
    case DBParameterKind::Boolean:
      bound.integer = IntegerOf(parameter.value);
      cType = SQL_C_SLONG;
      sqlType = parameter.kind == DBParameterKind::Boolean ? SQL_BIT : SQL_INTEGER;
      buffer = &bound.integer;
      break;
    case DBParameterKind::Float:
      bound.number = NumberOf(parameter.value);
      cType = SQL_C_DOUBLE;
      sqlType = SQL_DOUBLE;
      buffer = &bound.number;
      size = 15;
      break;
    case DBParameterKind::Timestamp: {
      // As the text the engines store and compare ("YYYY-MM-DD HH:MM:SS"):
      // a bound timestamp structure gains fractions of a second on some
      // drivers and no longer equals a stored text.
      const SDateTime& when = parameter.value.timestamp;
      char text[32];
      std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", when.year, unsigned{when.month},
                    unsigned{when.day}, unsigned{when.hour}, unsigned{when.minute}, unsigned{when.second});
      // A null value is formatted too, but the text is dropped and the indicator stays
      // SQL_NULL_DATA.
      bound.text = isNull ? std::string() : std::string(text);
      if (!isNull)
        bound.indicator = static_cast<SQLLEN>(bound.text.size());
      buffer = bound.text.data();
      bufferLength = static_cast<SQLLEN>(bound.text.size());
      // The length of the formatted text: ten characters of date, a blank and eight of time.
      size = 19;
      break;
    }
    case DBParameterKind::Text:
      bound.text = parameter.value.text;
      if (!isNull)
        bound.indicator = static_cast<SQLLEN>(bound.text.size());
      buffer = bound.text.data();
      bufferLength = static_cast<SQLLEN>(bound.text.size());
      // Many drivers reject a VARCHAR parameter of column size 0, so an empty text declares 1
      // while its indicator still says 0.
      size = bound.text.empty() ? 1 : bound.text.size();
      break;
  }
  return SQL_SUCCEEDED(SQLBindParameter(statement, marker, SQL_PARAM_INPUT, cType, sqlType, size, digits, buffer,
                                        bufferLength, &bound.indicator));
}

} // namespace

DBPreparedStatement::DBPreparedStatement(OdbcConnection& connection) : m_connection(connection) {}

DBPreparedStatement::~DBPreparedStatement() { Close(); }

bool DBPreparedStatement::Prepare(const std::string& sql, OdbcError& error) {
  // The old statement goes first, so a failure below leaves nothing prepared.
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
  // SQLPrepare takes a pointer to non-const characters, hence the copy.
  std::string text = sql;
  if (!SQL_SUCCEEDED(
          SQLPrepare(handle.Get(), reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())))) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, handle.Get(), error);
    return false;
  }
  SQLSMALLINT count = 0;
  // A driver that cannot count the markers does not fail the preparation; the count is then 0.
  if (!SQL_SUCCEEDED(SQLNumParams(handle.Get(), &count)))
    count = 0;
  m_parameterCount = count;
  // The handle is handed over only now; on the earlier returns the local one releases it.
  m_statement = std::move(handle);
  return true;
}

void DBPreparedStatement::Close() {
  m_statement.Reset();
  m_parameterCount = 0;
}

bool DBPreparedStatement::ExecuteFirstValue(const std::vector<DBParameter>& parameters, int cType, DBVariant& value,
                                            bool& hasRow, OdbcError& error) {
  value = DBVariant{};
  hasRow = false;
  if (!m_statement) {
    error.Clear();
    error.message = "The statement is not prepared";
    return false;
  }
  if (m_connection.IsRefused("EXECUTE " + m_sql, error))
    return false;
  SQLHSTMT statement = m_statement.Get();
  SQLFreeStmt(statement, SQL_CLOSE);
  // The bindings of the last run point to buffers that no longer exist, so they are removed before
  // new ones are set.
  SQLFreeStmt(statement, SQL_RESET_PARAMS);
  // Sized once and never grown: moving an element would invalidate the addresses already bound.
  std::vector<BoundValue> bound(parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i) {
    // ODBC numbers markers from 1, the vector from 0.
    if (!Bind(statement, static_cast<SQLUSMALLINT>(i + 1), parameters[i], bound[i])) {
      odbc::ReadDiagnostics(SQL_HANDLE_STMT, statement, error);
      return false;
    }
  }
  SQLRETURN rc = SQLExecute(statement);
  // ODBC reports an UPDATE or DELETE that touched no rows this way; it counts as success without a
  // row.
  if (rc == SQL_NO_DATA)
    return true;
  if (!SQL_SUCCEEDED(rc)) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, statement, error);
    return false;
  }
  rc = SQLFetch(statement);
  bool read = true;
  if (SQL_SUCCEEDED(rc)) {
    hasRow = true;
    // Field 0 is read while the cursor is still on the row, so the cursor is closed only
    // afterwards. `hasRow` stays true even if this read fails.
    read = odbc::ReadFieldAs(statement, 0, cType, value, error);
  } else if (rc != SQL_NO_DATA) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, statement, error);
    read = false;
  }
  // Ends the cursor but keeps the prepared statement for the next run. Diagnostics are read before
  // this, since another call on the handle would discard them.
  SQLFreeStmt(statement, SQL_CLOSE);
  return read;
}

} // namespace zelkor
