// The metabase's table catalog: the register of table units and the fixed
// lists over it (build orders, group loaders, text-dump sections), made
// here, where every table is known, and handed to the object databases of
// db/ by installing it at start-up (InstallTableCatalog). Every table unit
// that exists is listed once, in MetabaseTables.cpp, by its table class;
// the lists name tables by their table classes too, so a table's name is
// written once, by its row class.
#pragma once

#include <span>
#include <string_view>

#include "db/TableCatalog.h"

namespace zelkor {

// The whole catalog: what the frame and the tests install.
const TableCatalog& MetabaseCatalog();

// Every registered unit, in no particular order.
std::span<const TableUnit> RegisteredTableUnits();
// The unit of the table (name compared exactly), or null.
const TableUnit* FindTableUnit(std::string_view tableName);

// The tables every object database holds (tmValue and the twelve shared
// code lists), in the order it builds them.
std::span<const std::string_view> ObjectDatabaseTableOrder();
// The metabase's own 156 tables, in the order it builds them.
std::span<const std::string_view> MetabaseTableOrder();

std::span<const LoadStep> GroupLoadSteps(MetabaseGroup group);
// The trace text of the loader; empty for the result loaders.
std::string_view GroupTraceText(MetabaseGroup group);

std::span<const std::string_view> ImportSections(ImportReader reader);

} // namespace zelkor
