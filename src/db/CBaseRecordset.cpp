/*
 * Runs the life of a catalog result: a derived set allocates a statement, calls its catalog
 * function on it and fetches the first row, and MoveNext then steps on. Fetch copies the row's
 * columns into m_row as texts before ReadBoundFields lets the derived set pick its fields from
 * them through CellText and CellNumber. A column that fails to read keeps its error in its cell
 * and matters only when that cell is asked for. The end of the data, a failed fetch and Close set
 * m_eof and clear the bound fields.
 */
#include "db/CBaseRecordset.h"

#include <sql.h>
#include <sqlext.h>

#include <array>
#include <charconv>

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBDatabase.h"
#include "db/DatabaseSwitches.h"
#include "db/OdbcDiagnostics.h"

namespace zelkor {

namespace {

// Reads one column of the current row as text, in pieces of any length.
void ReadCell(SQLHSTMT statement, SQLUSMALLINT column, std::string& text, std::string& errorText) {
  text.clear();
  std::array<char, 1024> chunk{};
  // SQLGetData continues the same column on each call. A value of 2500 characters arrives as 1023,
  // 1023 and 454, with only the last piece returning SQL_SUCCESS.
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc =
        SQLGetData(statement, column, SQL_C_CHAR, chunk.data(), static_cast<SQLLEN>(chunk.size()), &indicator);
    if (rc == SQL_NO_DATA)
      return;
    if (!SQL_SUCCEEDED(rc)) {
      OdbcError error;
      odbc::ReadDiagnostics(SQL_HANDLE_STMT, statement, error);
      errorText = error.message;
      return;
    }
    if (indicator == SQL_NULL_DATA)
      return;
    const size_t room = chunk.size() - 1; // the driver ends each piece with a NUL
    // The indicator is the length still left before this call, or SQL_NO_TOTAL, so it counts as
    // the piece's size only when it is below the room.
    size_t got = room;
    if (indicator != SQL_NO_TOTAL && static_cast<size_t>(indicator) < room)
      got = static_cast<size_t>(indicator);
    text.append(chunk.data(), got);
    if (rc == SQL_SUCCESS)
      return;
  }
}

} // namespace

// Only a reference is kept, so the connection must outlive the recordset.
CBaseRecordset::CBaseRecordset(CDBDatabase& database) : m_connection(database.Connection()) {}

// The derived part is already gone here, so Close reaches the base's empty ClearBoundFields.
CBaseRecordset::~CBaseRecordset() { Close(); }

bool CBaseRecordset::CatalogGatesOpen() {
  return IsThreadGateOpen() && ModuleEnvironment::Current().DatabaseAccessEnabled && IsDataDatabaseInUse() &&
         !IsDataOfflineMode();
}

bool CBaseRecordset::OpenCatalog() { return CatalogGatesOpen(); }

void CBaseRecordset::Close() {
  m_statement.Reset();
  m_row.clear();
  m_eof = true;
  ClearBoundFields();
}

bool CBaseRecordset::AskFunctionSupport(unsigned short function, bool& supported) const {
  supported = false;
  if (!m_connection.IsOpen())
    return false;
  SQLUSMALLINT answer = SQL_FALSE;
  const SQLRETURN rc = SQLGetFunctions(m_connection.Handle(), function, &answer);
  supported = answer == SQL_TRUE;
  return SQL_SUCCEEDED(rc);
}

CatalogFilter CBaseRecordset::AsLiteralName(const CatalogFilter& name) const {
  if (!name || !m_connection.IsOpen())
    return name;
  std::array<SQLCHAR, 8> escape{};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfo(m_connection.Handle(), SQL_SEARCH_PATTERN_ESCAPE, escape.data(),
                                static_cast<SQLSMALLINT>(escape.size()), &length)) ||
      length != 1)
    return name; // a driver without an escape takes the name as it is
  const char escapeChar = static_cast<char>(escape[0]);
  std::string escaped;
  // With a backslash as escape, 50%_x becomes 50\%\_x. The escape character is itself escaped, or
  // it would alter the meaning of the character after it.
  for (char c : *name) {
    if (c == '_' || c == '%' || c == escapeChar)
      escaped += escapeChar;
    escaped += c;
  }
  return escaped;
}

bool CBaseRecordset::AllocateStatement(OdbcError& error) {
  // Drops the previous statement, row and fields first, so reopening starts from an empty set at
  // its end.
  Close();
  m_statement = OdbcHandle::NewStatement(m_connection, error);
  return static_cast<bool>(m_statement);
}

