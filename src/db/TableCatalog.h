// The vocabulary of a table catalog: the units that make the in-memory
// tables, the orders in which the object databases build them, the steps of
// the metabase's group loaders and the sections of the text-dump readers.
// The object databases of this floor work from the catalog installed at
// start-up; the schema, which knows every table, makes it. Every list names
// its tables through their units' own table constants, and a catalog whose
// lists name a table that no unit makes is refused when installed.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "db/DBTableInfo.h"

namespace zelkor {

class CDBObjectDatabase;
class CSortDBObjectArray;

struct TableUnit {
  std::string_view tableName;
  // A new table of the unit attached to the database.
  std::unique_ptr<CSortDBObjectArray> (*makeTable)(CDBObjectDatabase* database);
};

template <class Array>
std::unique_ptr<CSortDBObjectArray> MakeTable(CDBObjectDatabase* database) {
  return std::make_unique<Array>(database);
}

// The unit of a table class, named by its row's table constant.
template <class Array>
constexpr TableUnit UnitOf() {
  return {kTableNameOf<Array>, &MakeTable<Array>};
}

// The group loaders of the metabase.
enum class MetabaseGroup {
  Base,
  Source,
  BackgroundKnowledge,
  Main,
  Laq,
  TaskDescription,
  Interpretation,
  FTResult,
  KLResult,
  CFResult,
  DKResult,
  DCResult,
  DFResult,
  AFResult,
  ETResult,
  MCResult,
  TaskPooler,
  GridPooler,
  ReverseDredger,
  QZWorkspace,
};
inline constexpr int kMetabaseGroupCount = 20;

// A loader step: read the table, or, after the reads before it, let the
// table link or build its rows (CSortDBObjectArray::RunLoaderStep).
enum class LoadAction { Read, Resolve };
struct LoadStep {
  std::string_view tableName;
  LoadAction action = LoadAction::Read;
};

struct GroupLoader {
  std::string_view traceText; // empty for the result loaders
  std::span<const LoadStep> steps;
};

// The three section readers of the text-dump import.
enum class ImportReader { Source, Main, TaskDescription };
inline constexpr int kImportReaderCount = 3;

struct TableCatalog {
  // Every unit of the metabase's register, in no particular order.
  std::span<const TableUnit> units;
  // The tables every object database holds, in the order it builds them.
  std::span<const std::string_view> objectDatabaseOrder;
  // The metabase's own tables, in the order it builds them.
  std::span<const std::string_view> metabaseOrder;
  // In the order of MetabaseGroup.
  std::span<const GroupLoader> groupLoaders;
  // In the order of ImportReader.
  std::array<std::span<const std::string_view>, kImportReaderCount> importSections;
  // The knowledge base's own tables, in the order it builds them; units of
  // their own, apart from the metabase's register.
  std::span<const TableUnit> knowledgebaseUnits;
  // The result tables of a grid job's result file, in file order.
  std::span<const std::string_view> resultSections;
  // The tables of one task's definition (the task row, its procedure row
  // and its settings; not its group) in the order of a task-definition
  // dump: each table after those its rows refer to.
  std::span<const std::string_view> taskDefinitionSections;
  // Every metabase table in the order of the metabase schema script.
  std::span<const std::string_view> schemaScriptOrder;
};

// The unit of the table in the list (name compared exactly), or null.
const TableUnit* FindTableUnit(std::span<const TableUnit> units, std::string_view tableName);

// True when every unit has a name of its own, every list names registered
// units only and there is a loader for every group. Each fault is logged.
[[nodiscard]] bool CheckTableCatalog(const TableCatalog& catalog);
// Checks the catalog and, when it is sound, makes it the one the object
// databases built from now on use. False, logged, when it is not: the
// catalog in use stays as it was.
[[nodiscard]] bool InstallTableCatalog(const TableCatalog& catalog);
// The installed catalog; an empty one (no tables) until one is installed.
const TableCatalog& GetTableCatalog();

} // namespace zelkor
