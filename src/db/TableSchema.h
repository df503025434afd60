// Creating a table from its column list: each column gets the SQL type of
// its type code in the database's dialect (or its parameter table), the
// key column is NOT NULL and carries the unique key index.
#pragma once

#include <string>

#include "db/CDBColumnArray.h"

namespace zelkor {

class CDBObjectDatabase;

// "CREATE TABLE <table> (<column> <type>, ...)".
std::string CreateTableStatement(const CDBObjectDatabase& database, const CDBColumnArray& columns);
// The CREATE TABLE, then "CREATE UNIQUE INDEX <table>_pk_idx" on the key
// column when the list has one; each run once. False (reported) when a
// statement fails, false without a statement while database access is off.
[[nodiscard]] bool CreateTableFromColumns(CDBObjectDatabase& database, const CDBColumnArray& columns);

// The table of one row class, from the columns that class declares; in
// insert mode with the columns a row writes only when it is inserted.
template <class Row>
[[nodiscard]] bool CreateTable(CDBObjectDatabase& database, bool insertMode = false) {
  CDBColumnArray columns(&database);
  columns.SetInsertMode(insertMode);
  Row::AppendColumns(columns);
  return CreateTableFromColumns(database, columns);
}

} // namespace zelkor
