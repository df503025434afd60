// Rows inserted many to a statement while a batch is open on their
// database: the rows that reach InsertRow are kept, and at Flush those of
// one table go out as INSERTs of many rows each ("VALUES (?, ...), (?,
// ...)"), each such statement prepared once for its table and row count and
// run with the rows' values bound to its markers. The database then parses
// and plans one statement for many rows instead of a statement text per
// row, and a server answers once for them.
//
// A value is bound as the text of its SQL literal says it: NULL as NULL, a
// quoted literal as the text within the quotes, a number as its own text,
// which the database converts as it converts the literal (SQLite by the
// column's affinity, PostgreSQL by the column's type), so the stored rows
// are those of the literal statements, bit for bit. A row with a literal
// no marker can stand for (a keyword, a text with a NUL) or that the literal
// statement refuses (an infinite number) goes alone through
// the literal statement of InsertRow, and so does every row of a statement
// that fails, so that failures, their reports, retries and key recovery
// stay those of single rows. While a statement plan of tests is set on the
// connection every row goes by its literal statement, so that the plan
// sees a statement per row as it always did.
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
  // Most rows one statement inserts.
  static constexpr size_t kRowsPerStatement = 64;

private:
  struct Statement;
  struct Chunk;

  // Appends the row's values to the chunk, each as a marker takes it;
  // false, the chunk left as it was, when the row needs its literal
  // statement.
  bool ReadRow(CDBObject& row, Chunk& chunk);
  // Inserts the chunk's rows by one statement of many rows and empties the
  // chunk; when the statement fails its rows go alone.
  [[nodiscard]] bool InsertChunk(Chunk& chunk);
  // The statement for `count` rows, prepared on first use for the table;
  // null when the driver refuses it.
  Statement* StatementFor(size_t count);
  // The chunk's values put to the statement's markers; false when the
  // driver refuses the binding.
  bool BindMarkers(Chunk& chunk, Statement& statement);
  // Runs the bound statement as a data statement; false, with the
  // driver's report in `error`, when it fails.
  bool Execute(Statement& statement, OdbcError& error);

  CDBObjectDatabase& m_database;
  std::vector<CDBObject*> m_rows;
  const std::type_info* m_rowType = nullptr;
  std::string m_table;
  std::unique_ptr<CDBColumnArray> m_columns;
  std::map<size_t, std::unique_ptr<Statement>> m_statements;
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
