/*
 * Makes a database of an older structure version from the current schema, by undoing the upgrade
 * steps from the last block down, and works out from the same step table what an upgrade run
 * should leave behind. The step table is thus read twice over: Undo applies it backwards to a real
 * database, while MadeSoFar plays it forwards in memory to foretell the columns and the failures.
 * A block below the version counts as already run, the version's own block as still to run. The
 * readers turn query results into lower-case sets or plain text, so that both sides can be
 * compared.
 */
#include "upgrade/support/OldSchema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <utility>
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
    // The flag that block 128 copies into IsNULLValue.
    {"tmValue", "IsNULL", Boolean, 0, 0, 129},
});

// Undo statements may find nothing to undo (a column a later version
// dropped, an index of another name): they run without a report.
bool RunQuietly(CDBMetabase& metabase, const std::string& sql) {
  // The error text is dropped here and the callers cast the result away, so a failing statement
  // leaves no trace in the test's output.
  OdbcError error;
  return metabase.Connection().Execute(sql, error);
}

// PostgreSQL gives up a transaction at its first failed statement: there
// the undo statements say that they may find nothing.
std::string_view IfExists(CDBMetabase& metabase, std::string_view words) {
  // The other driver gets an empty piece, so its statement may fail where there is nothing to
  // undo, and RunQuietly passes over that.
  return metabase.GetDriverKind() == DriverKind::PostgreSQL ? words : std::string_view();
}

// Quoted, as a name like IsNULL is also an operator; in lower case, as the
// server folds an unquoted name.
void AddColumn(CDBMetabase& metabase, std::string_view table, std::string_view column, TypeWord type) {
  (void)RunQuietly(metabase, "ALTER TABLE " + std::string(table) + " " + metabase.GetAddColumnKeyword() +
                                 std::string(IfExists(metabase, " IF NOT EXISTS")) + " \"" + Lower(column) + "\" " +
                                 TypeWordName(metabase, type));
}

// SQLite refuses to drop an indexed column: the index of the new schema and
// the one an add step makes go first.
void DropColumn(CDBMetabase& metabase, std::string_view table, std::string_view column) {
  // For table taTask and column TaskSubTypeID the two index names are taTask_TaskSubTypeID_fk and
  // taTask_TaskSubTypeID_fk_idx. Both go before the column, and IF EXISTS lets either be absent.
  const std::string prefix = std::string(table) + "_" + std::string(column);
  (void)RunQuietly(metabase, "DROP INDEX IF EXISTS " + prefix + "_fk");
  (void)RunQuietly(metabase, "DROP INDEX IF EXISTS " + prefix + "_fk_idx");
  (void)RunQuietly(metabase, "ALTER TABLE " + std::string(table) + " DROP COLUMN" +
                                 std::string(IfExists(metabase, " IF EXISTS")) + " " + std::string(column));
}

// Takes back the effect of one step. It does not ask whether an earlier block made the same thing:
// the caller must filter with Holds first, or a table that belongs to the wanted version would be
// dropped.
void Undo(CDBMetabase& metabase, const UpgradeStep& step) {
  switch (step.kind) {
  // Dropping the table takes its columns along, so the undo of an earlier add to that table finds
  // nothing and is passed over.
  case StepKind::Create:
  case StepKind::CreateKeyIndex:
    (void)RunQuietly(metabase, "DROP TABLE IF EXISTS " + std::string(step.table));
    break;
  case StepKind::Add:
  case StepKind::AddQuiet:
  case StepKind::AddTrueDefault:
    DropColumn(metabase, step.table, step.column);
    break;
  // A code list step names no single column: its columns follow from the kind, and each is dropped
  // with its indexes.
  case StepKind::AddCodeList:
  case StepKind::AddKeyedCodeList:
    for (const CodeListColumn& column : CodeListColumns(step.kind))
      DropColumn(metabase, step.table, column.name);
    break;
  // A dropped column comes back with the type that the step records, as the row classes of the
  // current schema no longer know it.
  case StepKind::Drop:
    AddColumn(metabase, step.table, step.column, step.type);
    break;
  default:
    break;
  }
}

// Gives a value the text that dumps are compared by. Floating point numbers get six decimals, so
// 0.1234567 reads 0.123457 and smaller differences do not show. A null reads the same as a text
// field holding the word NULL.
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
  // A query that does not open fails the test and yields an empty text, which the catalog readers
  // turn into an empty result instead of stopping.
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
    // Each field, the last one too, is followed by a tab, and then the line ends. ReadCatalog and
    // ReadIndexNames cut the text by exactly this form.
    text += "\n";
    // Leaving the loop after a failed move keeps it from reading one record over and over.
    if (!records.MoveNext(error)) {
      ADD_FAILURE() << sql << ": " << error.message;
      break;
    }
  }
  return text;
}

