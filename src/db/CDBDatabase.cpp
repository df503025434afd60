/*
 * Opens an ODBC connection from a data source name or a connect string, adapts to the driver it
 * finds and runs statements on it. DBInit builds the connect text, opens the connection and ends
 * in Init, which classifies the driver and picks the SQL dialect. Type names, literals and date
 * formats are then answered from the dialect profile. Statements run in loops that pause between
 * attempts and report only the last error. DBDone closes the connection and puts back the data
 * source name that DBInit saved.
 */
#include "db/CDBDatabase.h"

#include <sqlext.h>

#include <filesystem>
#include <thread>

#include "core/files/AppLog.h"
#include "core/files/CTraceScope.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/texts/Texts.h"
#include "db/CDBColumn.h"
#include "db/CTableSet.h"
#include "db/ColumnValues.h"
#include "db/ConnectionText.h"
#include "db/DBRecordset.h"
#include "db/DatabaseSwitches.h"
#include "db/SQLiteDatabaseFile.h"
#include "db/SqlNames.h"

namespace zelkor {

namespace {

constexpr std::string_view kOpenFailedMessage = "Cannot open database from the data source '%s'!";

// The format must contain "%s", or replace throws std::out_of_range. Only the first "%s" is
// filled, and one inside `value` stays as it is.
std::string FillOne(std::string_view format, std::string_view value) {
  std::string text(format);
  text.replace(text.find("%s"), 2, value);
  return text;
}

// Message "disk full" with state "HY000" gives "disk full (SQLSTATE HY000)"; without a state the
// message stands alone.
std::string ErrorText(const OdbcError& error) {
  std::string text = error.message;
  if (!error.state.empty())
    text += " (SQLSTATE " + error.state + ")";
  return text;
}

// The statement goes to the log only; the operator is shown just the message.
void ReportFailure(std::string_view message, std::string_view statement) {
  LogError(message);
  LogError("\t" + std::string(statement));
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(message);
}

// Owners of the system's own tables, which are no analysed data.
bool IsSystemOwner(std::string_view owner) {
  return EqualsNoCase(owner, "SYS") || EqualsNoCase(owner, "INFORMATION_SCHEMA");
}

} // namespace

// Only functions that count a text's characters or bytes qualify: BIT_LENGTH
// counts bits and POSITION needs two arguments, so either would give wrong
// statistics or a failing statement.
std::string LengthFunctionFromDriver(uint32_t functions) {
  static constexpr struct {
    uint32_t bit;
    std::string_view name;
  } kLengthFunctions[] = {
      {SQL_FN_STR_CHAR_LENGTH, "CHAR_LENGTH"},
      {SQL_FN_STR_LENGTH, "LENGTH"},
      {SQL_FN_STR_OCTET_LENGTH, "OCTET_LENGTH"},
  };
  // The table order is the preference: a driver reporting both LENGTH and OCTET_LENGTH gets
  // LENGTH, which is met first.
  for (const auto& function : kLengthFunctions)
    if ((functions & function.bit) != 0)
      return std::string(function.name);
  return std::string(kNoLengthFunction);
}

CDBDatabase::CDBDatabase() : m_sleeper([](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }) {}

CDBDatabase::~CDBDatabase() = default;

void CDBDatabase::SetDSN(std::string dsn) { m_dsn = std::move(dsn); }

// Once called, the connect string takes precedence over the data source name for good, as SetDSN
// does not clear the flag.
void CDBDatabase::SetConnectString(std::string connectString) {
  m_connectString = std::move(connectString);
  m_useConnectString = true;
}

// A noun that is not empty switches on the check in SQLiteFileIsThere. Noun "data file" and an
// empty hint give a message like "No such data file '/d/a.db'!".
void CDBDatabase::RefuseMissingFile(std::string noun, std::string hint) {
  m_missingFileNoun = std::move(noun);
  m_missingFileHint = std::move(hint);
}

// True also means "nothing to check": no noun was set, or the target names no SQLite file.
// `noCreate` becomes true only when the file was really seen, so the other cases open without the
// extra attribute.
bool CDBDatabase::SQLiteFileIsThere(std::string_view target, bool& noCreate) const {
  noCreate = false;
  if (m_missingFileNoun.empty())
    return true;
  const std::string file = SQLiteDatabaseFile(target);
  if (file.empty())
    return true;
  std::error_code error;
  // With the error_code overload a path that cannot be examined gives false instead of an
  // exception, and so is reported like a missing file.
  if (std::filesystem::exists(file, error)) {
    noCreate = true;
    return true;
  }
  const std::string dsn = FindConnectAttribute(target, "DSN");
  std::string message = "No such " + m_missingFileNoun + " '" + file + "'";
  if (!dsn.empty())
    message += ", the Database of the data source '" + dsn + "'";
  if (!m_missingFileHint.empty())
    message += " (" + m_missingFileHint + ")";
  message += "!";
  LogError(message);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(message);
  return false;
}

std::string CDBDatabase::SQLiteFile() const { return SQLiteDatabaseFile(ConnectText()); }

std::string CDBDatabase::ConnectText() const { return m_useConnectString ? m_connectString : "ODBC;DSN=" + m_dsn; }

// A data source named without its driver (a DSN, a FILEDSN) shows its
// driver only once open: it is opened again with the driver's attributes
// (PostgreSQL's BoolsAsChar=0, SQLite's busy timeout) unless the text gave
// them.
bool CDBDatabase::ReopenWithDriverAttributes(std::string_view target, OdbcError& error) {
  // A driver recognised from the text already got its attributes in DBInit's first open, so one
  // open is enough.
  if (GuessDriverKindFromConnectString(target) != DriverKind::Other)
    return true;
  const std::string withExtras = AddDriverConnectAttributes(target, ClassifyDriverName(m_connection.DriverName()));
  // Nothing to add means the open connection can stay. Past this point it is closed, and if the
  // second open fails DBInit reports that error.
  if (withExtras == target)
    return true;
  m_connection.Close();
  return m_connection.Open(withExtras, error);
}

bool CDBDatabase::DBInit() {
  // With database access off this counts as success although nothing is opened, so true does not
  // prove that a connection exists.
  if (!ModuleEnvironment::Current().DatabaseAccessEnabled)
    return true;
  const std::string connectText = ConnectText();
  CTraceScope trace("CDBDatabase::DBInit - open " + MaskPassword(connectText), IsThreadGateOpen());
  if (IsOpen())
    DBDone();
  // Saved only after DBDone, which itself writes m_savedDsn into m_dsn. A name taken from the
  // driver's answer below therefore lasts only until the next close.
  m_savedDsn = m_dsn;
  // No dialog is ever shown: the programs run without an operator, so a
  // missing data source fails like any other.
  const std::string_view target = StripOdbcPrefix(connectText);
  bool noCreate = false;
  if (!SQLiteFileIsThere(target, noCreate))
    return false;
  // The driver makes no file in the moment between the look and the open.
  const std::string noCreateTarget = noCreate ? AddConnectAttribute(target, "NoCreat", "1") : std::string(target);
  // The guess from the text is all that is known before the open; ReopenWithDriverAttributes makes
  // up for texts that do not reveal the driver.
  const std::string withExtras =
      AddDriverConnectAttributes(noCreateTarget, GuessDriverKindFromConnectString(noCreateTarget));
  OdbcError error;
  if (m_connection.Open(withExtras, error) && ReopenWithDriverAttributes(noCreateTarget, error)) {
    // Empty only when a connect string was used without a data source name; a name set by the
    // caller is never replaced here.
    if (m_dsn.empty()) {
      const std::string& reported = m_connection.CompletedConnectString();
      // Kept whole, the reported string is only a name: it never carries the
      // password on.
      m_dsn = MaskPassword(reported);
      // Read by attributes, so that "DSN=" inside a braced password is
      // never taken for the name.
      if (!HasConnectAttribute(reported, "FILEDSN") && HasConnectAttribute(reported, "DSN"))
        m_dsn = FindConnectAttribute(reported, "DSN");
    }
    return Init();
  }
  Sleep(kOpenFailurePause);
  const std::string message = FillOne(kOpenFailedMessage, MaskPassword(connectText));
  LogError(message);
  // The driver's reason, which the message alone would lose.
  LogError("\t" + MaskPassword(ErrorText(error)));
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(message);
  return false;
}

void CDBDatabase::DBDone() {
  if (IsOpen()) {
    CTraceScope trace("CDBDatabase::DBDone - close " + GetDisplayName(), IsThreadGateOpen());
    m_connection.Close();
  }
  m_dsn = m_savedDsn;
}

// Runs after each successful open, since the same object may be opened again on another driver. An
// unrecognised driver is logged and still accepted.
bool CDBDatabase::Init() {
  m_lengthFunction = std::string(kNoLengthFunction);
  const std::string driverName = m_connection.DriverName();
  m_driverKind = ClassifyDriverName(driverName);
  if (m_driverKind == DriverKind::Other)
    LogError("CDBDatabase::Init - ODBC Driver info: " + driverName);
  const DialectProfile& profile = Profile();
  m_addColumnKeyword = profile.addColumnKeyword;
  // A profile without a length function leaves the choice to the functions the driver reports,
  // which may again yield kNoLengthFunction.
  m_lengthFunction = profile.lengthFunction.empty() ? LengthFunctionFromDriver(m_connection.StringFunctions())
                                                    : std::string(profile.lengthFunction);
  return true;
}

std::string CDBDatabase::GetSQLTextName() const { return std::string(Profile().textName); }
std::string CDBDatabase::GetSQLIntegerName() const { return std::string(Profile().integerName); }
std::string CDBDatabase::GetSQLFloatName() const { return std::string(Profile().floatName); }
std::string CDBDatabase::GetSQLBooleanName() const { return std::string(Profile().booleanName); }
std::string CDBDatabase::GetSQLDateTimeName() const { return std::string(Profile().dateTimeName); }
std::string CDBDatabase::GetSQLMemoName() const { return std::string(Profile().memoName); }
std::string CDBDatabase::GetDateFormatStr() const { return std::string(Profile().dateFormat); }
std::string CDBDatabase::GetDBDateFormatStr() const { return std::string(Profile().dateTimeFormat); }
std::string CDBDatabase::GetTrueLiteral() const { return std::string(Profile().trueLiteral); }
std::string CDBDatabase::GetFalseLiteral() const { return std::string(Profile().falseLiteral); }
bool CDBDatabase::IsSendCommit() const { return false; }

// A dialect that reads dates only with the year first overrides the order set for the process.
DateOrder CDBDatabase::GetDateOrder() const {
  return Profile().yearFirstOnly ? DateOrder::YearMonthDay : GetProcessDateOrder();
}

// The first part that starts with one of the keys wins, so the order within the connect string
// decides, not the order of kNameKeys. "Driver=SQLite3;Database=/data/a.db" gives "/data/a.db";
// with no such part the masked string is the name.
std::string CDBDatabase::GetDisplayName() const {
  if (!m_useConnectString)
    return m_dsn;
  static constexpr std::string_view kNameKeys[] = {"FILEDSN=", "DBQ=", "DATABASE="};
  // Parts split by the braced-value rules: a ';' inside a braced password
  // must not start a part that would be shown.
  for (std::string_view part : ConnectStringParts(m_connectString)) {
    if (part.empty())
      break;
    for (std::string_view key : kNameKeys)
      if (StartsWithNoCase(part, key))
        return std::string(part.substr(key.size()));
  }
  return MaskPassword(m_connectString);
}

std::string CDBDatabase::GetConnectArgument() const {
  if (m_useConnectString)
    return "/ODBCConnectionString=\"" + MaskPassword(m_connectString) + "\"";
  return "/DSN=\"" + m_dsn + "\"";
}

// The connection takes ownership of the fault object; ClearStatementFault hands it null instead.
void CDBDatabase::SetStatementFault(StatementKind kind, int nth, StatementFault::OnRefusal onRefusal) {
  m_connection.SetFault(std::make_unique<StatementFault>(kind, nth, std::move(onRefusal)));
}

void CDBDatabase::SetStatementFault(std::string part, StatementFault::OnRefusal onRefusal) {
  m_connection.SetFault(std::make_unique<StatementFault>(std::move(part), std::move(onRefusal)));
}

void CDBDatabase::SetStatementFault(std::string part, int nth, StatementFault::OnRefusal onRefusal) {
  m_connection.SetFault(std::make_unique<StatementFault>(std::move(part), nth, std::move(onRefusal)));
}

void CDBDatabase::ClearStatementFault() { m_connection.SetFault(nullptr); }

bool CDBDatabase::BeginTransaction() {
  OdbcError error;
  if (m_connection.BeginTrans(error))
    return true;
  LogError("Cannot start a transaction on '" + GetDisplayName() + "': " + ErrorText(error));
  return false;
}

bool CDBDatabase::CommitTransaction() {
  OdbcError error;
  if (m_connection.CommitTrans(error))
    return true;
  LogError("Cannot commit the transaction on '" + GetDisplayName() + "': " + ErrorText(error));
  return false;
}

// Does nothing outside a transaction, so an error path may call it without knowing whether one was
// started. A failed rollback is only logged, and the caller gets no sign of it.
void CDBDatabase::RollbackTransaction() {
  OdbcError error;
  if (m_connection.InTransaction() && !m_connection.RollbackTrans(error))
    LogError("Cannot roll back the transaction on '" + GetDisplayName() + "': " + ErrorText(error));
}

// While IsSendCommit is false, as in this class, the statement runs without a transaction of its
// own. When it is true and no transaction is open, the statement is wrapped in one, and success
// then means that the commit succeeded too.
bool CDBDatabase::ExecuteDataStatement(const std::string& sql, OdbcError& error, int64_t* rowCount) {
  // Inside a wider transaction a commit of its own would end that one early.
  const bool sendCommit = IsSendCommit() && !m_connection.InTransaction();
  if (sendCommit && !m_connection.BeginTrans(error))
    return false;
  bool ok = m_connection.Execute(sql, error, rowCount);
  if (sendCommit) {
    OdbcError endError;
    // A failed statement is rolled back: some servers refuse every further
    // statement of an aborted transaction.
    if (!ok)
      (void)m_connection.RollbackTrans(endError); // the statement's own error is the one reported
    else if (!m_connection.CommitTrans(endError)) {
      // A change that was not committed must not pass as done, so the commit's error takes the
      // place of the statement's result.
      error = endError;
      ok = false;
    }
  }
  return ok;
}

// 55P03 is PostgreSQL's state for a lock that is not available. SQLite's lock is recognised by its
// message text instead, so a driver that words it differently would be treated as any other error.
bool IsLockedOut(const OdbcError& error) {
  return error.state == "55P03" || error.message.find("database is locked") != std::string::npos;
}

// `attempt` is the number of the try that just failed, counted from 1. If the limits were 5 in
// general and 2 for locks, a locked statement would stop after its second try and another failure
// after its fifth.
bool CDBDatabase::MayRetryStatement(int attempt, const OdbcError& error) const {
  return attempt < StatementAttempts() && (attempt < kLockedAttempts || !IsLockedOut(error));
}

void CDBDatabase::ReportLockedOut(const OdbcError& error) const {
  if (IsLockedOut(error))
    LogError("The database '" + MaskPassword(GetDisplayName()) +
             "' is locked by another process (a transaction of another connection holds it): the statement was "
             "given up.");
}

// Failures that will be retried leave no trace in the log; only the error of the last try is
// reported. Errors that waiting cannot cure, such as a misspelt column, also use up their tries
// before the caller gets false.
bool CDBDatabase::ExecuteWithRetries(const std::string& sql, int64_t* rowCount) {
  OdbcError error;
  for (int attempt = 1;; ++attempt) {
    if (ExecuteDataStatement(sql, error, rowCount))
      return true;
    if (!MayRetryStatement(attempt, error))
      break;
    Sleep(kRetryPause);
  }
  ReportLockedOut(error);
  ReportFailure(ErrorText(error), sql);
  return false;
}

// A Long member holding 5 for column "Price" of table "Item" with condition "ID = 3" gives "UPDATE
// Item SET Price = 5 WHERE ID = 3". Names and condition go into the statement as given, only the
// value is turned into a literal. An empty condition updates every row of the table.
bool CDBDatabase::SetValue(ColumnMember value, int typeCode, std::string_view columnName, std::string_view tableName,
                           std::string_view whereCondition) {
  if (!IsThreadGateOpen() || !ModuleEnvironment::Current().DatabaseAccessEnabled)
    return false;
  CDBColumn column{std::string(columnName), typeCode};
  column.Bind(value);
  std::string assignment;
  if (!column.GetAssignment(this, assignment))
    return false;
  std::string sql = "UPDATE " + std::string(tableName) + " SET " + assignment;
  if (!whereCondition.empty())
    sql += " WHERE " + std::string(whereCondition);
  return ExecuteWithRetries(sql);
}

// Only the first row counts, so `orderBy` decides which one is read when several match. False
// covers shut gates, no row and a failed statement; only the last of these is reported here.
bool CDBDatabase::SelectValue(ColumnMember value, int typeCode, std::string_view columnExpression,
                              std::string_view tableName, std::string_view whereCondition, std::string_view orderBy) {
  if (!IsThreadGateOpen() || !ModuleEnvironment::Current().DatabaseAccessEnabled)
    return false;
  std::string sql = "SELECT " + std::string(columnExpression) + " FROM " + std::string(tableName);
  if (!whereCondition.empty())
    sql += " WHERE " + std::string(whereCondition);
  if (!orderBy.empty())
    sql += " ORDER BY " + std::string(orderBy);
  OdbcError error;
  for (int attempt = 1;; ++attempt) {
    // Each try gets a recordset of its own, so nothing of a failed open or read carries over into
    // the next.
    DBRecordset recordset(m_connection);
    DBVariant field;
    if (recordset.Open(sql, error)) {
      // No row is an answer, not a failure: it returns at once, without retry or message, and the
      // caller's member keeps its old value.
      if (recordset.IsEOF())
        return false;
      if (recordset.GetFieldValue(0, field, error)) {
        CDBColumn column{std::string(columnExpression), typeCode};
        column.Bind(value);
        // A plain CDBColumn adds no key offset, so a key selected this way arrives exactly as
        // stored.
        column.SetFromVariant(field);
        return true;
      }
    }
    if (!MayRetryStatement(attempt, error))
      break;
    Sleep(kRetryPause);
  }
  ReportLockedOut(error);
  ReportFailure(ErrorText(error), sql);
  return false;
}

// Appends to `names` and keeps what the caller already had in it. A failed Open ends the load at
// once, while a failure between rows starts the whole list again, up to kStatementAttempts tries.
bool CDBDatabase::LoadTablesArray(std::vector<std::string>& names) {
  // Without blanks between the types: the SQLite driver reads " 'VIEW'" as
  // no type and would leave the views out.
  static constexpr std::string_view kTableTypes = "'TABLE','VIEW','ALIAS','SYNONYM'";
  CTraceScope trace("CDBDatabase::LoadTablesArray", IsThreadGateOpen());
  for (int attempt = 1;; ++attempt) {
    const size_t kept = names.size();
    CTableSet tables(*this);
    if (!tables.Open(std::nullopt, std::nullopt, std::nullopt, std::string(kTableTypes))) {
      const std::string message = "Error reading tables meta-data from database!";
      LogError(message);
      if (!LoadOptions::Current().Quiet)
        ShowErrorMessage(message);
      return false;
    }
    OdbcError error;
    bool ok = true;
    while (!tables.IsEOF()) {
      const CTableSet::Fields& row = tables.Current();
      // The name must be a valid SQL name, so that tables which fail this test are left out of the
      // list without a message.
      if (!IsSystemOwner(row.tableOwner) && IsValidSQLName(row.tableName))
        names.push_back(row.tableName);
      // Open already stands on the first row, so each row is used before the move. Moving first
      // would lose the first table.
      if (!tables.MoveNext(error)) {
        ok = false;
        break;
      }
    }
    tables.Close();
    if (ok)
      return true;
    // A list read halfway would name some tables twice after the next try.
    names.resize(kept);
    if (attempt >= kStatementAttempts) {
      const std::string message = ErrorText(error);
      LogError(message);
      if (!LoadOptions::Current().Quiet)
        ShowErrorMessage(message);
      return false;
    }
    Sleep(kRetryPause);
  }
}

// "Export" is put straight behind the base folder, so the separator between them has to come from
// GetImExFolder: "/data/" gives "/data/Export/". The result ends in a separator, and a file name
// can be appended directly.
std::string GetExportFolder() {
  std::string folder = GetImExFolder() + "Export";
  if (folder.back() != '\\' && folder.back() != '/')
    folder += '/';
  return folder;
}

} // namespace zelkor
