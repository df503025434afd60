// Metabases of older structure versions for the upgrade tests, derived from
// the current schema (the row classes' column lists) by undoing the step
// table, last block first: created tables and added columns (with their
// indexes) dropped, dropped columns put back. Below version 28 the old
// columns that the fixed statements read are put back too.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "upgrade/UpgradeStep.h"

namespace zelkor {
class CDBMetabase;
}

namespace zelkor::test {

// A column of the old structure that no row class has any more.
struct OldColumn {
  std::string_view table;
  std::string_view column;
  TypeWord type;
  // The block that adds it; 0 when it was there from the start.
  int32_t addedBy;
  // The block whose statements drop it; 0 when no step drops it.
  int32_t droppedBy;
  // The old columns of most tables are put back below this version.
  int32_t usedBelow = 28;
};

// Makes the tables of structure version `version` in the metabase's empty
// database, in one transaction, and stores that version in a VersionDB row;
// the other parameter rows are left to the parameter load. False (with a
// test failure) when a statement of the current schema fails; undo
// statements that find nothing to undo are passed over.
[[nodiscard]] bool CreateSchemaOfVersion(CDBMetabase& metabase, int32_t version);

std::string Lower(std::string_view text);

// Table (lower case) to its columns (lower case).
using SchemaCatalog = std::map<std::string, std::set<std::string>>;

// The tables and columns of the metabase's database.
SchemaCatalog ReadCatalog(CDBMetabase& metabase);

// What the ladder must make from version `version`, given the schema of
// version `upTo` that the harness made: that schema with the steps of the
// blocks from `version` below `upTo` played over it, and the old columns
// that no step drops. Played over, a table that such a block creates holds
// just the columns the table's steps add: the blocks that add its other
// columns (and drop some of these) lie above the step table's last block
// until the table holds them all.
SchemaCatalog ExpectedAfterLadder(const SchemaCatalog& schemaUpTo, int32_t version, int32_t upTo);

// The first log line of each create or add step that the ladder from
// `version` below `upTo` finds done already, in running order: by an
// earlier block of the table, or by one before `version`.
std::vector<std::string> ExpectedStepFailures(int32_t version, int32_t upTo);

// The names (lower case) of the table's indexes.
std::set<std::string> ReadIndexNames(CDBMetabase& metabase, std::string_view table);

// Every row of every table of the catalog as text, tables and rows in order.
std::string DumpRows(CDBMetabase& metabase, const SchemaCatalog& catalog);

// Differences of two catalogs, one line each; empty when equal.
std::string CompareCatalogs(const SchemaCatalog& expected, const SchemaCatalog& actual);

} // namespace zelkor::test
