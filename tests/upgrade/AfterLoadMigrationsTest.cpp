// The after-load stage of the upgrade: the data migrations over a metabase
// of the current schema holding rows in the shape of older versions, the
// version writes, and a pass stopped at each migration point and loaded
// again.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/StatementFault.h"
#include "schema/MetabaseSchema.h"
#include "schema/tasks/CDBTask.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"
#include "upgrade/DataMigrations.h"
#include "upgrade/MetabaseUpgrade.h"
#include "upgrade/support/OldSchema.h"

namespace zelkor {
namespace {

// The schema is current already: the pass alone is under test.
bool SkipLadder(CDBMetabase&) { return true; }

const char* const kFixtureRows[] = {
    "INSERT INTO tmMatrix (MatrixID, Name, Initialised) VALUES (1, 'Orders', 1), (2, 'Other', 1), (3, 'Kept', 1)",
    "INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, DatePartSubTypeID) VALUES "
    "(1, 'Orders.Month', 1, 4, 1), (2, 'Orders.WEEKOFYEAR', 1, 4, 1), (3, 'Orders.Weekday', 2, 4, 1), "
    "(4, 'Orders.Year', 3, 4, 3), (5, 'Place', 1, 8, 1), (6, 'Age', 1, 1, 1), (7, 'Age', 2, 1, 1)",
    "INSERT INTO tmQuantity (QuantityID, Name, AttributeID) VALUES (1, 'Age', 6), (2, 'AGE', 7), (3, 'Sex', 7)",
    "INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord) VALUES (11, 'a', 1, 1), (12, 'b', 1, 2), "
    "(21, 'x', 2, 1), (22, 'y', 2, 2), (23, 'z', 2, 3)",
    "INSERT INTO taTask (TaskID, Name, TaskSubTypeID, MatrixID, HypothesisGenerated, TaskGenerationStatus, "
    "GenerationIterationIndex) VALUES (1, 'FT', 1, 1, 1, 0, 2), (2, 'DAd', 3, 1, 0, 4, 0), (3, 'KL', 5, 1, 0, 1, 0), "
    "(4, 'DF', 7, 1, 0, 0, 0), (5, 'DK', 6, 1, 0, 0, 0)",
    "INSERT INTO taTaskFT (TaskFTID, TaskID, ParamBASE, ParamBASERelativ, PrimeCheck, ProlongSameFreqCoefficient, "
    "ProlongSameFreqLiteral) VALUES (1, 1, 5, 0, 1, 1, 0), (2, 2, 10, 1, 0, 1, 1)",
    "INSERT INTO taTaskKL (TaskKLID, TaskID) VALUES (1, 3)",
    "INSERT INTO taTaskDF (TaskDFID, TaskID, JoinedSet, SDConstructionTypeID) VALUES (1, 4, 1, 1)",
    "INSERT INTO taTaskDK (TaskDKID, TaskID, JoinedSet, SDConstructionTypeID) VALUES (1, 5, 0, 1)",
    "INSERT INTO tdFTQuantifier (FTQuantifierID, TaskID, FTQuantifierTypeID, CompareTypeID, Ord) VALUES "
    "(1, 1, 19, 1, 1), (2, 1, 1, 1, 2)",
    "INSERT INTO tdCFQuantifier (CFQuantifierID, ToCol) VALUES (1, -1), (2, -2), (3, -3), (4, 4)",
    "INSERT INTO tpWintab (WintabID, WinType, DBObjectID, FiltrText, TabIndex) VALUES (4, 1, 0, '', 0), "
    "(5, 80402, 0, 'x', 0), (6, 80502, 0, '', 0), (7, 40100, 570, '', 0), (8, 40100, 1, '', 0)",
    "INSERT INTO tdCFCedentD (CFCedentDID, CedentTypeID) VALUES (1, 2), (2, 4)",
    "INSERT INTO tdKLCedentD (KLCedentDID, CedentTypeID) VALUES (1, 2), (2, 3)",
    "INSERT INTO tdETCedentD (ETCedentDID, CedentTypeID) VALUES (1, 2), (2, 3)",
    "INSERT INTO tdMCCedentD (MCCedentDID, CedentTypeID) VALUES (1, 2)",
    "INSERT INTO tdKLQuantifier (KLQuantifierID, FromRow, ToRow, FromCol, ToCol) VALUES (1, 2, -4, 0, -3), "
    "(2, 3, 5, 1, 2)",
    "INSERT INTO tdDKQuantifier (DKQuantifierID, FromRow, ToRow, FromCol, ToCol) VALUES (1, 0, -1, 1, 1)",
    "INSERT INTO tdDCQuantifier (DCQuantifierID, FromCol, ToCol) VALUES (1, 4, -2)",
    "INSERT INTO tdETLiteralD (ETLiteralDID) VALUES (1)",
    "INSERT INTO tdETLiteralD (ETLiteralDID, QuantityBinarizeTypeID) VALUES (2, 2)",
    "INSERT INTO rmRMCharib (RMCharibID, LookupValueFlag, Formula, LookupFormula) VALUES (1, 1, 'a+b', ''), "
    "(2, 0, 'c', '')",
    "INSERT INTO tmQuantityMutualDep (QuantityMutualDepID, Name, Ord) VALUES (3, 'm', 0), (5, 'n', 9)",
    "INSERT INTO tdCedentD (CedentDID, TaskID, CedentTypeID) VALUES (1, 1, 2)",
    "INSERT INTO tdLiteralD (LiteralDID, CedentDID, QuantityID) VALUES (1, 1, 2), (2, 1, 3)",
    "INSERT INTO tiHypothesis (HypothesisID, TaskID) VALUES (1, 1)",
    "INSERT INTO tiLiteralI (LiteralIID, HypothesisID, LiteralDID) VALUES (1, 1, 1), (2, 1, 2)",
    "INSERT INTO tiCoefficient (CoefficientID, LiteralIID, CategoryID) VALUES (1, 1, 21), (2, 1, 23), (3, 2, 21)",
};

// A stored number after the pass: table, column, condition, value.
struct Outcome {
  const char* table;
  const char* column;
  const char* condition;
  int32_t value;
};

// What the pass from 26 makes of the fixture.
const Outcome kFromTheStart[] = {
    // 28: a BASE quantifier per 4ft row, absolute and relative.
    {"tdFTQuantifier", "COUNT(*)", "FTQuantifierTypeID = 18 AND Ord = 0", 2},
    {"tdFTQuantifier", "ParamAlfa", "FTQuantifierTypeID = 18 AND TaskID = 1", 5},
    {"tdFTQuantifier", "FTQuantifierValueTypeID", "FTQuantifierTypeID = 18 AND TaskID = 1", 4},
    {"tdFTQuantifier", "ParamBeta", "FTQuantifierTypeID = 18 AND TaskID = 2", 10},
    {"tdFTQuantifier", "FTQuantifierValueTypeID", "FTQuantifierTypeID = 18 AND TaskID = 2", 2},
    {"taTaskFT", "ParamBASE", "TaskID = 2", 10},
    // 33: bags by the task's procedure rows.
    {"tdFTCedentBagD", "COUNT(*)", "TaskID = 1", 3},
    {"tdFTCedentBagD", "COUNT(*)", "TaskID = 3", 1},
    {"tdFTCedentBagD", "COUNT(*)", "TaskID = 4", 5},
    {"tdFTCedentBagD", "COUNT(*)", "TaskID = 5", 3},
    {"tdFTCedentBagD", "MinLen", "TaskID = 1 AND CedentTypeID = 3", 1},
    {"tdFTCedentBagD", "MinLen", "TaskID = 4 AND CedentTypeID = 5", 1},
    {"tdFTCedentBagD", "MaxLen", "TaskID = 4 AND CedentTypeID = 6", 5},
    // 40: CEIL compares less or equal; others stay.
    {"tdFTQuantifier", "CompareTypeID", "FTQuantifierID = 1", 3},
    {"tdFTQuantifier", "CompareTypeID", "FTQuantifierID = 2", 1},
    // 48 and 92: generated means solved, and the finished ones count on.
    {"taTask", "TaskGenerationStatus", "TaskID = 1", 3},
    {"taTask", "GenerationIterationIndex", "TaskID = 1", 3},
    {"taTask", "GenerationIterationIndex", "TaskID = 2", 1},
    {"taTask", "GenerationIterationIndex", "TaskID = 3", 0},
    // 55
    {"tdCFQuantifier", "ToCol", "CFQuantifierID = 1", -100},
    {"tdCFQuantifier", "ToCol", "CFQuantifierID = 2", -50},
    {"tdCFQuantifier", "ToCol", "CFQuantifierID = 3", -3},
    {"tdCFQuantifier", "ToCol", "CFQuantifierID = 4", 4},
    // 91, 111 remove; 147 numbers the rest.
    {"tpWintab", "COUNT(*)", "WintabID BETWEEN 4 AND 8", 2},
    {"tpWintab", "COUNT(*)", "WintabID IN (5, 8)", 2},
    {"tpWintab", "COUNT(*)", "TabIndex <> WintabID", 0},
    // 100
    {"tdCFCedentD", "CedentTypeID", "CFCedentDID = 1", 9},
    {"tdCFCedentD", "CedentTypeID", "CFCedentDID = 2", 4},
    {"tdKLCedentD", "CedentTypeID", "KLCedentDID = 1", 10},
    {"tdKLCedentD", "CedentTypeID", "KLCedentDID = 2", 11},
    {"tdETCedentD", "CedentTypeID", "ETCedentDID = 1", 12},
    {"tdETCedentD", "CedentTypeID", "ETCedentDID = 2", 13},
    {"tdMCCedentD", "CedentTypeID", "MCCedentDID = 1", 14},
    // 101
    {"tdKLQuantifier", "FromRow", "KLQuantifierID = 1", 50},
    {"tdKLQuantifier", "ToRow", "KLQuantifierID = 1", -25},
    {"tdKLQuantifier", "FromCol", "KLQuantifierID = 1", 0},
    {"tdKLQuantifier", "ToCol", "KLQuantifierID = 1", -33},
    {"tdKLQuantifier", "FromRow", "KLQuantifierID = 2", 3},
    {"tdKLQuantifier", "ToRow", "KLQuantifierID = 2", 5},
    {"tdDKQuantifier", "ToRow", "DKQuantifierID = 1", -100},
    {"tdDKQuantifier", "FromCol", "DKQuantifierID = 1", 1},
    {"tdDCQuantifier", "FromCol", "DCQuantifierID = 1", 25},
    {"tdDCQuantifier", "ToCol", "DCQuantifierID = 1", -50},
    // 109
    {"tdETLiteralD", "QuantityBinarizeTypeID", "ETLiteralDID = 1", 1},
    {"tdETLiteralD", "QuantityBinarizeTypeID", "ETLiteralDID = 2", 2},
    // 113: the date part from the name; the matrix marked not initialised.
    {"tmAttribute", "DatePartSubTypeID", "AttributeID = 1", 3},
    {"tmAttribute", "DatePartSubTypeID", "AttributeID = 2", 10},
    {"tmAttribute", "DatePartSubTypeID", "AttributeID = 3", 1},
    {"tmAttribute", "DatePartSubTypeID", "AttributeID = 4", 3},
    {"tmMatrix", "COUNT(*)", "Initialised = 1", 1},
    {"tmMatrix", "COUNT(*)", "Initialised = 1 AND MatrixID = 3", 1},
    // 118, after 58 set the literal flag.
    {"taTask", "PrimeCheck", "TaskID = 1", 1},
    {"taTask", "IncludeSameFreqExtensionCoefficient", "TaskID = 1", 0},
    {"taTask", "IncludeSameFreqExtensionLiteral", "TaskID = 1", 1},
    // 137
    {"taTaskDF", "SDConstructionTypeID", "TaskDFID = 1", 2},
    {"taTaskDK", "SDConstructionTypeID", "TaskDKID = 1", 1},
    // 147
    {"tmQuantityMutualDep", "Ord", "QuantityMutualDepID = 3", 3},
    {"tmQuantityMutualDep", "Ord", "QuantityMutualDepID = 5", 5},
    // 151: the literal moves to the same-named quantity, case ignored.
    {"tdLiteralD", "QuantityID", "LiteralDID = 1", 1},
    {"tdLiteralD", "QuantityID", "LiteralDID = 2", 3},
    {"tiCoefficient", "CategoryID", "CoefficientID = 1", 11},
    {"tiCoefficient", "CategoryID", "CoefficientID = 2", 12},
    {"tiCoefficient", "CategoryID", "CoefficientID = 3", 21},
    // 152
    {"tmAttribute", "GeoColumnSubTypeID", "AttributeID = 5", 2},
    {"tmAttribute", "GeoDistanceTypeID", "AttributeID = 5", 2},
    {"tpParamsDB", "longValue", "Name = 'VersionDB'", 157},
};

// A stored text after the pass.
struct TextOutcome {
  const char* table;
  const char* column;
  const char* condition;
  const char* value;
};

const TextOutcome kTextsFromTheStart[] = {
    {"tsTaskSubType", "Name", "TaskSubTypeID = 1", "4ft-Dredger task"},
    {"tsTaskSubType", "ShortName", "TaskSubTypeID = 1", "4ft"},
    {"rmRMCharib", "LookupFormula", "RMCharibID = 1", "a+b"},
    {"rmRMCharib", "Formula", "RMCharibID = 1", ""},
    {"rmRMCharib", "Formula", "RMCharibID = 2", "c"},
    {"tpWintab", "FiltrText", "WintabID = 5", ""},
};

// From 101 the earlier points do not run: no bags or BASE quantifiers, the
// cedent types stay, 58 leaves the literal flag for 118 to copy.
const Outcome kFrom101[] = {
    {"tdFTQuantifier", "COUNT(*)", "", 2},
    {"tdFTCedentBagD", "COUNT(*)", "", 0},
    {"tdCFQuantifier", "ToCol", "CFQuantifierID = 1", -1},
    {"tdCFCedentD", "CedentTypeID", "CFCedentDID = 1", 2},
    {"taTask", "GenerationIterationIndex", "TaskID = 1", 2},
    {"tdKLQuantifier", "ToRow", "KLQuantifierID = 1", -25},
    {"taTask", "IncludeSameFreqExtensionLiteral", "TaskID = 1", 0},
    {"tpWintab", "COUNT(*)", "WintabID BETWEEN 4 AND 8", 3},
    {"tiCoefficient", "CategoryID", "CoefficientID = 2", 12},
    {"tpParamsDB", "longValue", "Name = 'VersionDB'", 157},
};

// From 152 only the geodata columns change.
const Outcome kFrom152[] = {
    {"tmAttribute", "GeoColumnSubTypeID", "AttributeID = 5", 2},
    {"tdLiteralD", "QuantityID", "LiteralDID = 1", 2},
    {"tpWintab", "COUNT(*)", "WintabID BETWEEN 4 AND 8 AND TabIndex <> WintabID", 5},
    {"tpParamsDB", "longValue", "Name = 'VersionDB'", 157},
};

class AfterLoadPass : public test::MetabaseFixture {
protected:
  void SetUp() override {
    test::MetabaseFixture::SetUp();
    if (Ready())
      SetAllLoadOptions();
  }

