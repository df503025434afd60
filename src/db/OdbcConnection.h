// A thin owner of one ODBC environment and connection handle, with the
// driver's diagnostics collected into an OdbcError instead of raised. The
// ODBC headers stay in the .cpp files of this folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zelkor {

class StatementFault;

// The diagnostics of one failed ODBC call.
struct OdbcError {
  std::string state;       // SQLSTATE of the first record
  int32_t nativeError = 0; // the driver's own code of the first record
  std::string message;     // the records' texts, joined by "; "

  void Clear() { *this = OdbcError{}; }
};

class OdbcConnection {
public:
  OdbcConnection();
  ~OdbcConnection();
  OdbcConnection(const OdbcConnection&) = delete;
  OdbcConnection& operator=(const OdbcConnection&) = delete;

  // Connects without any dialog. False with the driver's diagnostics; the
  // connection then stays closed.
  [[nodiscard]] bool Open(const std::string& connectString, OdbcError& error);
  void Close();
  bool IsOpen() const { return m_connection != nullptr; }

  // The connection string the driver manager completed at the open.
  const std::string& CompletedConnectString() const { return m_completed; }
  // SQL_DRIVER_NAME; empty when closed or unknown.
  std::string DriverName() const;
  // The SQL_STRING_FUNCTIONS bit mask; 0 when unknown.
  uint32_t StringFunctions() const;

  // Runs one statement that returns no rows. The affected row count is
  // stored when asked for (-1 when the driver does not know it).
  [[nodiscard]] bool Execute(const std::string& sql, OdbcError& error, int64_t* rowCount = nullptr);

  // Explicit transactions: switch auto-commit off, then commit or roll back
  // and switch it on again.
  [[nodiscard]] bool BeginTrans(OdbcError& error);
  [[nodiscard]] bool CommitTrans(OdbcError& error);
  [[nodiscard]] bool RollbackTrans(OdbcError& error);
  // Between a successful BeginTrans and the next commit or roll-back.
  bool InTransaction() const { return m_inTransaction; }

  void SetLoginTimeout(uint32_t seconds) { m_loginTimeout = seconds; }
  void SetQueryTimeout(uint32_t seconds) { m_queryTimeout = seconds; }
  uint32_t QueryTimeout() const { return m_queryTimeout; }

  // The connection handle for the statement classes of this folder.
  void* Handle() const { return m_connection; }

  // A planned failure (tests): while set, every statement run on this
  // connection is first offered to it. Null ends the plan.
  void SetFault(std::unique_ptr<StatementFault> fault);
  const StatementFault* Fault() const { return m_fault.get(); }
  // True, with the refusal in `error`, when the plan refuses `sql`.
  [[nodiscard]] bool IsRefused(std::string_view sql, OdbcError& error);
  // Counts a row fetched from a result set under the plan, if one is set.
  void NoteFetchedRow();

private:
  [[nodiscard]] bool EndTrans(bool commit, OdbcError& error);

  void* m_environment = nullptr;
  void* m_connection = nullptr;
  std::string m_completed;
  bool m_inTransaction = false;
  uint32_t m_loginTimeout = 15;
  uint32_t m_queryTimeout = 15;
  std::unique_ptr<StatementFault> m_fault;
};

} // namespace zelkor
