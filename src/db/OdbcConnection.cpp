/*
 * Opens and closes one ODBC environment with one connection in it, runs statements that return no
 * rows and brackets them in transactions. Open builds both handles in local owners and moves them
 * into the members only once the driver has connected, so the members are either both set or both
 * null. The methods that call the driver on the connection test it for null first. A failed call
 * has its diagnostics read from the handle it failed on, before that handle is used again or
 * freed.
 */
#include "db/OdbcConnection.h"

#include <sql.h>
#include <sqlext.h>

#include <array>

#include "db/OdbcDiagnostics.h"
#include "db/OdbcHandle.h"
#include "db/StatementFault.h"

namespace zelkor {

namespace odbc {

// Starts from a cleared error, so nothing of an earlier failure remains. Call it right after the
// failed call, since the next ODBC call on the same handle discards its records. Two records with
// the texts "A" and "B" give the message "A; B", with the state and native code of "A".
void ReadDiagnostics(short handleType, void* handle, OdbcError& error) {
  error.Clear();
  if (handle == nullptr) {
    error.message = "No ODBC handle";
    return;
  }
  for (SQLSMALLINT record = 1;; ++record) {
    std::array<SQLCHAR, 6> state{};
    std::array<SQLCHAR, 1024> text{};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRec(handleType, handle, record, state.data(), &native, text.data(),
                                 static_cast<SQLSMALLINT>(text.size()), &length);
    // Records count from 1, and the first number without a record ends the loop. A text too long
    // for the buffer still counts as success, so its cut form is kept.
    if (!SQL_SUCCEEDED(rc))
      break;
    if (record == 1) {
      error.state = reinterpret_cast<const char*>(state.data());
      error.nativeError = native;
    } else {
      error.message += "; ";
    }
    error.message += reinterpret_cast<const char*>(text.data());
  }
  if (error.message.empty())
    error.message = "Unknown ODBC error";
}

} // namespace odbc

namespace {

bool Succeeded(SQLRETURN rc) { return SQL_SUCCEEDED(rc); }

} // namespace

OdbcConnection::OdbcConnection() = default;

OdbcConnection::~OdbcConnection() { Close(); }

// Closes first, so a failed attempt also gives up a connection that was open before. The local
// owners free their handles on each early return, the connection before its environment because it
// is declared later.
bool OdbcConnection::Open(const std::string& connectString, OdbcError& error) {
  Close();
  SQLHENV newEnvironment = SQL_NULL_HENV;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &newEnvironment))) {
    error.Clear();
    error.message = "Cannot allocate an ODBC environment";
    return false;
  }
  OdbcHandle environment(OdbcHandle::Kind::Environment, newEnvironment);
  // ODBC wants the version declared before a connection can be allocated in the environment. The
  // number itself travels in the pointer argument, as with the other integer attributes here.
  SQLSetEnvAttr(newEnvironment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLHDBC newConnection = SQL_NULL_HDBC;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, newEnvironment, &newConnection))) {
    odbc::ReadDiagnostics(SQL_HANDLE_ENV, newEnvironment, error);
    return false;
  }
  OdbcHandle connection(OdbcHandle::Kind::Connection, newConnection);
  // Has to precede the connect, which is the call this timeout limits.
  SQLSetConnectAttr(newConnection, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(uintptr_t{m_loginTimeout}), 0);
  std::array<SQLCHAR, 4096> completed{};
  SQLSMALLINT completedLength = 0;
  std::string input = connectString;
  SQLRETURN rc = SQLDriverConnect(newConnection, nullptr, reinterpret_cast<SQLCHAR*>(input.data()),
                                  static_cast<SQLSMALLINT>(input.size()), completed.data(),
                                  static_cast<SQLSMALLINT>(completed.size()), &completedLength, SQL_DRIVER_NOPROMPT);
  if (!Succeeded(rc)) {
    odbc::ReadDiagnostics(SQL_HANDLE_DBC, newConnection, error);
    return false;
  }
  // From here the members own the handles; the local owners are left empty and free nothing at the
  // return.
  m_connection = connection.Release();
  m_environment = environment.Release();
  m_completed = reinterpret_cast<const char*>(completed.data());
  return true;
}