// The tables of a new metabase, in the order the schema makes them.
std::vector<const CSortDBObjectArray*> AllTables(CDBMetabase& metabase) {
  // The pointers are borrowed from the metabase and must not outlive its tables. A catalog name
  // that the metabase does not know is skipped.
  std::vector<const CSortDBObjectArray*> tables;
  for (std::string_view name : GetTableCatalog().objectDatabaseOrder)
    if (const CSortDBObjectArray* table = metabase.FindTableByName(name))
      tables.push_back(table);
  for (const auto& table : metabase.GetOwnTables())
    tables.push_back(table.get());
  return tables;
}

bool IsCreate(const UpgradeStep& step) {
  return step.kind == StepKind::Create || step.kind == StepKind::CreateKeyIndex;
}

// The columns (lower case) that a step adds or drops.
std::vector<std::string> StepColumns(const UpgradeStep& step) {
  // Stays empty for creates and for statement steps, which Holds and the expectations rely on to
  // tell them from column steps.
  std::vector<std::string> columns;
  switch (step.kind) {
  case StepKind::Add:
  case StepKind::AddQuiet:
  case StepKind::AddTrueDefault:
  case StepKind::Drop:
    columns.push_back(Lower(step.column));
    break;
  case StepKind::AddCodeList:
  case StepKind::AddKeyedCodeList:
    for (const CodeListColumn& column : CodeListColumns(step.kind))
      columns.push_back(Lower(column.name));
    break;
  default:
    break;
  }
  return columns;
}

// The tables and columns that the steps played so far have made; each
// create or add of something already made is one failure of the ladder.
struct MadeSoFar {
  // Names are kept in lower case, so that two steps spelling a table differently still meet. A
  // create enters the table alone, without its key column.
  std::set<std::string> tables;
  std::set<std::pair<std::string, std::string>> columns;

  // Tells whether the result of the step is there already, so that undoing it would take away
  // something older. A code list step is held when the whole list of its columns has been made.
  bool Holds(const UpgradeStep& step) const {
    const std::string table = Lower(step.table);
    if (IsCreate(step))
      return tables.count(table) != 0;
    // A drop makes nothing that could be held, so a drop from the version on is undone even if the
    // column has a history.
    if (step.kind == StepKind::Drop)
      return false;
    const std::vector<std::string> made = StepColumns(step);
    // The check for an empty list matters: all_of is true for no elements, and a statement step
    // would otherwise count as held.
    return !made.empty() && std::all_of(made.begin(), made.end(), [&](const std::string& column) {
      return columns.count({table, column}) != 0;
    });
  }
  // Plays the step; returns the failure heads it logs.
  std::vector<std::string> Play(const UpgradeStep& step) {
    std::vector<std::string> failures;
    const std::string table = Lower(step.table);
    // A repeated create logs one failure and leaves the known columns as they were.
    if (IsCreate(step)) {
      if (!tables.insert(table).second)
        failures.push_back("Error creating table '" + std::string(step.table) + "'!");
      return failures;
    }
    for (const std::string& column : StepColumns(step)) {
      if (step.kind == StepKind::Drop) {
        // Forgetting the column lets a later block add it again without a failure.
        columns.erase({table, column});
      } else if (!columns.insert({table, column}).second) {
        failures.push_back("Error creating column '" + OriginalName(step, column) + "' in table '" +
                           std::string(step.table) + "'!");
      }
    }
    return failures;
  }
  // The failure text shows the column as the step table spells it, while the sets hold lower case.
  // A code list step has no column of its own, so the spelling is looked up in its list.
  static std::string OriginalName(const UpgradeStep& step, const std::string& lower) {
    if (!step.column.empty())
      return std::string(step.column);
    for (const CodeListColumn& column : CodeListColumns(step.kind))
      if (Lower(column.name) == lower)
        return std::string(column.name);
    return lower;
  }
};

// Plays the blocks below the version and discards their failures. For version 26 block 25 is
// played and block 26 is not, since a database of version 26 still has that one ahead.
MadeSoFar MadeBefore(int32_t version) {
  MadeSoFar made;
  for (const UpgradeStep& step : BeforeLoadSteps())
    if (step.block < version)
      (void)made.Play(step);
  return made;
}

} // namespace