  // A new database with the current schema, its built-in rows and the
  // fixture rows; on SQLite made once per process and copied.
  void MakeFixture() {
    auto fresh = test::MakeFreshDatabase(GetParam());
    auto* file = dynamic_cast<test::FreshSQLiteDatabase*>(fresh.get());
    static std::string made;
    const bool copied = file != nullptr && !made.empty();
    if (copied)
      std::ofstream(file->FilePath(), std::ios::binary | std::ios::trunc) << made;
    auto db = std::make_unique<CDBMetabase>();
    db->SetSleeper([](std::chrono::milliseconds) {});
    db->SetConnectString(fresh->ConnectString());
    ASSERT_TRUE(db->DBInit());
    Replace(std::move(db));
    m_fresh = std::move(fresh);
    if (copied)
      return;
    ASSERT_TRUE(CreateMetabaseSchema(*m_db));
    SetAllLoadOptions();
    ASSERT_TRUE(m_db->DBLoadData());
    for (const char* sql : kFixtureRows)
      Execute(sql);
    if (file != nullptr) {
      m_db->DBDone();
      made = test::ReadFileText(file->FilePath());
      ASSERT_TRUE(m_db->DBInit());
    }
  }

  static void SetAllLoadOptions() {
    for (bool LoadOptions::* option :
         {&LoadOptions::SourceData, &LoadOptions::BackgroundKnowledge, &LoadOptions::MainData, &LoadOptions::LaqData,
          &LoadOptions::TaskDescription, &LoadOptions::Interpretation, &LoadOptions::TaskPooler,
          &LoadOptions::GridPooler, &LoadOptions::ReverseDredger, &LoadOptions::QZWorkspace})
      LoadOptions::Current().*option = true;
  }

