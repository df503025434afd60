// Owns one ODBC handle (environment, connection or statement) and frees it
// when it goes, so that no return path leaks one. The ODBC headers stay in
// the .cpp files of this folder; a handle travels as void*.
#pragma once

#include "db/OdbcConnection.h"

namespace zelkor {

class OdbcHandle {
public:
  // The ODBC handle types (SQL_HANDLE_ENV, SQL_HANDLE_DBC, SQL_HANDLE_STMT).
  enum class Kind : short { Environment = 1, Connection = 2, Statement = 3 };

  OdbcHandle() = default;
  OdbcHandle(Kind kind, void* handle) : m_kind(kind), m_handle(handle) {}
  ~OdbcHandle() { Reset(); }
  OdbcHandle(OdbcHandle&& other) noexcept : m_kind(other.m_kind), m_handle(other.Release()) {}
  OdbcHandle& operator=(OdbcHandle&& other) noexcept;
  OdbcHandle(const OdbcHandle&) = delete;
  OdbcHandle& operator=(const OdbcHandle&) = delete;

  // A statement on the open connection, with the connection's query
  // timeout; empty, with the diagnostics in `error`, when none can be made.
  static OdbcHandle NewStatement(const OdbcConnection& connection, OdbcError& error);

  void* Get() const { return m_handle; }
  explicit operator bool() const { return m_handle != nullptr; }
  // Hands the handle over to the caller, who frees it.
  void* Release();
  // Frees the handle (a connection must be disconnected first).
  void Reset();

private:
  Kind m_kind = Kind::Statement;
  void* m_handle = nullptr;
};

} // namespace zelkor