// The order is fixed by ODBC: disconnect, free the connection, then free its environment. A second
// call finds null members and does no harm. The timeouts and the planned failure are kept and
// apply to the next open as well.
void OdbcConnection::Close() {
  if (m_connection != nullptr) {
    SQLDisconnect(m_connection);
    SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
    m_connection = nullptr;
  }
  if (m_environment != nullptr) {
    SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
    m_environment = nullptr;
  }
  m_completed.clear();
  m_inTransaction = false;
}

std::string OdbcConnection::DriverName() const {
  if (m_connection == nullptr)
    return {};
  std::array<SQLCHAR, 512> name{};
  SQLSMALLINT length = 0;
  if (!Succeeded(
          SQLGetInfo(m_connection, SQL_DRIVER_NAME, name.data(), static_cast<SQLSMALLINT>(name.size()), &length)))
    return {};
  return reinterpret_cast<const char*>(name.data());
}

uint32_t OdbcConnection::StringFunctions() const {
  if (m_connection == nullptr)
    return 0;
  SQLUINTEGER mask = 0;
  SQLSMALLINT length = 0;
  if (!Succeeded(SQLGetInfo(m_connection, SQL_STRING_FUNCTIONS, &mask, sizeof mask, &length)))
    return 0;
  return mask;
}

void OdbcConnection::SetFault(std::unique_ptr<StatementFault> fault) { m_fault = std::move(fault); }

// Without a plan nothing is refused and `error` stays untouched.
bool OdbcConnection::IsRefused(std::string_view sql, OdbcError& error) {
  return m_fault != nullptr && m_fault->Refuses(sql, error);
}

void OdbcConnection::NoteFetchedRow() {
  if (m_fault != nullptr)
    m_fault->NoteFetchedRow();
}

bool OdbcConnection::Execute(const std::string& sql, OdbcError& error, int64_t* rowCount) {
  if (m_connection == nullptr) {
    error.Clear();
    error.message = "The connection is not open";
    return false;
  }
  // Asked before a statement handle is made, so a refused statement never reaches the driver.
  if (IsRefused(sql, error))
    return false;
  const OdbcHandle handle = OdbcHandle::NewStatement(*this, error);
  if (!handle)
    return false;
  SQLHSTMT statement = handle.Get();
  std::string text = sql;
  SQLRETURN rc =
      SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  // A searched UPDATE or DELETE that touches no row answers SQL_NO_DATA.
  const bool ok = Succeeded(rc) || rc == SQL_NO_DATA;
  if (!ok) {
    odbc::ReadDiagnostics(SQL_HANDLE_STMT, statement, error);
  } else if (rowCount != nullptr) {
    // SQL_NO_DATA gives 0 without asking the driver, and a failed SQLRowCount gives -1. When the
    // statement itself fails, the caller's count is not written.
    SQLLEN count = -1;
    if (rc == SQL_NO_DATA)
      count = 0;
    else if (!Succeeded(SQLRowCount(statement, &count)))
      count = -1;
    *rowCount = count;
  }
  return ok;
}

// ODBC has no call that begins a transaction: with auto-commit off, the next statement starts one.
bool OdbcConnection::BeginTrans(OdbcError& error) {
  if (m_connection == nullptr) {
    error.Clear();
    error.message = "The connection is not open";
    return false;
  }
  SQLRETURN rc = SQLSetConnectAttr(m_connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                                   SQL_IS_UINTEGER);
  if (Succeeded(rc)) {
    m_inTransaction = true;
    return true;
  }
  odbc::ReadDiagnostics(SQL_HANDLE_DBC, m_connection, error);
  return false;
}

bool OdbcConnection::CommitTrans(OdbcError& error) { return EndTrans(true, error); }
bool OdbcConnection::RollbackTrans(OdbcError& error) { return EndTrans(false, error); }

bool OdbcConnection::EndTrans(bool commit, OdbcError& error) {
  if (m_connection == nullptr) {
    error.Clear();
    error.message = "The connection is not open";
    return false;
  }
  // Cleared before the outcome is known, so InTransaction answers false after a failed commit too.
  m_inTransaction = false;
  SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_connection, commit ? SQL_COMMIT : SQL_ROLLBACK);
  const bool ok = Succeeded(rc);
  if (!ok)
    odbc::ReadDiagnostics(SQL_HANDLE_DBC, m_connection, error);
  // Runs after a failure as well, and only once the diagnostics are read, because this call on the
  // same handle would replace them.
  SQLSetConnectAttr(m_connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                    SQL_IS_UINTEGER);
  return ok;
}

} // namespace zelkor
