/*
 * Moves and frees ODBC handles and makes statement handles. An owner that has given its handle
 * away holds null, which Reset skips, so a handle is freed by one owner only.
 */
#include "db/OdbcHandle.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <utility>

#include "db/OdbcDiagnostics.h"

namespace zelkor {

// Reset passes the kind to SQLFreeHandle as the handle type, so the numbers have to agree.
static_assert(static_cast<short>(OdbcHandle::Kind::Environment) == SQL_HANDLE_ENV);
static_assert(static_cast<short>(OdbcHandle::Kind::Connection) == SQL_HANDLE_DBC);
static_assert(static_cast<short>(OdbcHandle::Kind::Statement) == SQL_HANDLE_STMT);

OdbcHandle& OdbcHandle::operator=(OdbcHandle&& other) noexcept {
  // Without this test, assigning an owner to itself would free the handle it should keep.
  if (this != &other) {
    Reset();
    m_kind = other.m_kind;
    m_handle = other.Release();
  }
  return *this;
}

OdbcHandle OdbcHandle::NewStatement(const OdbcConnection& connection, OdbcError& error) {
  if (!connection.IsOpen()) {
    error.Clear();
    error.message = "The connection is not open";
    return {};
  }
  SQLHSTMT statement = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection.Handle(), &statement))) {
    odbc::ReadDiagnostics(SQL_HANDLE_DBC, connection.Handle(), error);
    return {};
  }
  // A timeout of 0 sets nothing and leaves the driver's default in force.
  if (connection.QueryTimeout() != 0)
    SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                   reinterpret_cast<SQLPOINTER>(uintptr_t{connection.QueryTimeout()}), 0);
  return OdbcHandle(Kind::Statement, statement);
}

void* OdbcHandle::Release() { return std::exchange(m_handle, nullptr); }

void OdbcHandle::Reset() {
  if (m_handle != nullptr)
    SQLFreeHandle(static_cast<SQLSMALLINT>(m_kind), std::exchange(m_handle, nullptr));
}

} // namespace zelkor
