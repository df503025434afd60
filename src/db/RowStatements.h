// The SQL statements of one row (INSERT with key recovery, UPDATE, DELETE,
// the export into another database) and the common failure report of data
// statements. CDBObject's statement operations run these.
#pragma once

#include <string>
#include <string_view>

namespace zelkor {

class CDBColumnArray;
class CDBObject;
class CDBObjectDatabase;
struct OdbcError;

// INSERT of the row, tried up to 100 times 5 ms apart. When the row's key is
// already taken in the database (by another program), the row moves to the
// database's highest key plus 1 (unlinked and relinked around the change,
// since parents sort their children by key) and the next attempt follows at
// once. True without a statement while database access is off or memory
// only. False after the last attempt, reported; or when the highest key
// cannot be read, logged only.
// While a row batch is open on the row's database the row is handed to it
// instead (DBRowBatch), which inserts it with others and, where it cannot,
// by InsertRowAlone.
[[nodiscard]] bool InsertRow(CDBObject& row);
// InsertRow by the row's own literal statement, whatever batch is open.
[[nodiscard]] bool InsertRowAlone(CDBObject& row);
// UPDATE of every column but the key, tried as INSERT. False without a
// statement while database access is off or when the row has no key column.
[[nodiscard]] bool UpdateRow(CDBObject& row);
// DELETE by key, tried as INSERT. False while database access is off, true
// without a statement while memory only.
[[nodiscard]] bool DeleteRow(CDBObject& row);
// INSERT of the row into another database, tried once. An empty `columns`
// (insert mode) is declared by this row, so one list serves all rows of one
// export. False while database access is off; a failure is reported.
[[nodiscard]] bool ExportRow(CDBObject& row, CDBObjectDatabase& target, CDBColumnArray& columns);

// Runs a data statement once (in a transaction when the database sends
// commits, rolled back on failure). On failure: `message` with "%s" filled
// by `table` goes to the error log, then a tab and the statement, then a tab
// and the driver's text; the message is shown unless Quiet.
[[nodiscard]] bool RunStatementOnce(CDBObjectDatabase& database, const std::string& sql, std::string_view message,
                                    std::string_view table);
// As RunStatementOnce, tried up to 100 times 5 ms apart; only the last
// failure is reported.
[[nodiscard]] bool RunStatementWithRetries(CDBObjectDatabase& database, const std::string& sql,
                                           std::string_view message, std::string_view table);

// The three lines of a failed statement (message, tab and statement, tab and
// the driver's text when there is one) and the message box unless Quiet.
void ReportStatementFailure(std::string_view message, std::string_view sql, const OdbcError* error);
// The driver's text of a failure, with its SQLSTATE.
std::string DriverText(const OdbcError& error);
// "%s" of a message replaced by the text.
std::string FormatTableMessage(std::string_view message, std::string_view table);

} // namespace zelkor
