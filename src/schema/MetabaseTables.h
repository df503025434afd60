// The register of table units and the fixed lists over it.
//
// Every table unit that exists is listed once, in MetabaseTables.cpp, by its
// table name and its table class. The lists of MetabaseTableLists.cpp name
// every table of the schema: the order in which the object databases build
// their tables, the tables each group loader reads, and the sections of the
// text-dump import. A name whose unit is not registered yet is passed over
// by all of them, so a new unit joins the metabase, its loader, its schema
// and the import by its one line in the register.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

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

// Every registered unit, in no particular order.
std::span<const TableUnit> RegisteredTableUnits();
// The unit of the table (name compared exactly), or null.
const TableUnit* FindTableUnit(std::string_view tableName);

// The tables every object database holds (tmValue and the twelve shared
// code lists), in the order it builds them.
std::span<const std::string_view> ObjectDatabaseTableOrder();
// The metabase's own 156 tables, in the order it builds them.
std::span<const std::string_view> MetabaseTableOrder();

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

std::span<const LoadStep> GroupLoadSteps(MetabaseGroup group);
// The trace text of the loader; empty for the result loaders.
std::string_view GroupTraceText(MetabaseGroup group);

// The three section readers of the text-dump import.
enum class ImportReader { Source, Main, TaskDescription };
std::span<const std::string_view> ImportSections(ImportReader reader);

} // namespace zelkor
