#include "upgrade/support/OldSchema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <vector>

#include "db/CDBMetabase.h"
#include "db/CSortDBObjectArray.h"
#include "db/DBRecordset.h"
#include "db/TableCatalog.h"
#include "schema/MetabaseSchema.h"
#include "upgrade/BeforeLoadSteps.h"

namespace zelkor::test {

namespace {

using enum TypeWord;

// The task's own FT settings, read by the move of block 20, and the
// statistics and flag of the data columns, which blocks 6 and 19 drop.
constexpr auto kOldColumns = std::to_array<OldColumn>({
    {"taTask", "QuantifierTypeID", Integer, 0, 0},
    {"taTask", "MissingsTypeID", Integer, 0, 0},
    {"taTask", "Prolong100A", Boolean, 0, 0},
    {"taTask", "Prolong100S", Boolean, 0, 0},
    {"taTask", "IncludeSymetric", Boolean, 0, 0},
    {"taTask", "PerformTest", Boolean, 0, 0},
    {"taTask", "ParamP", Float, 0, 0},
    {"taTask", "ParamAlfa", Float, 0, 0},
    {"taTask", "ParamBeta", Float, 0, 0},
    {"taTask", "ParamDelta", Float, 0, 0},
    {"taTask", "TestingTypeID", Integer, 3, 0},
    {"taTask", "TestingFolds", Integer, 3, 0},
    {"taTask", "TestingPercSplit", Integer, 3, 0},
    {"tmAttribute", "Min", Float, 0, 6},
    {"tmAttribute", "Max", Float, 0, 6},
    {"tmAttribute", "Avg", Float, 0, 6},
    {"tmAttribute", "Modus", Float, 0, 6},
    {"tmAttribute", "Variability", Float, 0, 6},
    {"tmAttribute", "Derived", Boolean, 0, 19},
});

// Undo statements may find nothing to undo (a column a later version
// dropped, an index of another name): they run without a report.
bool RunQuietly(CDBMetabase& metabase, const std::string& sql) {
  OdbcError error;
  return metabase.Connection().Execute(sql, error);
}

// PostgreSQL gives up a transaction at its first failed statement: there
// the undo statements say that they may find nothing.
std::string_view IfExists(CDBMetabase& metabase, std::string_view words) {
  return metabase.GetDriverKind() == DriverKind::PostgreSQL ? words : std::string_view();
}

void AddColumn(CDBMetabase& metabase, std::string_view table, std::string_view column, TypeWord type) {
  (void)RunQuietly(metabase, "ALTER TABLE " + std::string(table) + " " + metabase.GetAddColumnKeyword() +
                                 std::string(IfExists(metabase, " IF NOT EXISTS")) + " " + std::string(column) + " " +
                                 TypeWordName(metabase, type));
}

// SQLite refuses to drop an indexed column: the index of the new schema and
// the one an add step makes go first.
void DropColumn(CDBMetabase& metabase, std::string_view table, std::string_view column) {
  const std::string prefix = std::string(table) + "_" + std::string(column);
  (void)RunQuietly(metabase, "DROP INDEX IF EXISTS " + prefix + "_fk");
  (void)RunQuietly(metabase, "DROP INDEX IF EXISTS " + prefix + "_fk_idx");
  (void)RunQuietly(metabase, "ALTER TABLE " + std::string(table) + " DROP COLUMN" +
                                 std::string(IfExists(metabase, " IF EXISTS")) + " " + std::string(column));
}

void Undo(CDBMetabase& metabase, const UpgradeStep& step) {
  switch (step.kind) {
  case StepKind::Create:
  case StepKind::CreateKeyIndex:
    (void)RunQuietly(metabase, "DROP TABLE IF EXISTS " + std::string(step.table));
    break;
  case StepKind::Add:
  case StepKind::AddQuiet:
    DropColumn(metabase, step.table, step.column);
    break;
  case StepKind::AddCodeList:
  case StepKind::AddKeyedCodeList:
    for (const CodeListColumn& column : CodeListColumns(step.kind))
      DropColumn(metabase, step.table, column.name);
    break;
  case StepKind::Drop:
    AddColumn(metabase, step.table, step.column, step.type);
    break;
  default:
    break;
  }
}

std::string FieldText(const DBVariant& value) {
  switch (value.kind) {
  case DBVariantKind::Null:
    return "NULL";
  case DBVariantKind::Bool:
    return value.boolValue ? "1" : "0";
  case DBVariantKind::UChar:
    return std::to_string(value.ucharValue);
  case DBVariantKind::Short:
    return std::to_string(value.shortValue);
  case DBVariantKind::Long:
    return std::to_string(value.longValue);
  case DBVariantKind::Single:
    return std::to_string(value.singleValue);
  case DBVariantKind::Double:
    return std::to_string(value.doubleValue);
  default:
    return value.text;
  }
}

// Each record's fields, tab-separated, one line a record.
std::string ReadRecords(CDBMetabase& metabase, const std::string& sql) {
  DBRecordset records(metabase.Connection());
  OdbcError error;
  if (!records.Open(sql, error)) {
    ADD_FAILURE() << sql << ": " << error.message;
    return {};
  }
  std::string text;
  while (!records.IsEOF()) {
    for (int field = 0; field < records.GetFieldCount(); ++field) {
      DBVariant value;
      EXPECT_TRUE(records.GetFieldValue(field, value, error)) << sql << ": " << error.message;
      text += FieldText(value) + "\t";
    }
    text += "\n";
    if (!records.MoveNext(error)) {
      ADD_FAILURE() << sql << ": " << error.message;
      break;
    }
  }
  return text;
}

// The tables of a new metabase, in the order the schema makes them.
std::vector<const CSortDBObjectArray*> AllTables(CDBMetabase& metabase) {
  std::vector<const CSortDBObjectArray*> tables;
  for (std::string_view name : GetTableCatalog().objectDatabaseOrder)
    if (const CSortDBObjectArray* table = metabase.FindTableByName(name))
      tables.push_back(table);
  for (const auto& table : metabase.GetOwnTables())
    tables.push_back(table.get());
  return tables;
}

} // namespace

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool CreateSchemaOfVersion(CDBMetabase& metabase, int32_t version) {
  // The tables that a block from the version on creates are never made.
  const std::span<const UpgradeStep> steps = BeforeLoadSteps();
  std::set<std::string_view> later;
  for (const UpgradeStep& step : steps)
    if (step.block >= version && (step.kind == StepKind::Create || step.kind == StepKind::CreateKeyIndex))
      later.insert(step.table);
  // One commit for the whole schema: each one of the drivers' own is slow.
  OdbcError error;
  if (!metabase.Connection().BeginTrans(error)) {
    ADD_FAILURE() << error.message;
    return false;
  }
  for (const CSortDBObjectArray* table : AllTables(metabase)) {
    if (later.count(table->GetTableName()) != 0)
      continue;
    for (const std::string& sql : TableSchemaStatements(metabase, *table))
      if (!metabase.Connection().Execute(sql, error)) {
        ADD_FAILURE() << sql << ": " << error.message;
        return false;
      }
  }
  for (auto step = steps.rbegin(); step != steps.rend(); ++step)
    if (step->block >= version && later.count(step->table) == 0)
      Undo(metabase, *step);
  if (version < kOldColumnsBelow)
    for (const OldColumn& old : kOldColumns)
      if ((old.addedBy == 0 || version > old.addedBy) && (old.droppedBy == 0 || version <= old.droppedBy))
        AddColumn(metabase, old.table, old.column, old.type);
  const std::string row =
      "INSERT INTO tpParamsDB (ParamsID, Name, longValue) VALUES (1, 'VersionDB', " + std::to_string(version) + ")";
  if (!metabase.Connection().Execute(row, error) || !metabase.Connection().CommitTrans(error)) {
    ADD_FAILURE() << row << ": " << error.message;
    return false;
  }
  return true;
}

SchemaCatalog ReadCatalog(CDBMetabase& metabase) {
  const std::string sql =
      metabase.GetDriverKind() == DriverKind::PostgreSQL
          ? "SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = current_schema()"
          : "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table'";
  SchemaCatalog catalog;
  const std::string records = ReadRecords(metabase, sql);
  size_t start = 0;
  while (start < records.size()) {
    const size_t tab = records.find('\t', start);
    const size_t tab2 = records.find('\t', tab + 1);
    catalog[Lower(records.substr(start, tab - start))].insert(Lower(records.substr(tab + 1, tab2 - tab - 1)));
    start = records.find('\n', tab2) + 1;
  }
  return catalog;
}

std::set<std::string> ReadIndexNames(CDBMetabase& metabase, std::string_view table) {
  const std::string sql =
      metabase.GetDriverKind() == DriverKind::PostgreSQL
          ? "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename = '" + Lower(table) +
                "'"
          : "SELECT name FROM sqlite_master WHERE type = 'index' AND lower(tbl_name) = '" + Lower(table) + "'";
  std::set<std::string> names;
  const std::string records = ReadRecords(metabase, sql);
  size_t start = 0;
  while (start < records.size()) {
    const size_t tab = records.find('\t', start);
    names.insert(Lower(records.substr(start, tab - start)));
    start = records.find('\n', tab) + 1;
  }
  return names;
}

SchemaCatalog ExpectedAfterLadder(const SchemaCatalog& schemaUpTo, int32_t version, int32_t upTo) {
  SchemaCatalog expected = schemaUpTo;
  for (const UpgradeStep& step : BeforeLoadSteps()) {
    if (step.block < version || step.block >= upTo)
      continue;
    std::set<std::string>& columns = expected[Lower(step.table)];
    switch (step.kind) {
    case StepKind::Create:
    case StepKind::CreateKeyIndex:
      columns = {Lower(step.table.substr(2)) + "id"};
      break;
    case StepKind::Add:
    case StepKind::AddQuiet:
      columns.insert(Lower(step.column));
      break;
    case StepKind::AddCodeList:
    case StepKind::AddKeyedCodeList:
      for (const CodeListColumn& column : CodeListColumns(step.kind))
        columns.insert(Lower(column.name));
      break;
    case StepKind::Drop:
      columns.erase(Lower(step.column));
      break;
    default:
      break;
    }
  }
  // Statement steps name a table but shape none.
  std::erase_if(expected, [](const auto& entry) { return entry.second.empty(); });
  if (version < kOldColumnsBelow)
    for (const OldColumn& old : kOldColumns)
      if (old.droppedBy == 0)
        expected[Lower(old.table)].insert(Lower(old.column));
  return expected;
}

std::string DumpRows(CDBMetabase& metabase, const SchemaCatalog& catalog) {
  std::string dump;
  for (const auto& [table, columns] : catalog)
    dump += table + "\n" + ReadRecords(metabase, "SELECT * FROM " + table + " ORDER BY 1");
  return dump;
}

std::string CompareCatalogs(const SchemaCatalog& expected, const SchemaCatalog& actual) {
  std::string differences;
  std::set<std::string> tables;
  for (const auto& [table, columns] : expected)
    tables.insert(table);
  for (const auto& [table, columns] : actual)
    tables.insert(table);
  for (const std::string& table : tables) {
    const auto wanted = expected.find(table);
    const auto found = actual.find(table);
    if (wanted == expected.end() || found == actual.end()) {
      differences += (found == actual.end() ? "missing table " : "extra table ") + table + "\n";
      continue;
    }
    for (const std::string& column : wanted->second)
      if (found->second.count(column) == 0)
        differences += "missing column " + table + "." + column + "\n";
    for (const std::string& column : found->second)
      if (wanted->second.count(column) == 0)
        differences += "extra column " + table + "." + column + "\n";
  }
  return differences;
}

} // namespace zelkor::test
