// The export of a metabase by a reverse case into a new metabase on the
// other driver and back again: each table sends exactly the rows that are
// valid, no built-in root and answer its set filter, and the new metabase
// loads them all beside its own built-in rows.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/process/LoadOptions.h"
#include "db/CDBMetabase.h"
#include "schema/FreshMetabaseTest.h"
#include "schema/MetabaseSchema.h"
#include "schema/MetabaseTables.h"
#include "schema/reverse/CDBRMCase.h"
#include "support/ErrorLogWatch.h"
#include "support/TestDatabases.h"

namespace zelkor {
namespace {

using test::TestDriver;
using KeySets = std::map<std::string, std::set<int32_t>, std::less<>>;

// Every table a metabase holds: those of every object database, then its own.
std::vector<std::string_view> AllTables() {
  std::vector<std::string_view> names(ObjectDatabaseTableOrder().begin(), ObjectDatabaseTableOrder().end());
  names.insert(names.end(), MetabaseTableOrder().begin(), MetabaseTableOrder().end());
  return names;
}

// The keys of the rows each table holds in memory, or of those it would
// export for `set` when `exported` is given.
KeySets KeysOf(const CDBObjectDatabase& db, bool exported, const CDBObject* set = nullptr) {
  KeySets keys;
  for (std::string_view name : AllTables()) {
    const CSortDBObjectArray* table = db.FindTableByName(name);
    if (table == nullptr)
      continue;
    std::set<int32_t>& tableKeys = keys[std::string(name)];
    for (decltype(table->GetSize()) i = 0; i < table->GetSize(); ++i) {
      const CDBObject* row = table->GetAt(i);
      if (!exported || (row->IsValid() && !row->IsRootRow() && row->BelongsToSet(set)))
        tableKeys.insert(row->GetID());
    }
  }
  return keys;
}

// A metabase on a new database of its own.
struct SecondMetabase {
  std::unique_ptr<test::FreshDatabase> fresh;
  std::unique_ptr<CDBMetabase> db;
};

// Every group after the base data, the process-wide metabase being `db`.
void LoadAllGroups(CDBMetabase& db) {
  SetGlobalMetabase(&db);
  for (MetabaseGroup group : {MetabaseGroup::Source, MetabaseGroup::BackgroundKnowledge, MetabaseGroup::Main,
                              MetabaseGroup::Laq, MetabaseGroup::TaskDescription, MetabaseGroup::TaskPooler,
                              MetabaseGroup::GridPooler, MetabaseGroup::ReverseDredger, MetabaseGroup::QZWorkspace})
    EXPECT_TRUE(db.DBLoadGroup(group)) << static_cast<int>(group);
  EXPECT_TRUE(db.DBLoadInterpretationData(true));
}

// A metabase connected to the database (its schema made first when asked)
// and loaded whole, made the process-wide one.
std::unique_ptr<CDBMetabase> ConnectAndLoad(const test::FreshDatabase& fresh, bool createSchema) {
  auto db = std::make_unique<CDBMetabase>();
  db->SetConnectString(fresh.ConnectString());
  db->SetSleeper([](std::chrono::milliseconds) {});
  SetGlobalMetabase(db.get());
  const bool loaded = db->DBInit() && (!createSchema || CreateMetabaseSchema(*db)) && db->DBLoadData();
  EXPECT_TRUE(loaded);
  if (loaded)
    LoadAllGroups(*db);
  return db;
}

class MetabaseExport : public test::FreshMetabaseTest {
protected:
  void SetUp() override {
    FreshMetabaseTest::SetUp();
    if (!Ready())
      return;
    // Matrix 1 with a key column, two columns of the case's characteristics,
    // a date part of one of them and a column nobody uses; matrix 2 apart.
    Execute("INSERT INTO tmMatrix (MatrixID, Name, ParentMatrixID) VALUES (1, 'Loans', -1), (2, 'Other', -1)");
    for (const char* column : {"1, 'Id', 1, 1, 0", "2, 'Age', 1, 1, -1", "3, 'Born', 1, 1, -1",
                               "4, 'Born.Year', 1, 4, -1", "5, 'Income', 1, 1, -1", "6, 'Code', 2, 1, 0"})
      Execute(std::string("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, "
                          "PrimaryKeyPosition, ParentAttributeID, SourceHypothesisID, GeoXAttributeID, "
                          "GeoYAttributeID) VALUES (") +
              column + ", -1, -1, -1, -1)");
    // Attributes over Age, Income and Born.Year, a category of each, values.
    Execute("INSERT INTO tmQuantity (QuantityID, Name, AttributeID, UserID) VALUES (1, 'Age groups', 2, 2), "
            "(2, 'Income groups', 5, 2), (3, 'Years', 4, 2)");
    Execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord) VALUES (1, 'young', 1, 1), "
            "(2, 'rich', 2, 1), (3, 'recent', 3, 1)");
    Execute("INSERT INTO tmValue (ValueID, ValueSubTypeID, ValueLong, InfinityTypeID) VALUES (1, 1, 18, 1), "
            "(2, 1, 65, 1)");
    Execute("INSERT INTO tbStoredPattern (StoredPatternID, Name, Rows, Cols, UserID) VALUES (1, 'Diagonal', 1, 2, 2)");
    Execute("INSERT INTO tbStoredPatternFrequency (StoredPatternFrequencyID, StoredPatternID, Row, Col, Frequency) "
            "VALUES (1, 1, 0, 0, 5), (2, 1, 0, 1, 7)");
    // Background knowledge: dependency 1 between two attributes of the case's
    // columns, dependency 2 reaching Income; each with a 4ft rule and a
    // mutual-influence cedent; a grid over all three attributes.
    Execute("INSERT INTO tmQuantityMutualDep (QuantityMutualDepID, Name, RowQuantityID, ColQuantityID, UserID, Ord) "
            "VALUES (1, 'd1', 1, 3, 2, 1), (2, 'd2', 1, 2, 2, 2)");
    Execute("INSERT INTO tmQuantityGridGroup (QuantityGridGroupID, Name) VALUES (1, 'grid')");
    Execute("INSERT INTO tmQuantityGridRow (QuantityGridRowID, QuantityGridGroupID, QuantityID, Ord) "
            "VALUES (1, 1, 1, 1), (2, 1, 2, 2)");
    Execute("INSERT INTO tmQuantityGridCol (QuantityGridColID, QuantityGridGroupID, QuantityID, Ord) "
            "VALUES (1, 1, 3, 1)");
    Execute("INSERT INTO tbFTAtomicAssociationRule (FTAtomicAssociationRuleID, QuantityMutualDepID) VALUES (1, 1), "
            "(2, 2)");
    Execute("INSERT INTO tbFTAtomicAssociationCoefficient (FTAtomicAssociationCoefficientID, "
            "FTAtomicAssociationRuleID, CedentTypeID, CategoryID) VALUES (1, 1, 3, 3), (2, 2, 3, 2)");
    Execute("INSERT INTO tiBKMICedent (BKMICedentID, MutualDepID, CedentTypeID) VALUES (1, 1, 15), (2, 2, 16)");
    Execute("INSERT INTO tbBKMILiteral (BKMILiteralID, BKMICedentID, QuantityID) VALUES (1, 1, 3), (2, 2, 2)");
    Execute("INSERT INTO tbBKMICoefficient (BKMICoefficientID, BKMILiteralID, CategoryID) VALUES (1, 1, 3), "
            "(2, 2, 2)");
    // Two tasks over matrix 1; the case runs the first and generates Age and
    // Born.
    Execute("INSERT INTO taTask (TaskID, Name, TaskGroupID, MatrixID, UserID, DBObjectValid) "
            "VALUES (1, 'Rule', 1, 1, 2, 1), (2, 'Other', 1, 1, 2, 1)");
    Execute("INSERT INTO rmRMCase (RMCaseID, Name, UserID, MatrixID, RMCaseTypeID, WorkingDir, Description) "
            "VALUES (1, 'Case', 2, 1, 1, 'ReverseDredger\\0001', 'it''s')");
    Execute("INSERT INTO rmRMCharib (RMCharibID, RMCaseID, AttributeID, Ord) VALUES (1, 1, 2, 1), (2, 1, 3, 2)");
    Execute("INSERT INTO rmRMTaskInCase (RMTaskInCaseID, RMCaseID, TaskID) VALUES (1, 1, 1)");
    LoadAllGroups(*m_db);
  }

