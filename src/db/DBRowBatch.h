// Rows inserted many to a statement while a batch is open on their
// database: the rows that reach InsertRow are kept, and at Flush those of
// one table go out as INSERTs of many rows each ("VALUES (...), (...)").
// The database then parses and plans one statement for many rows instead
// of a statement text per row, and a server answers once for them.
//
// On SQLite a statement carries its rows' values as the literals of the
// rows' own statements: the SQLite driver parses a prepared statement again
// at every execute, so markers save no parse there and cost their binding
// on top; the values are the rows' own literals, so the stored rows are
// theirs by construction. On other drivers each such statement has
// markers, is prepared once for its table and row count and runs with the
// rows' values bound. A value is bound as the text of its SQL literal says
// it: NULL as NULL, a quoted literal as the text within the quotes, a
// number as its own text, which the database converts as it converts the
// literal (PostgreSQL by the column's type), so the stored rows are those
// of the literal statements, bit for bit.
//
// A row whose literal the statement of many cannot carry (no marker stands
// for it: a keyword, a text with a NUL; the literal statement refuses it:
// an infinite number; it is longer than a statement of literals holds)
// goes alone through the literal statement of InsertRow, and so does every
// row of a statement that fails, so that failures, their reports, retries
// and key recovery stay those of single rows. While a statement plan of
// tests is set on the connection every row goes by its literal statement,
// so that the plan sees a statement per row as it always did.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace zelkor {

class CDBColumnArray;
class CDBObject;
class CDBObjectDatabase;
struct OdbcError;

class DBRowBatch {
public:
  explicit DBRowBatch(CDBObjectDatabase& database);
  ~DBRowBatch();
  DBRowBatch(const DBRowBatch&) = delete;
  DBRowBatch& operator=(const DBRowBatch&) = delete;

  // Keeps the row for the next Flush. A row of another table than the
  // kept ones first has those inserted: false when that fails (reported).
  [[nodiscard]] bool Take(CDBObject& row);
  // Inserts every kept row, in the order taken. False at the first row
  // that cannot be stored, reported as InsertRow reports it; the rows after
  // it are left out.
  [[nodiscard]] bool Flush();
  // Most rows one statement of markers inserts.
  static constexpr size_t kRowsPerStatement = 64;
  // Most rows one statement of literals inserts (SQLite), and the bytes
  // past which it goes out, so that its text stays small beside any
  // statement limit a SQLite build sets (SQLITE_MAX_SQL_LENGTH, which the
  // driver does not tell). A row longer than that goes by its own statement.
  static constexpr size_t kRowsPerLiteralStatement = 256;
  static constexpr size_t kLiteralStatementBytes = 100000;

private:
  struct Statement;
  struct Chunk;

  // Appends the row's values to the chunk, each as a marker takes it;
  // false, the chunk left as it was, when the row needs its literal
  // statement.
  [[nodiscard]] bool ReadBoundRow(CDBObject& row, Chunk& chunk);
  // The same for a statement of literals: appends the row's values as the
  // literals of its own statement.
  [[nodiscard]] bool AppendLiteralRow(CDBObject& row, Chunk& chunk);
  // Inserts the chunk's rows by one statement of many rows and empties the
  // chunk; when the statement fails its rows go alone.
  [[nodiscard]] bool InsertChunk(Chunk& chunk);
  // The statement for `count` rows, prepared on first use for the table;
  // null when the driver refuses it.
  Statement* StatementFor(size_t count);
  // The chunk's values put to the statement's markers; false when the
  // driver refuses the binding.
  [[nodiscard]] bool BindMarkers(Chunk& chunk, Statement& statement);
  // Runs the bound statement as a data statement; false, with the
  // driver's report in `error`, when it fails.
  [[nodiscard]] bool Execute(Statement& statement, OdbcError& error);

  CDBObjectDatabase& m_database;
  std::vector<CDBObject*> m_rows;
  const std::type_info* m_rowType = nullptr;
  std::string m_table;
  std::unique_ptr<CDBColumnArray> m_columns;
  std::map<size_t, std::unique_ptr<Statement>> m_statements;
  // SQLite: the rows go as statements of literals.
  bool m_asLiterals = false;
};

// Opens a row batch on the database for its lifetime; inserts that reach
// InsertRow meanwhile are kept by it. The holder flushes it; rows still
// kept when the scope ends are dropped unsent (the caller failed and rolls
// back).
class DBRowBatchScope {
public:
  explicit DBRowBatchScope(CDBObjectDatabase* database);
  ~DBRowBatchScope();
  DBRowBatchScope(const DBRowBatchScope&) = delete;
  DBRowBatchScope& operator=(const DBRowBatchScope&) = delete;

  // True without a batch (no database, or one already open outside).
  [[nodiscard]] bool Flush();

private:
  CDBObjectDatabase* m_database;
  std::unique_ptr<DBRowBatch> m_batch;
};

} // namespace zelkor
