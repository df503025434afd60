// An ODBC connection named by a data source name or a full connection
// string: opening and closing, the driver kind and its SQL dialect, and
// single-value reads and writes with retries.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "db/ColumnMember.h"
#include "db/OdbcConnection.h"
#include "db/SqlDialect.h"
#include "db/StatementFault.h"

namespace zelkor {

// The length-function name of a connection whose driver offers none.
inline constexpr std::string_view kNoLengthFunction = "0";

// The name of the driver's function that gives a text's length, chosen from
// its string-function bits (SQLGetInfo SQL_STRING_FUNCTIONS): CHAR_LENGTH,
// LENGTH or OCTET_LENGTH, the first offered; kNoLengthFunction for none.
std::string LengthFunctionFromDriver(uint32_t functions);

// A statement refused because another connection holds the database
// locked: SQLite's "database is locked" (its busy timeout passed),
// PostgreSQL's lock_not_available.
bool IsLockedOut(const OdbcError& error);

class CDBDatabase {
public:
  using Sleeper = std::function<void(std::chrono::milliseconds)>;

  // Statements are tried this many times, with kRetryPause between tries.
  static constexpr int kStatementAttempts = 100;
  // A statement refused because another connection holds the database
  // locked is tried only this many times: each try has waited the driver's
  // own busy timeout already, and a lock held that long is held by a
  // transaction that may never end (its process stopped half-way).
  static constexpr int kLockedAttempts = 2;
  static constexpr std::chrono::milliseconds kRetryPause{5};
  static constexpr std::chrono::milliseconds kOpenFailurePause{10};

  CDBDatabase();
  virtual ~CDBDatabase();
  CDBDatabase(const CDBDatabase&) = delete;
  CDBDatabase& operator=(const CDBDatabase&) = delete;

  // Opens the connection (closing it first when open). True without opening
  // while database access is off. False after one failed attempt, reported
  // as message 29952 with any password masked; the connection stays closed.
  [[nodiscard]] virtual bool DBInit();
  // Closes the connection when open and restores the DSN saved by DBInit.
  virtual void DBDone();
  // Detects the driver kind after an open. Always true.
  bool Init();
  bool IsOpen() const { return m_connection.IsOpen(); }

  // SQL type names of the column type codes 8, 4, 6, 1, 998, 997.
  virtual std::string GetSQLTextName() const;
  virtual std::string GetSQLIntegerName() const;
  virtual std::string GetSQLFloatName() const;
  virtual std::string GetSQLBooleanName() const;
  virtual std::string GetSQLDateTimeName() const;
  virtual std::string GetSQLMemoName() const;
  // Formats of date and date-and-time literals ("%d" fields only).
  virtual std::string GetDateFormatStr() const;
  virtual std::string GetDBDateFormatStr() const;
  // Literals of true and false.
  virtual std::string GetTrueLiteral() const;
  virtual std::string GetFalseLiteral() const;
  // Whether data statements run in an explicit transaction.
  virtual bool IsSendCommit() const;
  // The order in which year, month and day fill the date literals.
  DateOrder GetDateOrder() const;

  // Text naming the connection for logs and messages; passwords masked.
  std::string GetDisplayName() const;
  // "/ODBCConnectionString=\"...\"" or "/DSN=\"...\"", passwords masked.
  std::string GetConnectArgument() const;

  // UPDATE table SET column = value [WHERE condition], tried up to
  // kStatementAttempts times; false after the last failure, reported with
  // the statement. False without SQL while access is off.
  [[nodiscard]] bool SetValue(ColumnMember value, int typeCode, std::string_view columnName, std::string_view tableName,
                              std::string_view whereCondition);
  // SELECT expression FROM table [WHERE ...] [ORDER BY ...]; true when a
  // record was found and its first field converted into `value`. With no
  // record the value is untouched and the result false without a message.
  [[nodiscard]] bool SelectValue(ColumnMember value, int typeCode, std::string_view columnExpression,
                                 std::string_view tableName, std::string_view whereCondition, std::string_view orderBy);

  // One transaction around many statements, such as a new metabase's
  // tables and first rows: until CommitTransaction or RollbackTransaction
  // every statement joins it. BeginTransaction is false, reported, when the
  // driver refuses; no transaction is then open. CommitTransaction is false,
  // reported, when the commit fails: the work is then lost, not half kept.
  [[nodiscard]] bool BeginTransaction();
  [[nodiscard]] bool CommitTransaction();
  void RollbackTransaction();

