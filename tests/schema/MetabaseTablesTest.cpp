// The register of table units and the lists over it, checked against the
// independently transcribed schema in data/golden_*.tsv. Every registered
// unit is checked, so a unit gets this check by registering.
#include "schema/MetabaseTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/CDBColumnArray.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBObjectArray.h"
#include "schema/knowledge/KnowledgebaseTables.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using Fields = std::vector<std::string>;

// Splits each line after the header at its tabs. Empty fields in the middle are kept, but an empty
// last field is dropped, so such a row comes back one field shorter. A file that can't be opened
// gives no rows, which the callers' fixed table counts turn into a failure.
std::vector<Fields> ReadGolden(const std::string& file) {
  std::ifstream in(std::string(ZELKOR_SCHEMA_TEST_DATA) + "/" + file);
  std::vector<Fields> rows;
  std::string line;
  std::getline(in, line); // header
  while (std::getline(in, line)) {
    Fields fields;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t'))
      fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// One row of golden_tables.tsv. GoldenTables fills it by position, so the order of the members
// must match the order of the values there.
struct GoldenTable {
  std::string key;
  int typeCode = 0;
  std::string loader;
  // Counts from 1 among the tables its loader reads; 0 stands for "-" in the file.
  int loadPosition = 0;
  int dataGroup = 0;
  // True for tables of the object database's build order, false for those of the metabase's own.
  bool shared = false;
  // The column list declares the key column and then clears it.
  bool keyCleared = false;
};

// Keys the rows by table name. Each row needs ten fields, the last not empty, because f[9] is read
// without a length check. A "-" as load position is caught first, since std::stoi would throw on
// it.
std::map<std::string, GoldenTable> GoldenTables() {
  std::map<std::string, GoldenTable> tables;
  for (const Fields& f : ReadGolden("golden_tables.tsv"))
    tables[f[0]] = {f[1],
                    std::stoi(f[2]),
                    f[3],
                    f[4] == "-" ? 0 : std::stoi(f[4]),
                    std::stoi(f[7]),
                    f[8] == "object",
                    f[9].find("key_cleared") != std::string::npos};
  return tables;
}

// Indexed by the number of the MetabaseGroup, so the names must stand in the order of that enum,
// one for each group.
const char* const kLoaderNames[] = {
    "DBLoadBaseData",           "DBLoadSourceData",      "DBLoadBackgroundKnowledgeData",
    "DBLoadMainData",           "DBLoadLaqData",         "DBLoadTaskDescriptionData",
    "DBLoadInterpretationData", "DBLoadFTResultData",    "DBLoadKLResultData",
    "DBLoadCFResultData",       "DBLoadDKResultData",    "DBLoadDCResultData",
    "DBLoadDFResultData",       "DBLoadAFResultData",    "DBLoadETResultData",
    "DBLoadMCResultData",       "DBLoadTaskPoolerData",  "DBLoadGridPoolerData",
    "DBLoadReverseDredgerData", "DBLoadQZWorkspaceData",
};

// Both loops insert into the same set, so a table listed in both orders fails just like one listed
// twice in one of them. With 156 names in the metabase's order and 169 in total, 13 are left for
// the object database.
TEST(MetabaseTables, BuildOrdersHoldEveryTableOnceInTheRightDatabase) {
  const auto golden = GoldenTables();
  ASSERT_EQ(golden.size(), 169u);
  std::set<std::string> seen;
  for (std::string_view name : ObjectDatabaseTableOrder()) {
    SCOPED_TRACE(std::string(name));
    EXPECT_TRUE(seen.insert(std::string(name)).second);
    ASSERT_TRUE(golden.count(std::string(name)));
    EXPECT_TRUE(golden.at(std::string(name)).shared);
  }
  for (std::string_view name : MetabaseTableOrder()) {
    SCOPED_TRACE(std::string(name));
    EXPECT_TRUE(seen.insert(std::string(name)).second);
    ASSERT_TRUE(golden.count(std::string(name)));
    EXPECT_FALSE(golden.at(std::string(name)).shared);
  }
  EXPECT_EQ(MetabaseTableOrder().size(), 156u);
  EXPECT_EQ(seen.size(), 169u);
}

// Every table of the schema has its unit: the metabase's 169 in its
// register, the knowledge base's own in the knowledge base's.
TEST(MetabaseTables, EveryTableOfTheSchemaIsRegistered) {
  for (const auto& [name, table] : GoldenTables()) {
    SCOPED_TRACE(name);
    EXPECT_NE(FindTableUnit(name), nullptr);
  }
  EXPECT_EQ(RegisteredTableUnits().size(), 169u);
  std::set<std::string> knowledgebase;
  for (const TableUnit& unit : KnowledgebaseTableUnits())
    knowledgebase.emplace(unit.tableName);
  for (const Fields& f : ReadGolden("golden_kb_tables.tsv")) {
    SCOPED_TRACE(f[0]);
    EXPECT_TRUE(knowledgebase.count(f[0]));
  }
  // The loop above finds golden tables that have no unit; this count finds units beyond them.
  EXPECT_EQ(knowledgebase.size(), 14u);
}

// First collects the loader and position of every table the groups read, then compares them with
// the golden rows.
TEST(MetabaseTables, EachLoaderReadsItsTablesAtTheirPositions) {
  std::map<std::string, std::pair<std::string, int>> listed;
  for (int g = 0; g < kMetabaseGroupCount; ++g) {
    int position = 0;
    for (const LoadStep& step : GroupLoadSteps(static_cast<MetabaseGroup>(g))) {
      // Steps with another action take no position: after a Resolve step, the first Read still
      // gets position 1.
      if (step.action != LoadAction::Read)
        continue;
      // A second listing of a table does not replace the first one, but it still uses up a
      // position in its group.
      const bool first =
          listed.emplace(std::string(step.tableName), std::make_pair(kLoaderNames[g], ++position)).second;
      EXPECT_TRUE(first) << step.tableName << " is read twice";
    }
  }
  for (const auto& [name, table] : GoldenTables()) {
    SCOPED_TRACE(name);
    // No group may read these tables.
    if (table.loader == "none" || table.loader == "DBLoadData") {
      EXPECT_FALSE(listed.count(name));
      continue;
    }
    ASSERT_TRUE(listed.count(name));
    EXPECT_EQ(listed.at(name).first, table.loader);
    EXPECT_EQ(listed.at(name).second, table.loadPosition);
  }
}

// Compares each unit three ways: the table object the metabase built, an empty row made by that
// table, and the columns the row declares.
TEST(MetabaseTables, EveryRegisteredUnitMatchesTheGoldenSchema) {
  const auto golden = GoldenTables();
  std::map<std::string, std::vector<Fields>> goldenColumns;
  for (const Fields& f : ReadGolden("golden_columns.tsv"))
    goldenColumns[f[0]].push_back(f);
  CDBMetabase metabase;
  ASSERT_FALSE(RegisteredTableUnits().empty());
  for (const TableUnit& unit : RegisteredTableUnits()) {
    const std::string name(unit.tableName);
    SCOPED_TRACE(name);
    ASSERT_TRUE(golden.count(name));
    const GoldenTable& expected = golden.at(name);
    CSortDBObjectArray* table = metabase.FindTableByName(name);
    ASSERT_NE(table, nullptr) << "a registered unit missing from the build orders";
    EXPECT_EQ(table->GetTableType(), expected.typeCode);
    EXPECT_EQ(table->GetDataGroup(), expected.dataGroup);
    const auto row = table->NewObject();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->TableNameSQL(), name);
    EXPECT_EQ(row->ColumnIDNameSQL(), expected.key);
    EXPECT_EQ(row->GetObjectType(), expected.typeCode);
    EXPECT_EQ(row->GetDataGroup(), expected.dataGroup);

    CDBColumnArray columns(&metabase);
    columns.SetInsertMode(true);
    row->DeclareColumns(columns);
    // A table without golden columns gets an empty list here, so the size check below fails if its
    // row declares any.
    const std::vector<Fields>& want = goldenColumns[name];
    // This must stop the test, because the loop reads both lists by the same index. Columns are
    // compared in order, so a swapped pair fails too.
    ASSERT_EQ(columns.GetSize(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      const CDBColumn& column = columns.GetAt(i);
      SCOPED_TRACE(want[i][2]);
      EXPECT_EQ(column.GetName(), want[i][2]);
      EXPECT_EQ(column.GetTypeCode(), std::stoi(want[i][3]));
      const std::string& flags = want[i][4];
      EXPECT_EQ(column.IsRefColumn(), flags.starts_with("ref"));
      EXPECT_EQ(column.IsRefIndirectColumn(), flags == "indirect");
      // Compares addresses: the ID column must be this very element of the list. Where the golden
      // row says key_cleared, no column may be the ID column, not even the one flagged "key".
      EXPECT_EQ(&column == columns.GetIDColumn(), flags == "key" && !expected.keyCleared);
    }
  }
}

// The catalog the programs and the tests install checks out; a list that
// names a table no unit makes, or a register holding a table twice, is
// refused when installed, with the table named in the error log, and the
// catalog in use stays.
TEST(MetabaseTables, CatalogNamingAnUnknownTableIsRefused) {
  const TableCatalog& sound = MetabaseCatalog();
  EXPECT_TRUE(CheckTableCatalog(sound));
  // The address shows that this very catalog is in use, which the last check of each round below
  // relies on.
  ASSERT_EQ(&GetTableCatalog(), &sound);

  const std::string_view unknown[] = {"tmNoSuchTable"};
  const LoadStep unknownStep[] = {{"tmNoSuchTable", LoadAction::Resolve}};
  std::vector<GroupLoader> loaders(sound.groupLoaders.begin(), sound.groupLoaders.end());
  // Only the steps of one group are replaced; the other loaders stay as in the sound catalog.
  loaders[static_cast<int>(MetabaseGroup::Laq)].steps = unknownStep;
  std::vector<TableUnit> twice(sound.units.begin(), sound.units.end());
  // Every name in this register is known, so only the repetition can be the reason for a refusal.
  twice.push_back(sound.units.front());

  enum class Spoil { ObjectDatabaseOrder, MetabaseOrder, GroupLoader, DumpSections, Register };
  for (Spoil spoil :
       {Spoil::ObjectDatabaseOrder, Spoil::MetabaseOrder, Spoil::GroupLoader, Spoil::DumpSections, Spoil::Register}) {
    SCOPED_TRACE(static_cast<int>(spoil));
    // A new copy each round, so that exactly one part is spoiled at a time.
    TableCatalog spoiled = sound;
    // The table the log must name: the unknown one, except for the register, where it is the
    // repeated one.
    std::string_view named = unknown[0];
    switch (spoil) {
      case Spoil::ObjectDatabaseOrder: spoiled.objectDatabaseOrder = unknown; break;
      case Spoil::MetabaseOrder: spoiled.metabaseOrder = unknown; break;
      case Spoil::GroupLoader: spoiled.groupLoaders = loaders; break;
      case Spoil::DumpSections:
        spoiled.importSections[static_cast<int>(ImportReader::TaskDescription)] = unknown;
        break;
      case Spoil::Register:
        spoiled.units = twice;
        named = twice.back().tableName;
        break;
    }
    test::ErrorLogWatch log;
    EXPECT_FALSE(InstallTableCatalog(spoiled));
    // The quotes make the whole name match, not just a part of a longer one.
    EXPECT_NE(log.NewText().find("'" + std::string(named) + "'"), std::string::npos) << log.NewText();
    EXPECT_EQ(&GetTableCatalog(), &sound);
  }
}

} // namespace
} // namespace zelkor