void CBaseRecordset::ReadStatementError(OdbcError& error) const {
  if (m_statement)
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, m_statement.Get(), error);
  else
    odbc::ReadDiagnostics(SQL_HANDLE_DBC, m_connection.Handle(), error);
}

bool CBaseRecordset::FetchFirst(OdbcError& error) { return Fetch(error); }

bool CBaseRecordset::MoveNext(OdbcError& error) {
  // True at the end means only that nothing failed; callers must test IsEOF to learn whether there
  // is a row.
  if (!m_statement || m_eof)
    return true;
  return Fetch(error);
}

// No more data is a success with m_eof set, so an empty result opens normally; only a driver error
// or a failed bound column returns false.
bool CBaseRecordset::Fetch(OdbcError& error) {
  m_row.clear();
  const SQLRETURN rc = SQLFetch(m_statement.Get());
  if (rc == SQL_NO_DATA) {
    m_eof = true;
    ClearBoundFields();
    return true;
  }
  if (!SQL_SUCCEEDED(rc)) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, m_statement.Get(), error);
    m_eof = true;
    ClearBoundFields();
    return false;
  }
  m_eof = false;
  ReadRow();
  if (ReadBoundFields(error))
    return true;
  // Ending the set here keeps MoveNext from fetching past the row that failed.
  m_eof = true;
  return false;
}

void CBaseRecordset::ReadRow() {
  SQLSMALLINT count = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(m_statement.Get(), &count)))
    count = 0;
  m_row.resize(static_cast<size_t>(count));
  // Columns are read in ascending order because ODBC drivers need not support SQLGetData in any
  // other order.
  for (SQLSMALLINT column = 1; column <= count; ++column) {
    Cell& cell = m_row[static_cast<size_t>(column - 1)];
    ReadCell(m_statement.Get(), static_cast<SQLUSMALLINT>(column), cell.text, cell.error);
  }
}

bool CBaseRecordset::ReadBoundFields(OdbcError& /*error*/) { return true; }

void CBaseRecordset::ClearBoundFields() {}

bool CBaseRecordset::CellText(size_t index, std::string& text, OdbcError& error) const {
  text.clear();
  // The index counts from 0 but the message from 1: index 4 is reported as column 5.
  if (index >= m_row.size()) {
    error.Clear();
    error.message = "The catalog result has no column " + std::to_string(index + 1);
    return false;
  }
  const Cell& cell = m_row[index];
  if (!cell.error.empty()) {
    error.Clear();
    error.message = cell.error;
    return false;
  }
  text = cell.text;
  return true;
}

bool CBaseRecordset::CellNumber(size_t index, int32_t& number, OdbcError& error) const {
  number = 0;
  std::string text;
  if (!CellText(index, text, error))
    return false;
  int32_t parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The whole text must be a number that fits: 12 is taken, while 12a, an empty text or an
  // overflow leaves 0. The result is still true, since only an unreadable column is an error.
  if (result.ec == std::errc() && result.ptr == text.data() + text.size())
    number = parsed;
  return true;
}

bool CBaseRecordset::GetRowText(std::string& text) {
  text.clear();
  if (!CatalogGatesOpen())
    return false;
  for (size_t i = 0; i < m_row.size(); ++i) {
    if (i > 0)
      text += kRowTextSeparator;
    const Cell& cell = m_row[i];
    if (cell.error.empty()) {
      text += cell.text;
      continue;
    }
    ShowErrorMessage(cell.error);
    text += '\t';
  }
  return true;
}

void CBaseRecordset::ReportCatalogError(const std::string& message, const OdbcError& reason) {
  LogError(message);
  // The driver's reason, which the message alone would lose.
  if (!reason.message.empty())
    LogError("\t" + reason.message);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(message);
}

std::string CatalogFilterText(const CatalogFilter& filter) { return filter ? *filter : "(null)"; }

// The pointer leads into the filter's own string, so the filter must stay alive and unchanged
// until the catalog call is finished.
unsigned char* CatalogFilterArgument(const CatalogFilter& filter) {
  // ODBC takes the filters as non-const pointers but does not write them.
  return filter ? reinterpret_cast<SQLCHAR*>(const_cast<char*>(filter->c_str())) : nullptr;
}

// SQL_NTS makes the driver find the length by the terminating NUL.
short CatalogFilterLength(const CatalogFilter& filter) { return filter ? SQL_NTS : 0; }

} // namespace zelkor