  // Exports the set of `source` into a new metabase on `driver` and checks
  // that the metabase, loaded anew, holds its built-in rows and exactly the
  // exported ones. The new metabase stays loaded in `target`.
  void ExportInto(CDBMetabase& source, const CDBRMCase& set, TestDriver driver, SecondMetabase& target) {
    target.fresh = test::MakeFreshDatabase(driver);
    ZELKOR_REQUIRE_DATABASE(*target.fresh);
    std::unique_ptr<CDBMetabase> fresh = ConnectAndLoad(*target.fresh, true);
    const KeySets builtIn = KeysOf(*fresh, false);
    SetGlobalMetabase(&source);
    const KeySets exported = KeysOf(source, true, &set);
    for (std::string_view name : AllTables()) {
      if (CSortDBObjectArray* table = source.FindTableByName(name)) {
        ASSERT_TRUE(table->ExportToDB(*fresh, &set)) << name;
      }
    }
    fresh.reset();

    target.db = ConnectAndLoad(*target.fresh, false);
    const KeySets loaded = KeysOf(*target.db, false);
    for (const auto& [name, keys] : loaded) {
      // Rebuilt from the rules at every load: what stands in the database
      // is never read.
      if (name == "tiBKFTAACedent" || name == "tbFTAALiteral")
        continue;
      SCOPED_TRACE(name);
      std::set<int32_t> expected = builtIn.at(name);
      expected.insert(exported.at(name).begin(), exported.at(name).end());
      EXPECT_EQ(keys, expected);
    }
  }
};