  void SetVersion(int32_t version) {
    Execute("UPDATE tpParamsDB SET longValue = " + std::to_string(version) + " WHERE Name = 'VersionDB'");
  }

  // A new connection loads the database as a program would, with the pass
  // as the after-load stage; it becomes the test's metabase.
  [[nodiscard]] bool Load() {
    ProcessObjectMaker maker;
    ProcessContext context(maker);
    LoadOptions::Current().Quiet = true;
    context.SetUpgradeHook(MetabaseUpgradeHook{&SkipLadder, &UpdateAfterLoad});
    Replace(Connect());
    return m_db->DBLoadData();
  }

  void ExpectOutcomes(std::span<const Outcome> outcomes) {
    for (const Outcome& o : outcomes)
      EXPECT_EQ(Stored(o.table, o.column, o.condition), o.value) << o.table << "." << o.column << " " << o.condition;
  }

  // Every row, the lock stamps left out: a new database gets its own.
  std::string DumpAll() {
    Execute("UPDATE tpParamsDB SET doubleValue = 0 WHERE Name LIKE '%GenLock'");
    return test::DumpRows(*m_db, test::ReadCatalog(*m_db));
  }
  // The lines of one dump missing from the other, both ways.
  static std::string DumpDifferences(const std::string& expected, const std::string& actual) {
    const auto lines = [](const std::string& text) {
      std::multiset<std::string> set;
      size_t start = 0;
      for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        set.insert(text.substr(start, end - start));
      return set;
    };
    const std::multiset<std::string> wanted = lines(expected);
    const std::multiset<std::string> found = lines(actual);
    std::string differences;
    for (const std::string& line : wanted)
      if (found.count(line) < wanted.count(line))
        differences += "- " + line + "\n";
    for (const std::string& line : found)
      if (wanted.count(line) < found.count(line))
        differences += "+ " + line + "\n";
    return differences;
  }
};

TEST_P(AfterLoadPass, MigratesTheRowsOfEveryPointFromTheStartVersion) {
  struct StartCase {
    int32_t start;
    std::span<const Outcome> outcomes;
    std::span<const TextOutcome> texts;
  };
  for (const StartCase& c : {StartCase{26, kFromTheStart, kTextsFromTheStart}, StartCase{101, kFrom101, {}},
                            StartCase{152, kFrom152, {}}}) {
    SCOPED_TRACE(c.start);
    MakeFixture();
    SetVersion(c.start);
    test::ErrorLogWatch watch;
    ASSERT_TRUE(Load()) << watch.NewText();
    EXPECT_EQ(watch.NewText(), "");
    ExpectOutcomes(c.outcomes);
    for (const TextOutcome& o : c.texts) {
      std::string text = "(none)";
      (void)m_db->SelectValue(&text, 8, o.column, o.table, o.condition, "");
      EXPECT_EQ(text, o.value) << o.table << "." << o.column << " " << o.condition;
    }
    // Memory holds what the database does.
    EXPECT_EQ(m_db->GetParams().GetVersionRow()->longValue, 157);
    const auto* task = static_cast<const CDBTask*>(m_db->FindTableByName("taTask")->FindByID(1));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetGenerationIterationIndex(), c.start < 92 ? 3 : 2);
  }
}

// A row statement refused inside a migration that would double its rows if
// it ran twice over its own result: the nth insert of the load.
struct MidMigrationRefusal {
  int32_t point;
  int nthInsert;
};
// 28 adds two BASE quantifiers; 33 starts after them, with three bags made.
constexpr MidMigrationRefusal kMidMigration[] = {{28, 2}, {33, 5}};

// The version write of each point refused in turn (and, at two points, a row
// statement inside the migration first), each time on a new load: the
// point's work goes with it, the numbers before it stay, and the last load
// ends where an uninterrupted pass does, with nothing made twice.
TEST_P(AfterLoadPass, APassStoppedAtAnyPointIsFinishedByTheNextLoad) {
  MakeFixture();
  SetVersion(26);
  ASSERT_TRUE(Load());
  // Compared after one more load: each load sets the built-in rows of the
  // code lists back to their texts, migration 35's among them.
  ASSERT_TRUE(Load());
  const std::string uninterrupted = DumpAll();

  MakeFixture();
  SetVersion(26);
  const auto loadRefused = [&](int32_t point, const std::function<void(CDBMetabase&)>& plan) {
    test::ErrorLogWatch watch;
    {
      ProcessObjectMaker maker;
      ProcessContext context(maker);
      LoadOptions::Current().Quiet = true;
      context.SetUpgradeHook(MetabaseUpgradeHook{&SkipLadder, &UpdateAfterLoad});
      Replace(Connect());
      plan(*m_db);
      EXPECT_FALSE(m_db->DBLoadData());
      EXPECT_TRUE(m_db->GetStatementFault()->HasFired());
      m_db->ClearStatementFault();
    }
    EXPECT_NE(watch.NewText().find("Load the metabase again to finish the upgrade."), std::string::npos)
        << watch.NewText();
    EXPECT_EQ(Stored("tpParamsDB", "longValue", "Name = 'VersionDB'"), point);
  };
  for (const DataMigration& migration : DataMigrations()) {
    SCOPED_TRACE(migration.point);
    for (const MidMigrationRefusal& refusal : kMidMigration)
      if (refusal.point == migration.point)
        loadRefused(migration.point, [&](CDBMetabase& db) { db.SetStatementFault(StatementKind::Insert, refusal.nthInsert); });
    const std::string versionWrite = "longValue = " + std::to_string(migration.point + 1) + ",";
    loadRefused(migration.point, [&](CDBMetabase& db) { db.SetStatementFault(versionWrite); });
  }
  ASSERT_TRUE(Load());
  EXPECT_EQ(Stored("tpParamsDB", "longValue", "Name = 'VersionDB'"), 157);
  ASSERT_TRUE(Load());
  EXPECT_EQ(DumpDifferences(uninterrupted, DumpAll()), "");
}

ZELKOR_ON_BOTH_DRIVERS(AfterLoadPass);

} // namespace
} // namespace zelkor
