/*
 * Turns a row object into literal INSERT, UPDATE and DELETE statements and runs them through a
 * database. The global switches are tested first; then a column list is bound to the row's members
 * and writes their names and values as SQL text. InsertRow gives the row to an open batch or goes
 * on to InsertRowAlone, whose loop may change the row's key. Updates and deletes share
 * RunStatementWithRetries, while an export is sent once to the database the caller names.
 */
#include "db/RowStatements.h"

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBColumnArray.h"
#include "db/CDBObject.h"
#include "db/CDBObjectDatabase.h"
#include "db/CDBParams.h"
#include "db/DBRowBatch.h"
#include "db/DatabaseSwitches.h"

namespace zelkor {

namespace {

// Limits the key changes of one insert; they are counted apart from the attempts under one key.
constexpr int kKeyRecoveries = 100;

// The row's columns bound to its members; insert mode writes the columns a
// row class derives from its parents.
void DeclareAndBind(CDBObject& row, CDBColumnArray& columns) {
  row.DeclareColumns(columns);
  size_t index = 0;
  row.BindColumns(columns, index);
}

// For id 7 in table T with the key column ID, the condition is EXISTS (SELECT * FROM T WHERE ID =
// 7), and the constant 1 comes back when it holds. A query that fails counts as "not taken", so
// the insert falls back to its ordinary retries.
bool IsKeyTaken(CDBObjectDatabase& database, const std::string& table, const std::string& key, int32_t id) {
  int32_t taken = 0;
  const std::string condition = "EXISTS (SELECT * FROM " + table + " WHERE " + key + " = " + std::to_string(id) + ")";
  return database.SelectValue(&taken, ToCode(DBColumnType::Long), "1", kTpParamsDB.tableName, condition, "") &&
         taken == 1;
}

// Parents keep their children sorted by key: the row leaves them under its
// old key and comes back under the new one.
void MoveRowToKey(CDBObject& row, int32_t key) {
  row.UnlinkFromParent();
  row.SetID(key);
  row.LinkToParent();
}

} // namespace

// "locked" with state HY000 becomes "locked (SQLSTATE HY000)"; without a state the message stands
// alone.
std::string DriverText(const OdbcError& error) {
  std::string text = error.message;
  if (!error.state.empty())
    text += " (SQLSTATE " + error.state + ")";
  return text;
}

std::string FormatTableMessage(std::string_view message, std::string_view table) {
  std::string text(message);
  // Only the first "%s" is filled; a message without one comes back unchanged.
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, table);
  return text;
}

// `error` is null when the statement could not be completed and so was never sent. Quiet holds
// back only the message box; the log lines are written either way.
void ReportStatementFailure(std::string_view message, std::string_view sql, const OdbcError* error) {
  LogError(message);
  LogError("\t" + std::string(sql));
  if (error != nullptr)
    LogError("\t" + DriverText(*error));
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(message);
}

bool RunStatementOnce(CDBObjectDatabase& database, const std::string& sql, std::string_view message,
                      std::string_view table) {
  OdbcError error;
  if (database.ExecuteDataStatement(sql, error))
    return true;
  ReportStatementFailure(FormatTableMessage(message, table), sql, &error);
  return false;
}

bool RunStatementWithRetries(CDBObjectDatabase& database, const std::string& sql, std::string_view message,
                             std::string_view table) {
  OdbcError error;
  // The loop has no limit of its own: MayRetryStatement ends it, judging by the number of failed
  // attempts, counted from 1, and the latest error. That error is still in `error` for the report
  // below.
  for (int attempt = 1;; ++attempt) {
    if (database.ExecuteDataStatement(sql, error))
      return true;
    if (!database.MayRetryStatement(attempt, error))
      break;
    database.Sleep(CDBDatabase::kRetryPause);
  }
  database.ReportLockedOut(error);
  ReportStatementFailure(FormatTableMessage(message, table), sql, &error);
  return false;
}

// The two switches. With database access off (the grid workers, which have
// no database) an insert counts as done and the row lives in memory, while
// an update, a delete, an export and a structure change answer false, so
// that Save and Remove report that nothing reached a database; a load only
// links and sets the default rows. While memory only (the decision-rule
// builder) inserts and deletes send nothing and answer true, so its rows
// come and go in memory; updates run as usual.
bool InsertRow(CDBObject& row) {
  // Tested before the database is asked for, so a row without one still counts as inserted here.
  if (!ModuleEnvironment::Current().DatabaseAccessEnabled || IsMemoryOnly())
    return true;
  CDBObjectDatabase* database = row.GetDatabase();
  if (database == nullptr)
    return false;
  if (DBRowBatch* batch = database->GetRowBatch())
    return batch->Take(row);
  return InsertRowAlone(row);
}

