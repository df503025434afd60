#include "schema/MetabaseSchema.h"

#include "core/AppLog.h"
#include "db/CDBColumnArray.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBObjectArray.h"
#include "db/RowStatements.h"
#include "db/TableSchema.h"

namespace zelkor {

namespace {

bool IsReferenceColumn(const CDBColumn& column) {
  return column.IsRefColumn() || column.IsRefIndirectColumn();
}

std::string IndexStatement(bool unique, const std::string& table, const std::string& column, const char* suffix) {
  return std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + table + "_" + column + suffix + " ON " +
         table + " (" + column + ")";
}

} // namespace

std::vector<std::string> TableSchemaStatements(CDBMetabase& metabase, const CSortDBObjectArray& table) {
  const std::unique_ptr<CDBObject> row = table.NewObject();
  if (!row)
    return {};
  CDBColumnArray columns(&metabase);
  columns.SetInsertMode(true);
  row->DeclareColumns(columns);
  const std::string& name = columns.GetTableName();
  std::vector<std::string> statements{CreateTableStatement(metabase, columns)};
  // The key named by the row class, whether or not the list keeps it as
  // its key column.
  statements.push_back(IndexStatement(true, name, row->ColumnIDNameSQL(), "_pk"));
  for (size_t i = 0; i < columns.GetSize(); ++i)
    if (IsReferenceColumn(columns.GetAt(i)))
      statements.push_back(IndexStatement(false, name, columns.GetAt(i).GetName(), "_fk"));
  return statements;
}

bool CreateMetabaseSchema(CDBMetabase& metabase, std::vector<std::string>* created) {
  std::vector<const CSortDBObjectArray*> tables;
  for (std::string_view name : ObjectDatabaseTableOrder())
    if (const CSortDBObjectArray* table = metabase.FindTableByName(name))
      tables.push_back(table);
  for (const auto& table : metabase.GetOwnTables())
    tables.push_back(table.get());
  for (const CSortDBObjectArray* table : tables) {
    const std::vector<std::string> statements = TableSchemaStatements(metabase, *table);
    for (size_t i = 0; i < statements.size(); ++i) {
      if (!RunStatementOnce(metabase, statements[i], "Error creating table '%s'!", table->GetTableName()))
        return false;
      if (i == 0 && created != nullptr)
        created->push_back(table->GetTableName());
    }
  }
  return true;
}

} // namespace zelkor