// The range is half open. If blocks 5 and 30 both create one table, then version 20 with upTo 40
// gives one failure: block 5 is played beforehand, and block 30 finds the table made.
std::vector<std::string> ExpectedStepFailures(int32_t version, int32_t upTo) {
  MadeSoFar made = MadeBefore(version);
  std::vector<std::string> failures;
  for (const UpgradeStep& step : BeforeLoadSteps())
    if (step.block >= version && step.block < upTo)
      for (std::string& failure : made.Play(step))
        failures.push_back(std::move(failure));
  return failures;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char may hold.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The order counts: tables first, then the undo, then the old columns, which need their tables,
// and last the version row, which needs tpParamsDB. The commit closes them together.
bool CreateSchemaOfVersion(CDBMetabase& metabase, int32_t version) {
  // The tables that only blocks from the version on create are never made;
  // a table or column that an earlier block made stays, even where a later
  // block makes it again.
  const std::span<const UpgradeStep> steps = BeforeLoadSteps();
  const MadeSoFar before = MadeBefore(version);
  // The names are views into the step table. They are matched against the schema's names with
  // case, so a step must spell its table as the schema does.
  std::set<std::string_view> later;
  for (const UpgradeStep& step : steps)
    if (step.block >= version && IsCreate(step) && before.tables.count(Lower(step.table)) == 0)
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
  // Running backwards settles a column that came and went. If block 30 adds it and block 40 drops
  // it, then for version 20 it is first put back and then dropped, so it ends absent. Forwards it
  // would remain.
  for (auto step = steps.rbegin(); step != steps.rend(); ++step)
    if (step->block >= version && later.count(step->table) == 0 && !before.Holds(*step))
      Undo(metabase, *step);
  // A column is there after its adding block and up to the version whose block drops it.
  // TestingTypeID, added by block 3, appears from version 4 to 27; Derived, dropped by block 19,
  // appears up to version 19; IsNULL appears up to 128.
  for (const OldColumn& old : kOldColumns)
    if (version < old.usedBelow && (old.addedBy == 0 || version > old.addedBy) &&
        (old.droppedBy == 0 || version <= old.droppedBy))
      AddColumn(metabase, old.table, old.column, old.type);
  const std::string row =
      "INSERT INTO tpParamsDB (ParamsID, Name, longValue) VALUES (1, 'VersionDB', " + std::to_string(version) + ")";
  // The commit is tried after a successful insert only, and a failure of either is reported with
  // the insert's text.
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
    // ReadRecords ends each record with a line end, so the search succeeds and the start moves
    // past it; without that it would wrap to 0 and loop.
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
  // One field per record here, so the name ends at the first tab.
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
  // A create of a table that is there already changes nothing.
  MadeSoFar made = MadeBefore(version);
  for (const UpgradeStep& step : BeforeLoadSteps()) {
    if (step.block < version || step.block >= upTo)
      continue;
    // This makes an empty entry for a table not yet known, even when the step shapes nothing; such
    // entries are removed after the loop.
    std::set<std::string>& columns = expected[Lower(step.table)];
    if (IsCreate(step)) {
      // A first create discards the columns taken from the given schema and starts over with the
      // key: taTask loses its two-letter prefix and gives taskid.
      if (made.tables.insert(Lower(step.table)).second)
        columns = {Lower(step.table.substr(2)) + "id"};
      continue;
    }
    for (const std::string& column : StepColumns(step)) {
      if (step.kind == StepKind::Drop)
        columns.erase(column);
      else
        columns.insert(column);
    }
  }
  // Statement steps name a table but shape none.
  std::erase_if(expected, [](const auto& entry) { return entry.second.empty(); });
  // Columns that a block drops are left out, as the ladder removes them. From version 26 ParamP is
  // expected and Min is not; from version 30 just IsNULL is.
  for (const OldColumn& old : kOldColumns)
    if (version < old.usedBelow && old.droppedBy == 0)
      expected[Lower(old.table)].insert(Lower(old.column));
  return expected;
}

// Sorting by the first column makes two dumps of equal rows equal, as long as that column tells
// the rows apart. The catalog decides which tables are read, so a caller leaves a table out by
// erasing its entry.
std::string DumpRows(CDBMetabase& metabase, const SchemaCatalog& catalog) {
  std::string dump;
  for (const auto& [table, columns] : catalog)
    dump += table + "\n" + ReadRecords(metabase, "SELECT * FROM " + table + " ORDER BY 1");
  return dump;
}

std::string CompareCatalogs(const SchemaCatalog& expected, const SchemaCatalog& actual) {
  std::string differences;
  // The union of both sides' names is walked in order, so the report is sorted by table. A table
  // found on one side gives a single line, without its columns.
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