  // One data statement, one attempt, in a transaction when IsSendCommit
  // (rolled back when it fails) and no wider one is open. rowCount gets the
  // affected rows when asked.
  [[nodiscard]] bool ExecuteDataStatement(const std::string& sql, OdbcError& error, int64_t* rowCount = nullptr);
  // ExecuteDataStatement tried up to kStatementAttempts times; the last
  // failure is logged as the driver's text and a tab with the statement,
  // and shown unless Quiet.
  [[nodiscard]] bool ExecuteWithRetries(const std::string& sql, int64_t* rowCount = nullptr);
  // How often a statement is tried: kStatementAttempts, but once inside a
  // wider transaction, where a failure has aborted the transaction on some
  // servers and the whole of it is to be undone, not one statement repeated.
  int StatementAttempts() const { return m_connection.InTransaction() ? 1 : kStatementAttempts; }
  // Whether a statement that failed with `error` at its try `attempt` is
  // tried again (StatementAttempts, kLockedAttempts).
  bool MayRetryStatement(int attempt, const OdbcError& error) const;
  // For a statement given up because another connection held the
  // database locked, logs that it is locked by another process (before the
  // statement's own failure is reported), so that a caller's message names
  // the lock rather than what the statement was for.
  void ReportLockedOut(const OdbcError& error) const;

  // Appends the names of the data source's tables and views, leaving out
  // those of the owners "sys" and "information_schema" and every name that
  // is no valid SQL name. The array is not emptied first. False, reported,
  // when the catalog cannot be opened, or when reading it fails
  // kStatementAttempts times; names of a failed attempt are taken out again.
  [[nodiscard]] bool LoadTablesArray(std::vector<std::string>& names);

  const std::string& GetDSN() const { return m_dsn; }
  void SetDSN(std::string dsn);
  // Makes the connection one given by a full connection string.
  void SetConnectString(std::string connectString);
  // From now on DBInit refuses a connection to the SQLite driver whose
  // database file does not exist, with "No such <noun> '<file>'" and the
  // hint, instead of letting the driver make an empty file; the driver is
  // also told not to make one. Without it (the default) the driver makes
  // the file, as a new metabase needs.
  void RefuseMissingFile(std::string noun, std::string hint);
  bool UsesConnectString() const { return m_useConnectString; }
  const std::string& GetConnectString() const { return m_connectString; }
  const std::string& GetAddColumnKeyword() const { return m_addColumnKeyword; }
  const std::string& GetLengthFunctionName() const { return m_lengthFunction; }
  // Replaces the function Init chose until the next Init: how a connection
  // whose driver offers none (kNoLengthFunction) is reached without one.
  void OverrideLengthFunction(std::string_view name) { m_lengthFunction = std::string(name); }
  DriverKind GetDriverKind() const { return m_driverKind; }
  // The database file the connection opens through the SQLite driver;
  // empty for any other driver or where it cannot be told.
  std::string SQLiteFile() const;
  OdbcConnection& Connection() { return m_connection; }

  // Tests replace the pauses between attempts.
  void SetSleeper(Sleeper sleeper) { m_sleeper = std::move(sleeper); }
  // Tests of failures: the nth statement of `kind` that this connection
  // runs from now on is refused, with every retry of it, until the plan is
  // cleared, after `onRefusal` has run. The plan survives a reopening.
  void SetStatementFault(StatementKind kind, int nth, StatementFault::OnRefusal onRefusal = {});
  // The same for the first statement whose text holds `part`.
  void SetStatementFault(std::string part, StatementFault::OnRefusal onRefusal = {});
  // The same for the nth statement whose text holds `part`.
  void SetStatementFault(std::string part, int nth, StatementFault::OnRefusal onRefusal = {});
  void ClearStatementFault();
  // The plan, to ask whether its statement came; null without one.
  const StatementFault* GetStatementFault() const { return m_connection.Fault(); }
  void Sleep(std::chrono::milliseconds pause) const { m_sleeper(pause); }

protected:
  const DialectProfile& Profile() const { return GetDialectProfile(m_driverKind); }
  void SetQueryTimeout(uint32_t seconds) { m_connection.SetQueryTimeout(seconds); }

private:
  std::string ConnectText() const;
  [[nodiscard]] bool ReopenWithDriverAttributes(std::string_view target, OdbcError& error);
  // False, reported, when the connection must find its SQLite file and the
  // file is not there; `noCreate` then says to tell the driver so.
  [[nodiscard]] bool SQLiteFileIsThere(std::string_view target, bool& noCreate) const;

  std::string m_dsn;
  std::string m_savedDsn;
  bool m_useConnectString = false;
  std::string m_connectString;
  std::string m_missingFileNoun; // empty: the driver may make the file
  std::string m_missingFileHint;
  std::string m_addColumnKeyword = "ADD COLUMN";
  std::string m_lengthFunction{kNoLengthFunction};
  DriverKind m_driverKind = DriverKind::Other;
  OdbcConnection m_connection;
  Sleeper m_sleeper;
};

// The folder of the hypothesis output files: the ImEx folder and "Export/".
std::string GetExportFolder();

} // namespace zelkor