TEST_P(MetabaseExport, ACaseCarriesExactlyItsRowsToTheOtherDriverAndBack) {
  const auto* set = FindDBRow<CDBRMCase>(1, m_db.get());
  ASSERT_NE(set, nullptr);
  const KeySets exported = KeysOf(*m_db, true, set);
  // What the filters let through of the rows above.
  const struct {
    const char* table;
    std::set<int32_t> keys;
  } kExpected[] = {
      {"tmMatrix", {1}},
      {"tmAttribute", {1, 2, 3, 4}}, // the key column, the case's two and a date part of one
      {"tmQuantity", {1, 3}},
      {"tmCategory", {1, 3}},
      {"tmValue", {1, 2}},              // values go with every set
      {"tbStoredPattern", {}},          // a case answers no for a pattern
      {"tbStoredPatternFrequency", {}}, // as its pattern
      {"tmQuantityMutualDep", {1}},     // both attributes in the set
      {"tmQuantityGridGroup", {}},
      {"tmQuantityGridRow", {1}},
      {"tmQuantityGridCol", {1}},
      {"tbFTAtomicAssociationRule", {1}},
      {"tbFTAtomicAssociationCoefficient", {1}},
      {"tiBKMICedent", {1}},
      {"tbBKMILiteral", {1}},
      {"tbBKMICoefficient", {1}},
      {"taTask", {1}},
      {"rmRMCase", {1}},
      {"rmRMCharib", {1, 2}},
      {"rmRMTaskInCase", {1}},
      {"tpUser", {}},
      {"tsBoolType", {}},
  };
  for (const auto& expected : kExpected) {
    SCOPED_TRACE(expected.table);
    EXPECT_EQ(exported.at(expected.table), expected.keys);
  }
  // The in-memory rules' cedents and literals go with their rule.
  EXPECT_EQ(exported.at("tiBKFTAACedent").size(), 3u);

  const TestDriver other = GetParam() == TestDriver::SQLite ? TestDriver::PostgreSQL : TestDriver::SQLite;
  SecondMetabase there;
  ExportInto(*m_db, *set, other, there);
  if (HasFatalFailure() || IsSkipped())
    return;
  const auto* setThere = FindDBRow<CDBRMCase>(1, there.db.get());
  ASSERT_NE(setThere, nullptr);
  EXPECT_EQ(setThere->GetWorkingDir(), "ReverseDredger\\0001");
  EXPECT_EQ(setThere->GetDescription(), "it's");
  EXPECT_EQ(KeysOf(*there.db, true, setThere), exported) << "the same rows answer the same case there";

  SecondMetabase back;
  ExportInto(*there.db, *setThere, GetParam(), back);
  if (HasFatalFailure() || IsSkipped())
    return;
  const auto* setBack = FindDBRow<CDBRMCase>(1, back.db.get());
  ASSERT_NE(setBack, nullptr);
  EXPECT_EQ(KeysOf(*back.db, true, setBack), exported);

  // A second export finds the first row's key taken: it stops there and
  // reports it.
  SetGlobalMetabase(m_db.get());
  test::ErrorLogWatch log;
  EXPECT_FALSE(m_db->FindTableByName("tmAttribute")->ExportToDB(*back.db, set));
  EXPECT_NE(log.NewText().find("Error exporting row to table 'tmAttribute'!"), std::string::npos) << log.NewText();
}

INSTANTIATE_TEST_SUITE_P(Drivers, MetabaseExport, testing::Values(TestDriver::SQLite, TestDriver::PostgreSQL),
                         [](const auto& info) { return test::TestDriverName(info.param); });

} // namespace
} // namespace zelkor
