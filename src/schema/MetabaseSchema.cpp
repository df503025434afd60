/*
 * Builds the tables of an empty database from what the row classes declare about their columns.
 * Each entry point gathers its table lists, the shared ones first and then the database's own, and
 * CreateTables runs the statements of one table after the other. TableSchemaStatements only
 * composes text, from a fresh row that declares its columns into a CDBColumnArray. The first
 * failed statement ends the run, and `created` then still names the tables made before it.
 */
#include "schema/MetabaseSchema.h"

#include "core/files/AppLog.h"
#include "db/CDBColumnArray.h"
#include "db/CDBKnowledgebase.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBObjectArray.h"
#include "db/CSortDBParamsKBArray.h"
#include "db/RowStatements.h"
#include "db/TableSchema.h"

namespace zelkor {

namespace {

bool IsReferenceColumn(const CDBColumn& column) { return column.IsRefColumn() || column.IsRefIndirectColumn(); }

// The suffix keeps index names apart: a column C of table T that is both key and reference gets
// T_C_pk and T_C_fk.
std::string IndexStatement(bool unique, const std::string& table, const std::string& column, const char* suffix) {
  return std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + table + "_" + column + suffix + " ON " +
         table + " (" + column + ")";
}

// The tables every object database holds, in their build order.
std::vector<const CSortDBObjectArray*> SharedTables(const CDBObjectDatabase& database) {
  std::vector<const CSortDBObjectArray*> tables;
  // A catalog name for which the database has no table is skipped without a report.
  for (std::string_view name : GetTableCatalog().objectDatabaseOrder)
    if (const CSortDBObjectArray* table = database.FindTableByName(name))
      tables.push_back(table);
  return tables;
}

bool CreateTables(CDBObjectDatabase& database, const std::vector<const CSortDBObjectArray*>& tables,
                  std::vector<std::string>* created) {
  for (const CSortDBObjectArray* table : tables) {
    const std::vector<std::string> statements = TableSchemaStatements(database, *table);
    for (size_t i = 0; i < statements.size(); ++i) {
      if (!RunStatementOnce(database, statements[i], "Error creating table '%s'!", table->GetTableName()))
        return false;
      // Statement 0 is the CREATE TABLE, so a table counts as created even when one of its index
      // statements fails afterwards.
      if (i == 0 && created != nullptr)
        created->push_back(table->GetTableName());
    }
  }
  return true;
}

} // namespace

std::vector<std::string> TableSchemaStatements(CDBObjectDatabase& database, const CSortDBObjectArray& table) {
  const std::unique_ptr<CDBObject> row = table.NewObject();
  // A list that makes no row yields no statements, and CreateTables passes over it without
  // failing.
  if (!row)
    return {};
  CDBColumnArray columns(&database);
  // Set before the row declares its columns, so that the declaration runs in insert mode.
  columns.SetInsertMode(true);
  row->DeclareColumns(columns);
  const std::string& name = columns.GetTableName();
  std::vector<std::string> statements{CreateTableStatement(database, columns)};
  // The key named by the row class, whether or not the list keeps it as
  // its key column.
  statements.push_back(IndexStatement(true, name, row->ColumnIDNameSQL(), "_pk"));
  for (size_t i = 0; i < columns.GetSize(); ++i)
    if (IsReferenceColumn(columns.GetAt(i)))
      statements.push_back(IndexStatement(false, name, columns.GetAt(i).GetName(), "_fk"));
  return statements;
}

bool CreateMetabaseSchema(CDBMetabase& metabase, std::vector<std::string>* created) {
  std::vector<const CSortDBObjectArray*> tables = SharedTables(metabase);
  for (const auto& table : metabase.GetOwnTables())
    tables.push_back(table.get());
  return CreateTables(metabase, tables, created);
}

bool CreateKnowledgebaseSchema(CDBKnowledgebase& knowledgebase, std::vector<std::string>* created) {
  std::vector<const CSortDBObjectArray*> tables = SharedTables(knowledgebase);
  for (const auto& table : knowledgebase.GetOwnTables())
    tables.push_back(table.get());
  // The parameter table is added separately from the own tables and is created last.
  tables.push_back(&knowledgebase.GetParams());
  return CreateTables(knowledgebase, tables, created);
}

} // namespace zelkor