// Passes over the open batch, so a batch that falls back to this function does not get the same
// row handed to it again. The switches are tested again because a call need not come through
// InsertRow.
bool InsertRowAlone(CDBObject& row) {
  if (!ModuleEnvironment::Current().DatabaseAccessEnabled || IsMemoryOnly())
    return true;
  CDBObjectDatabase* database = row.GetDatabase();
  if (database == nullptr)
    return false;
  CDBColumnArray columns(database);
  columns.SetInsertMode(true);
  DeclareAndBind(row, columns);
  const std::string table = row.TableNameSQL();
  const std::string key = row.ColumnIDNameSQL();
  const std::string names = columns.GetNameList();
  int attempts = 0;
  int keysTried = 0;
  OdbcError error;
  std::string sql;
  for (;;) {
    // Built anew on each pass, since a key move changes the ID among the values; the list of names
    // stays the same.
    std::string values;
    sql = "INSERT INTO " + table + " (" + names + ") VALUES (";
    if (!columns.GetValueList(values)) {
      ReportStatementFailure(FormatTableMessage("Error adding row to table '%s'!", table), sql, nullptr);
      return false;
    }
    sql += values + ")";
    if (database->ExecuteDataStatement(sql, error))
      return true;
    // Asked only after a failure, so an insert that succeeds costs no extra query. If key 7 is
    // taken and the highest is 12, the row moves to 13 and is sent again without a pause. Should
    // 13 be taken by then, the next pass reads the highest key once more. After 100 moves the
    // question is no longer asked, and a failure goes through the ordinary retries.
    if (keysTried < kKeyRecoveries && IsKeyTaken(*database, table, key, row.GetID())) {
      int32_t highest = 0;
      if (!database->SelectValue(&highest, ToCode(DBColumnType::Long), "Max(" + key + ")", table, "", "")) {
        LogError(FormatTableMessage("Error querying Max ID in table '%s' (maxID)!", table));
        return false;
      }
      ++keysTried;
      MoveRowToKey(row, highest + 1);
      // The new key gets the full number of attempts.
      attempts = 0;
      continue;
    }
    if (!database->MayRetryStatement(++attempts, error))
      break;
    database->Sleep(CDBDatabase::kRetryPause);
  }
  database->ReportLockedOut(error);
  ReportStatementFailure(FormatTableMessage("Error adding row to table '%s'!", table), sql, &error);
  return false;
}

// Memory only is not tested here, unlike in InsertRow and DeleteRow.
bool UpdateRow(CDBObject& row) {
  if (!ModuleEnvironment::Current().DatabaseAccessEnabled)
    return false;
  CDBObjectDatabase* database = row.GetDatabase();
  if (database == nullptr)
    return false;
  CDBColumnArray columns(database);
  DeclareAndBind(row, columns);
  const CDBColumn* key = columns.GetIDColumn();
  if (key == nullptr)
    return false;
  const std::string table = row.TableNameSQL();
  std::string sets;
  std::string where;
  // The key's assignment, a name set equal to a value, serves as the WHERE condition, so the
  // statement is aimed at the row with this key.
  if (!columns.GetSetList(sets) || !key->GetAssignment(database, where)) {
    // No full statement exists at this point, so the log gets only its beginning and no driver
    // text.
    ReportStatementFailure(FormatTableMessage("Error updating row in table '%s'!", table), "UPDATE " + table, nullptr);
    return false;
  }
  return RunStatementWithRetries(*database, "UPDATE " + table + " SET " + sets + " WHERE " + where,
                                 "Error updating row in table '%s'!", table);
}

bool DeleteRow(CDBObject& row) {
  // Comes before the memory-only test, so with access off the answer is false even while memory
  // only.
  if (!ModuleEnvironment::Current().DatabaseAccessEnabled)
    return false;
  if (IsMemoryOnly())
    return true;
  CDBObjectDatabase* database = row.GetDatabase();
  if (database == nullptr)
    return false;
  CDBColumnArray columns(database);
  DeclareAndBind(row, columns);
  const CDBColumn* key = columns.GetIDColumn();
  std::string where;
  // Answers false without any report, as nothing was sent.
  if (key == nullptr || !key->GetAssignment(database, where))
    return false;
  const std::string table = row.TableNameSQL();
  return RunStatementWithRetries(*database, "DELETE FROM " + table + " WHERE " + where,
                                 "Error deleting row from table '%s'!", table);
}

bool ExportRow(CDBObject& row, CDBObjectDatabase& target, CDBColumnArray& columns) {
  if (!ModuleEnvironment::Current().DatabaseAccessEnabled)
    return false;
  // Only the first row of an export declares the columns. Rows that share the list must therefore
  // declare the same columns in the same order.
  if (columns.GetSize() == 0) {
    columns.SetInsertMode(true);
    row.DeclareColumns(columns);
  }
  size_t index = 0;
  // Needed for each row, or the list would still point at the members of the row before.
  row.BindColumns(columns, index);
  const std::string table = row.TableNameSQL();
  std::string values;
  std::string sql = "INSERT INTO " + table + " (" + columns.GetNameList() + ") VALUES (";
  if (!columns.GetValueList(values)) {
    ReportStatementFailure(FormatTableMessage("Error exporting row to table '%s'!", table), sql, nullptr);
    return false;
  }
  sql += values + ")";
  // A key already taken in the target is a plain failure here: the row keeps its key and no other
  // is tried.
  return RunStatementOnce(target, sql, "Error exporting row to table '%s'!", table);
}

} // namespace zelkor
