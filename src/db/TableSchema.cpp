/*
 * Turns a column list into a table by building SQL text and running it against the database.
 * CreateTableFromColumns runs the CREATE TABLE first and the unique index on the key second, since
 * the index needs an existing table. Type names come from the database object, so the same list
 * can yield different SQL for different databases.
 */
#include "db/TableSchema.h"

#include "core/process/ModuleEnvironment.h"
#include "db/CDBColumnArray.h"
#include "db/CDBObjectDatabase.h"
#include "db/DatabaseSwitches.h"
#include "db/RowStatements.h"

namespace zelkor {

namespace {

std::string SqlTypeName(const CDBObjectDatabase& database, int typeCode) {
  switch (static_cast<DBColumnType>(typeCode)) {
    case DBColumnType::Boolean: return database.GetSQLBooleanName();
    case DBColumnType::Long: return database.GetSQLIntegerName();
    case DBColumnType::Double: return database.GetSQLFloatName();
    case DBColumnType::Text: return database.GetSQLTextName();
    case DBColumnType::Memo: return database.GetSQLMemoName();
    case DBColumnType::Date:
    case DBColumnType::DateTime: return database.GetSQLDateTimeName();
  }
  // Reached by a type code outside the cases above; such a column is created as text.
  return database.GetSQLTextName();
}

} // namespace

std::string CreateTableStatement(const CDBObjectDatabase& database, const CDBColumnArray& columns) {
  std::string sql = "CREATE TABLE " + columns.GetTableName() + " (";
  for (size_t i = 0; i < columns.GetSize(); ++i) {
    const CDBColumn& column = columns.GetAt(i);
    if (i > 0)
      sql += ", ";
    sql += column.GetName() + " " + SqlTypeName(database, column.GetTypeCode());
    // Compared by address, so GetIDColumn must point into this same list; a null key matches no
    // column.
    if (&column == columns.GetIDColumn())
      sql += " NOT NULL";
  }
  return sql + ")";
}

bool CreateTableFromColumns(CDBObjectDatabase& database, const CDBColumnArray& columns) {
  if (!ModuleEnvironment::Current().DatabaseAccessEnabled)
    return false;
  const std::string& table = columns.GetTableName();
  if (!RunStatementOnce(database, CreateTableStatement(database, columns), "Error creating table '%s'!", table))
    return false;
  const CDBColumn* key = columns.GetIDColumn();
  if (key == nullptr)
    return true;
  // For table T with key ID this gives CREATE UNIQUE INDEX T_pk_idx ON T (ID).
  return RunStatementOnce(database,
                          "CREATE UNIQUE INDEX " + table + "_pk_idx ON " + table + " (" + key->GetName() + ")",
                          "Error creating table '%s'!", table);
}

} // namespace zelkor
