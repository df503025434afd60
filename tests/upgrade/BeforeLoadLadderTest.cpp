// The before-load ladder over metabases of older structure versions made by
// the old-schema harness: the schema it makes, the data it moves, a second
// run, and the statement groups that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"
#include "upgrade/BeforeLoadSteps.h"
#include "upgrade/UpgradeTestFixture.h"

namespace zelkor {
namespace {

// The version that the last block of the step table leaves.
constexpr int32_t kTargetVersion = 157;

// The first line of each logged failure: the lines after it are indented,
// except where a driver's text breaks lines.
std::vector<std::string> FailureHeads(const std::string& logged) {
  std::vector<std::string> heads;
  size_t start = 0;
  while (start < logged.size()) {
    size_t end = logged.find('\n', start);
    if (end == std::string::npos)
      end = logged.size();
    const std::string line = logged.substr(start, end - start);
    if (line.starts_with("Error creating ") || line.starts_with("Error updating ") ||
        line.starts_with("Error deleting ") || line.starts_with("The "))
      heads.push_back(line);
    start = end + 1;
  }
  return heads;
}

struct VersionCase {
  int32_t version;
  // tdDFQuantifier has the columns of block 25 already.
  bool compareTypePresent = false;
  // Some task uses the A-quantifier (type 13).
  bool aQuantifiers = true;
};

class BeforeLoadLadderOnDriver : public test::UpgradeTest {
protected:
  // The schema of the target version on this driver, made once.
  const test::SchemaCatalog& TargetSchema() {
    static std::map<test::TestDriver, test::SchemaCatalog> made;
    const auto found = made.find(GetParam());
    if (found != made.end())
      return found->second;
    auto fresh = test::MakeFreshDatabase(GetParam());
    CDBMetabase target;
    target.SetConnectString(fresh->ConnectString());
    EXPECT_TRUE(target.DBInit());
    EXPECT_TRUE(test::CreateSchemaOfVersion(target, kTargetVersion));
    test::SchemaCatalog& catalog = made[GetParam()] = test::ReadCatalog(target);
    target.DBDone();
    return catalog;
  }

  // The blocks of the step table up to the given one.
  [[nodiscard]] bool RunLadderThrough(int32_t lastBlock) {
    const std::span<const UpgradeStep> steps = BeforeLoadSteps();
    const auto end = std::find_if(steps.begin(), steps.end(),
                                  [&](const UpgradeStep& step) { return step.block > lastBlock; });
    BeforeLoadLadder ladder(*m_db);
    return ladder.Run(steps.first(static_cast<size_t>(end - steps.begin())));
  }

  void AddBlock25Columns() {
    for (const auto& [column, type] : {std::pair{"CompareTypeID", TypeWord::Integer},
                                       std::pair{"ValuePar", TypeWord::Float},
                                       std::pair{"DFQuantifierValueTypeID", TypeWord::Integer}})
      Execute("ALTER TABLE tdDFQuantifier ADD COLUMN " + std::string(column) + " " + TypeWordName(*m_db, type));
  }

  // A few rows in the shape of the version.
  void InsertRows(const VersionCase& c) {
    const int32_t v = c.version;
    Execute("INSERT INTO tiHypothesis (HypothesisID) VALUES (1)");
    if (v <= 6)
      Execute("INSERT INTO tmAttribute (AttributeID, Name, Min, Max, Avg, Modus, Variability, Derived) VALUES "
              "(1, 'Age', 1.5, 90, 40.25, 33, 2.5, 1), (2, 'Sex', 0, 1, 0.5, 1, 0.25, 0)");
    else if (v <= 19)
      Execute("INSERT INTO tmAttribute (AttributeID, Name, Derived) VALUES (1, 'Age', 1), (2, 'Sex', 0)");
    else
      Execute("INSERT INTO tmAttribute (AttributeID, Name, AttributeSubTypeID) VALUES (1, 'Age', 2), (2, 'Sex', 1)");
    Execute("INSERT INTO tsQuantifierType (QuantifierTypeID, Name) VALUES (1, 'PIM'), (13, 'A'), (15, 'AAD')");
    const std::string oldType = c.aQuantifiers ? "13" : "1";
    if (v <= 20) {
      Execute("INSERT INTO tsQuantifierType (QuantifierTypeID, Name) VALUES (17, 'SUPP')");
      Execute("INSERT INTO taTask (TaskID, Name, TaskSubTypeID, QuantifierTypeID, MissingsTypeID, Prolong100A, ParamP, "
              "ParamAlfa, ParamBeta, ParamDelta) VALUES (1, 'FT', 1, 17, 2, 1, 0.9, 0.05, 0.1, 0.2), (2, 'Old', 3, " +
              oldType + ", 1, 0, 0.8, 0.01, 0.2, 0.3), (3, 'KL', 5, 17, 1, 0, 0, 0, 0, 0)");
    } else {
      Execute("INSERT INTO tdFTQuantifier (FTQuantifierID, TaskID, FTQuantifierTypeID) VALUES (1, 1, " + oldType +
              "), (2, 2, 1)");
    }
  }

  void ExpectMovedRows(const VersionCase& c, const std::string& shown) {
    const int32_t v = c.version;
    EXPECT_EQ(Count("tiHypothesis"), v <= 1 ? 0 : 1);
    if (v <= 6) {
      EXPECT_DOUBLE_EQ(StoredDouble("tmAttribute", "ValueMin", "AttributeID = 1"), 1.5);
      EXPECT_DOUBLE_EQ(StoredDouble("tmAttribute", "ValueMax", "AttributeID = 1"), 90);
      EXPECT_DOUBLE_EQ(StoredDouble("tmAttribute", "ValueAvg", "AttributeID = 1"), 40.25);
      EXPECT_DOUBLE_EQ(StoredDouble("tmAttribute", "ValueModus", "AttributeID = 1"), 33);
      EXPECT_DOUBLE_EQ(StoredDouble("tmAttribute", "ValueVariability", "AttributeID = 2"), 0.25);
    }
    EXPECT_EQ(Stored("tmAttribute", "AttributeSubTypeID", "AttributeID = 1"), 2);
    EXPECT_EQ(Stored("tmAttribute", "AttributeSubTypeID", "AttributeID = 2"), 1);
    if (v <= 20) {
      EXPECT_EQ(Count("taTaskFT"), 2) << "the tasks of sub-types 1 to 3";
      EXPECT_EQ(Stored("taTaskFT", "TaskID", "TaskFTID = 1"), 1);
      EXPECT_EQ(Stored("taTaskFT", "MissingsTypeID", "TaskFTID = 1"), 2);
      EXPECT_EQ(Stored("taTaskFT", "Prolong100A", "TaskFTID = 1"), 1);
      EXPECT_DOUBLE_EQ(StoredDouble("taTaskFT", "ParamChiAlpha", "TaskFTID = 1"), 0.05);
      EXPECT_DOUBLE_EQ(StoredDouble("taTaskFT", "ParamBand", "TaskFTID = 2"), 0.2);
      EXPECT_EQ(Stored("tdFTQuantifier", "FTQuantifierTypeID", "FTQuantifierID = 1"), 15);
      EXPECT_EQ(Stored("tdFTQuantifier", "Ord", "FTQuantifierID = 1"), 1);
      EXPECT_DOUBLE_EQ(StoredDouble("tdFTQuantifier", "ParamDelta", "FTQuantifierID = 1"), 0.2);
      EXPECT_EQ(Count("tdFTQuantifier"), c.aQuantifiers ? 1 : 2);
      EXPECT_EQ(Stored("taTask", "QuantifierTypeID", "TaskID = 3"), 15);
    }
    EXPECT_EQ(Count("tsQuantifierType", "QuantifierTypeID = 17"), 0);
    EXPECT_EQ(Count("tsQuantifierType", "QuantifierTypeID = 13"), v <= 27 ? 0 : 1) << "the load needs it gone";
    EXPECT_EQ(Count("tdFTQuantifier", "FTQuantifierTypeID = 13"), v > 27 && c.aQuantifiers ? 1 : 0);
    const bool box = v <= 27 && c.aQuantifiers;
    EXPECT_EQ(shown.find("All occurences of the A-quantifier were deleted!") != std::string::npos, box) << shown;
    EXPECT_EQ(StoredVersion(), v <= 25 ? 26 : v);
  }

  void CheckLadderFrom(std::initializer_list<VersionCase> cases) {
    for (const VersionCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "version " << c.version << (c.compareTypePresent ? ", columns there" : "")
                                      << (c.aQuantifiers ? "" : ", no A-quantifier"));
      ASSERT_NO_FATAL_FAILURE(StartOver(c.version));
      if (c.compareTypePresent) {
        ASSERT_NO_FATAL_FAILURE(AddBlock25Columns());
      }
      ASSERT_NO_FATAL_FAILURE(InsertRows(c));
      ASSERT_NO_FATAL_FAILURE(LoadParams());
      {
        test::ErrorLogWatch watch;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(RunLadder());
        const std::string shown = testing::internal::GetCapturedStderr();
        // Only a step whose table or column an earlier block made fails.
        EXPECT_EQ(FailureHeads(watch.NewText()), test::ExpectedStepFailures(c.version, kTargetVersion))
            << watch.NewText();
        EXPECT_EQ(test::CompareCatalogs(test::ExpectedAfterLadder(TargetSchema(), c.version, kTargetVersion), test::ReadCatalog(*m_db)),
                  "");
        ExpectMovedRows(c, shown);
      }
      // Stopped before the load, the same ladder runs again over its own work.
      const test::SchemaCatalog catalog = test::ReadCatalog(*m_db);
      const std::string rows = test::DumpRows(*m_db, catalog);
      SetStoredVersion(c.version);
      EXPECT_TRUE(RunLadder());
      EXPECT_EQ(test::CompareCatalogs(catalog, test::ReadCatalog(*m_db)), "");
      EXPECT_EQ(test::DumpRows(*m_db, catalog), rows);
    }
  }
};

TEST_P(BeforeLoadLadderOnDriver, TheFirstBlocksReachTheTargetSchemaWithTheirData) {
  CheckLadderFrom({{0}, {2}, {6}});
}

TEST_P(BeforeLoadLadderOnDriver, TheMiddleBlocksReachTheTargetSchemaWithTheirData) {
  CheckLadderFrom({{17}, {19}, {20}, {24}});
}

TEST_P(BeforeLoadLadderOnDriver, TheLateBlocksReachTheTargetSchemaWithTheirData) {
  CheckLadderFrom({{25}, {25, true}, {27}, {27, false, false}, {38}});
}

// From 46 the ladder starts at block 47, from 50 at 51, from 84 at 84 and
// from 93 at 94: an earlier block would find its work done and log it.
TEST_P(BeforeLoadLadderOnDriver, TheBlocksOfProceduresGridsAndCasesReachTheTargetSchema) {
  CheckLadderFrom({{46}, {50}, {84}, {93}});
}

// From 100 the ladder starts at block 102, from 109 at 110, from 151 at
// 152, from 155 at 156.
TEST_P(BeforeLoadLadderOnDriver, TheLastBlocksReachTheCurrentSchema) {
  CheckLadderFrom({{100}, {109}, {151}, {155}, {156}});
}

struct DefaultCase {
  int32_t version;
  // Rows that exist when the ladder starts.
  std::vector<std::string> setup;
  std::string table;
  // What every row must satisfy afterwards.
  std::string condition;
  // The ladder stops after this block: the later ones do not touch the
  // table's defaults, and each block costs time.
  int32_t lastBlock = 97;
};

// A new column's default reaches every existing row; -1 goes into the text
// column as the text "-1". taTaskGridie is new at its block: its rows stand
// for a run stopped right after the table was made.
TEST_P(BeforeLoadLadderOnDriver, ExistingRowsGetTheDefaultsOfNewColumns) {
  const std::vector<DefaultCase> cases = {
      {45, {"INSERT INTO taTask (TaskID, Name) VALUES (1, 'a'), (2, 'b')"}, "taTask", "HypothesesCountMax = 1000"},
      {56,
       {"INSERT INTO taTaskWaitie (TaskWaitieID, TaskID) VALUES (1, 7), (2, 8)"},
       "taTaskWaitie",
       "StubTaskID = -1 AND StubTaskName = '-1'"},
      {63,
       {"CREATE TABLE taTaskGridie (TaskGridieID INTEGER NOT NULL)",
        "INSERT INTO taTaskGridie (TaskGridieID) VALUES (1), (2)"},
       "taTaskGridie",
       "StubTaskID = -1 AND StubTaskName = '-1'"},
      // Block 55 made the column: the failed add of block 98 copies nothing
      // over the values it holds.
      {98,
       {"INSERT INTO tdCFQuantifier (CFQuantifierID, CFQuantifierHistogramValueTypeID) VALUES (1, 2), (2, 3)"},
       "tdCFQuantifier",
       "CFQuantifierHistogramValueTypeID = CFQuantifierID + 1",
       98},
      {101,
       {"INSERT INTO tmMatrix (MatrixID, Name) VALUES (1, 'Loans'), (2, 'Clients')"},
       "tmMatrix",
       "ShortName = Name AND ColumnMatrixPrefix = 0",
       102},
      {105,
       {"INSERT INTO taTaskMC (TaskMCID) VALUES (1)"},
       "taTaskMC",
       "FreqQualityMin = 0.9 AND MCLinkageTypeID = 3",
       150},
      {127,
       {"INSERT INTO tmValue (ValueID, \"isnull\") VALUES (1, 1), (2, 0)"},
       "tmValue",
       "IsNULLValue = \"isnull\"",
       128},
      {132,
       {"INSERT INTO rmRMCase (RMCaseID) VALUES (1)"},
       "rmRMCase",
       "RMCaseTypeID = 1 AND EARandomizerValueMinProc = 1 AND EAMutationModifyLengthMax = 1",
       136},
      // The stored literal for true, also where it is not the dialect's.
      {140,
       {"INSERT INTO tpParamsDB (ParamsID, Name, strValue) VALUES (2, 'TRUEStr', '-1')",
        "INSERT INTO tmAttribute (AttributeID, Name) VALUES (1, 'Age'), (2, 'Sex')"},
       "tmAttribute",
       "AutoHandleNULLFlag = -1 AND GeoXAttributeID = -1 AND GeoColumnSubTypeID = 1 AND GeoThresholdValue = 1",
       153},
      // A stored text that is no literal does not reach the statement: the
      // dialect's own serves, and every row gets it.
      {140,
       {"INSERT INTO tpParamsDB (ParamsID, Name, strValue) VALUES (2, 'TRUEStr', '-1 WHERE AttributeID = 1')",
        "INSERT INTO tmAttribute (AttributeID, Name) VALUES (1, 'Age'), (2, 'Sex')"},
       "tmAttribute",
       "AutoHandleNULLFlag = 1",
       141},
  };
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << ", " << c.table);
    ASSERT_NO_FATAL_FAILURE(StartOver(c.version));
    for (const std::string& sql : c.setup)
      Execute(sql);
    ASSERT_NO_FATAL_FAILURE(LoadParams());
    EXPECT_TRUE(RunLadderThrough(c.lastBlock));
    EXPECT_GT(Count(c.table), 0);
    EXPECT_EQ(Count(c.table, c.condition), Count(c.table));
  }
}

struct IndexCase {
  std::string table;
  // The columns that the ladder indexes, lower case.
  std::set<std::string> columns;
};

// Only the columns the steps mark get an index of their own.
TEST_P(BeforeLoadLadderOnDriver, ForeignKeyIndexesComeWhereTheStepsAskForThem) {
  ASSERT_NO_FATAL_FAILURE(StartOver(53));
  ASSERT_NO_FATAL_FAILURE(LoadParams());
  EXPECT_TRUE(RunLadder());
  const std::vector<IndexCase> cases = {
      {"taTaskGridie", {"taskid", "jobscompletedproc", "partialresultscount"}},
      {"tiETTrunk", {}},
      {"tiMCVectorI", {"taskid"}},
      {"tdCFQuantifier",
       {"cfquantifierstepcounttypeid", "stepsize", "cfquantifierstepsizetypeid", "cfquantifierhistogramvaluetypeid"}},
      {"tdDCQuantifier", {"dcquantifierstepcounttypeid", "stepsize", "dcquantifierstepsizetypeid"}},
      {"taTaskWaitie", {}},
      {"tbStoredPatternFrequency", {"storedpatternid"}},
      {"tdKLQuantifier", {"klquantifierkltablevaluetypeid"}},
      {"tbStoredPattern", {}},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.table);
    std::set<std::string> wanted;
    for (const std::string& column : c.columns)
      wanted.insert(test::Lower(c.table) + "_" + column + "_fk_idx");
    std::set<std::string> made;
    for (const std::string& name : test::ReadIndexNames(*m_db, c.table))
      if (name.ends_with("_fk_idx"))
        made.insert(name);
    EXPECT_EQ(made, wanted);
  }
  EXPECT_EQ(test::ReadIndexNames(*m_db, "tiETTrunk"), std::set<std::string>{"tiettrunk_pk_idx"});
  EXPECT_EQ(test::ReadIndexNames(*m_db, "tpActivityLog"), std::set<std::string>{}) << "made without its key index";
  EXPECT_EQ(test::ReadIndexNames(*m_db, "tiHypothesisExt"), std::set<std::string>{}) << "made without its key index";
  EXPECT_EQ(test::ReadIndexNames(*m_db, "tbStoredPattern"), std::set<std::string>{"tbstoredpattern_pk_idx"});
}

// Block 52 leaves tiHypothesisGroup without ShortName. Where the column is
// there, the quiet add logs three lines and shows nothing, even without
// Quiet; where it is not, it is added and dropped without a word.
TEST_P(BeforeLoadLadderOnDriver, Block52DropsShortNameWhetherOrNotItIsThere) {
  LoadOptions::Current().Quiet = false;
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present ? "ShortName there" : "no ShortName");
    ASSERT_NO_FATAL_FAILURE(StartOver(52));
    if (present) {
      Execute("ALTER TABLE tiHypothesisGroup ADD COLUMN ShortName " + m_db->GetSQLTextName());
      Execute("INSERT INTO tiHypothesisGroup (HypothesisGroupID, ShortName) VALUES (1, 'old')");
    }
    ASSERT_NO_FATAL_FAILURE(LoadParams());
    test::ErrorLogWatch watch;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(RunLadderThrough(97));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const std::string logged = watch.NewText();
    if (present) {
      const std::string head = "Error creating column 'ShortName' in table 'tiHypothesisGroup'!\n\tALTER TABLE "
                               "tiHypothesisGroup ADD COLUMN ShortName " +
                               m_db->GetSQLTextName() + "\n\t";
      EXPECT_TRUE(logged.starts_with(head)) << logged;
      EXPECT_EQ(watch.Entries(), 3) << logged;
      EXPECT_EQ(Count("tiHypothesisGroup"), 1);
    } else {
      EXPECT_EQ(logged, "");
    }
    EXPECT_EQ(test::ReadCatalog(*m_db)["tihypothesisgroup"].count("shortname"), 0u);
  }
}

// Block 83 gives each of the 53 code lists its KeyName; a list that has one
// already fails alone, and the lists after it still get theirs.
TEST_P(BeforeLoadLadderOnDriver, Block83AddsKeyNameToEveryCodeListAndAFailureStaysAlone) {
  std::vector<std::string_view> lists;
  for (const UpgradeStep& step : BeforeLoadSteps())
    if (step.block == 83)
      lists.push_back(step.table);
  ASSERT_EQ(lists.size(), 53u);
  for (const char* holder : {"tsACQuantifierSourceType", "tsMCDistanceType", "tsLaqMapType"}) {
    SCOPED_TRACE(holder);
    ASSERT_NO_FATAL_FAILURE(StartOver(83));
    Execute(std::string("ALTER TABLE ") + holder + " ADD COLUMN KeyName " + m_db->GetSQLTextName());
    ASSERT_NO_FATAL_FAILURE(LoadParams());
    test::ErrorLogWatch watch;
    EXPECT_TRUE(RunLadderThrough(97));
    const std::string logged = watch.NewText();
    EXPECT_TRUE(logged.starts_with(std::string("Error creating column 'KeyName' in table '") + holder + "'!\n"))
        << logged;
    EXPECT_EQ(watch.Entries(), 3) << logged;
    test::SchemaCatalog catalog = test::ReadCatalog(*m_db);
    for (std::string_view list : lists)
      EXPECT_EQ(catalog[test::Lower(list)].count("keyname"), 1u) << list;
    EXPECT_EQ(catalog["rmrmcharibenumvalue"].count("randomvalue"), 1u) << "block 84 ran";
  }
}

// Block 81 removed installation files of another platform; here it leaves
// the install root as it is and says nothing.
TEST_P(BeforeLoadLadderOnDriver, Block81LeavesTheInstallRootAlone) {
  test::TempDir root;
  ModuleEnvironment::Current().InstallRoot = root.Path().string() + "/";
  constexpr std::array kFiles = {"QZEmpty.mdb", "QZEmptyUS.mdb", "KBEmpty.mdb", "QZBase.dsn"};
  for (const char* file : kFiles)
    std::ofstream(root.File(file)) << "kept";
  ASSERT_NO_FATAL_FAILURE(StartOver(81));
  ASSERT_NO_FATAL_FAILURE(LoadParams());
  test::ErrorLogWatch watch;
  EXPECT_TRUE(RunLadderThrough(97));
  EXPECT_EQ(watch.NewText(), "");
  for (const char* file : kFiles)
    EXPECT_EQ(test::ReadFileText(root.File(file)), "kept") << file;
  EXPECT_EQ(test::ReadCatalog(*m_db)["rmrmcharib"].count("randomizationrowsperc"), 1u) << "block 82 ran";
}

// Blocks 112, 114 and 129 removed executables and folders of another
// platform's installation; here the install root keeps whatever it holds
// under those names, and nothing is said.
TEST_P(BeforeLoadLadderOnDriver, TheCleanUpBlocksLeaveTheInstallRootAlone) {
  test::TempDir root;
  ModuleEnvironment::Current().InstallRoot = root.Path().string() + "/";
  std::filesystem::create_directories(root.Path() / "GridRun" / "bin");
  std::filesystem::create_directories(root.Path() / "TaskPooler");
  std::filesystem::create_directories(root.Path() / "sub");
  constexpr std::array kFiles = {"x GridRun.exe", "GridRun.exe", "GridRun/bin/run.txt", "TaskPooler/pool.txt",
                                 "sub/y GridRun.exe", "QZOrvelExporter.exe", "RORoveVozidu.exe"};
  for (const char* file : kFiles)
    std::ofstream(root.File(file)) << "kept";
  ASSERT_NO_FATAL_FAILURE(StartOver(111));
  ASSERT_NO_FATAL_FAILURE(LoadParams());
  test::ErrorLogWatch watch;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(RunLadder());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(watch.NewText(), "");
  for (const char* file : kFiles)
    EXPECT_EQ(test::ReadFileText(root.File(file)), "kept") << file;
  EXPECT_EQ(test::ReadCatalog(*m_db)["rmrmdatapreset"].count("eapopulatemasterflag"), 1u) << "block 130 ran";
}

struct ActivityIndexCase {
  bool indexThere;
  bool sendCommit;
};

// Block 123 drops the key index of the activity log where it has one; on a
// log without it the failure is passed over without a word, the connection
// is left in auto-commit and block 124 runs next.
TEST_P(BeforeLoadLadderOnDriver, Block123DropsTheLogsKeyIndexWhereThereIsOne) {
  for (const ActivityIndexCase& c :
       {ActivityIndexCase{true, false}, ActivityIndexCase{false, false}, ActivityIndexCase{false, true}}) {
    SCOPED_TRACE(testing::Message() << (c.indexThere ? "index there" : "no index")
                                    << (c.sendCommit ? ", SendCommit" : ""));
    ASSERT_NO_FATAL_FAILURE(StartOver(123));
    if (c.indexThere)
      Execute("CREATE UNIQUE INDEX tpActivityLog_pk_idx ON tpActivityLog (ActivityLogID)");
    ASSERT_EQ(test::ReadIndexNames(*m_db, "tpActivityLog").count("tpactivitylog_pk_idx"), c.indexThere ? 1u : 0u);
    ASSERT_NO_FATAL_FAILURE(LoadParams());
    SetSendCommit(c.sendCommit);
    LoadOptions::Current().Quiet = false;
    test::ErrorLogWatch watch;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(RunLadder());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(watch.NewText(), "");
    EXPECT_FALSE(m_db->Connection().InTransaction());
    EXPECT_EQ(test::ReadIndexNames(*m_db, "tpActivityLog").count("tpactivitylog_pk_idx"), 0u);
    EXPECT_EQ(test::ReadCatalog(*m_db)["rmrmcase"].count("abandondedflag"), 1u) << "block 124 ran";
  }
}

struct WideningCase {
  // The part of the statement the fault plan refuses; empty for none.
  std::string refused;
  bool quiet;
};

// Block 97 widens three Name columns on PostgreSQL and sends nothing to
// SQLite, whose text has no length. A refused statement ends the group: it
// is logged, shown unless Quiet, and the ladder goes on.
TEST_P(BeforeLoadLadderOnDriver, Block97WidensTheNamesWhereTheDialectHasALength) {
  const std::vector<WideningCase> cases = {
      {"", false}, {"tmAttribute ALTER COLUMN", false}, {"tmAttribute ALTER COLUMN", true}};
  for (const WideningCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "refused '" << c.refused << "'" << (c.quiet ? ", Quiet" : ""));
    ASSERT_NO_FATAL_FAILURE(StartOver(97));
    ASSERT_NO_FATAL_FAILURE(LoadParams());
    LoadOptions::Current().Quiet = c.quiet;
    if (!c.refused.empty())
      m_db->SetStatementFault(c.refused);
    test::ErrorLogWatch watch;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(RunLadderThrough(97));
    const std::string shown = testing::internal::GetCapturedStderr();
    m_db->ClearStatementFault();
    EXPECT_EQ(test::ReadCatalog(*m_db)["tihypothesis"].count("wsavedcountused"), 1u);
    const bool refused = OnPostgres() && !c.refused.empty();
    if (refused) {
      EXPECT_TRUE(watch.NewText().starts_with("Error updating database to new version 97!\n\tALTER TABLE tmAttribute "
                                              "ALTER COLUMN Name TYPE VARCHAR(255)\n\t"))
          << watch.NewText();
      EXPECT_EQ(watch.Entries(), 3) << watch.NewText();
    } else {
      EXPECT_EQ(watch.NewText(), "");
    }
    EXPECT_EQ(shown.find("error: Error updating database to new version 97!\n") != std::string::npos,
              refused && !c.quiet)
        << shown;
    if (!OnPostgres())
      continue;
    for (const char* table : {"tmmatrix", "tmattribute", "tmcategory"}) {
      const bool widened = c.refused.empty() || std::string(table) == "tmmatrix";
      EXPECT_EQ(Count("information_schema.columns", "table_schema = current_schema() AND table_name = '" +
                                                        std::string(table) +
                                                        "' AND column_name = 'name' AND character_maximum_length = 255"),
                widened ? 1 : 0)
          << table;
    }
  }
}

// A negative version runs the first block like 0.
TEST_P(BeforeLoadLadderOnDriver, ANegativeVersionRunsEveryBlock) {
  ASSERT_NO_FATAL_FAILURE(StartOver(-3));
  Execute("INSERT INTO tiHypothesis (HypothesisID) VALUES (1)");
  ASSERT_NO_FATAL_FAILURE(LoadParams());
  EXPECT_TRUE(RunLadder());
  EXPECT_EQ(Count("tiHypothesis"), 0);
  EXPECT_EQ(test::CompareCatalogs(test::ExpectedAfterLadder(TargetSchema(), -3, kTargetVersion), test::ReadCatalog(*m_db)), "");
  EXPECT_EQ(StoredVersion(), 26);
}

struct FailureCase {
  bool sendCommit;
  // What the first, successful statement of the group left.
  double valueMin;
};

// The second statement of block 6's group is refused: the two boxes also
// under Quiet, the failure logged, the ladder ended, the version kept. With
// SendCommit the group's first statement is rolled back with it and the
// connection is back in auto-commit.
TEST_P(BeforeLoadLadderOnDriver, AFailedGroupOfBlock6EndsTheLadder) {
  for (const FailureCase& c : {FailureCase{false, 1.5}, FailureCase{true, 0}}) {
    SCOPED_TRACE(c.sendCommit ? "SendCommit" : "auto-commit");
    ASSERT_NO_FATAL_FAILURE(StartOver(6));
    ASSERT_NO_FATAL_FAILURE(InsertRows({6}));
    ASSERT_NO_FATAL_FAILURE(LoadParams());
    SetSendCommit(c.sendCommit);
    ASSERT_TRUE(LoadOptions::Current().Quiet);
    m_db->SetStatementFault("SET ValueMax= Max");
    test::ErrorLogWatch watch;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RunLadder());
    const std::string shown = testing::internal::GetCapturedStderr();
    m_db->ClearStatementFault();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 2) << shown;
    EXPECT_NE(shown.find("error: Error updating database to new version 6!\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("info: Statement refused by the fault plan\n"), std::string::npos) << shown;
    EXPECT_NE(watch.NewText().find("Error updating database to new version 6!\n\tUPDATE tmAttribute SET ValueMax= "
                                   "Max\n\t"),
              std::string::npos)
        << watch.NewText();
    EXPECT_NE(watch.NewText().find("refused by the fault plan"), std::string::npos) << watch.NewText();
    EXPECT_FALSE(m_db->Connection().InTransaction());
    EXPECT_EQ(StoredVersion(), 6);
    EXPECT_DOUBLE_EQ(StoredDouble("tmAttribute", "ValueMin", "AttributeID = 1"), c.valueMin);
    EXPECT_EQ(test::ReadCatalog(*m_db)["tdcedentd"].count("ord"), 0u) << "block 8 did not run";
  }
}

struct RetiredCase {
  bool sendCommit;
  bool retiredTables;
};

// Block 17's DROP TABLE statements fail on a metabase without the retired
// tables: nothing is shown or logged and the block goes on. With SendCommit
// the aborted group is rolled back, so that PostgreSQL takes the block's
// next statements.
TEST_P(BeforeLoadLadderOnDriver, AFailedGroupOfBlock17IsPassedOverSilently) {
  for (const RetiredCase& c : {RetiredCase{false, false}, RetiredCase{true, false}, RetiredCase{false, true},
                               RetiredCase{true, true}}) {
    SCOPED_TRACE(testing::Message() << (c.sendCommit ? "SendCommit" : "auto-commit")
                                    << (c.retiredTables ? ", retired tables there" : ""));
    ASSERT_NO_FATAL_FAILURE(StartOver(17));
    if (c.retiredTables) {
      for (const char* retired : {"taTaskPM", "tiPMHistogram", "tiPMHistogramBar", "tiPMLiteralI", "tiPMCoefficient"})
        Execute(std::string("CREATE TABLE ") + retired + " (ID INTEGER)");
    }
    ASSERT_NO_FATAL_FAILURE(LoadParams());
    SetSendCommit(c.sendCommit);
    test::ErrorLogWatch watch;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(RunLadder());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(FailureHeads(watch.NewText()), test::ExpectedStepFailures(17, kTargetVersion)) << watch.NewText();
    const test::SchemaCatalog catalog = test::ReadCatalog(*m_db);
    EXPECT_EQ(catalog.count("tataskpm") + catalog.count("tipmcoefficient"), 0u);
    EXPECT_EQ(test::CompareCatalogs(test::ExpectedAfterLadder(TargetSchema(), 17, kTargetVersion), catalog), "");
  }
}

ZELKOR_ON_BOTH_DRIVERS(BeforeLoadLadderOnDriver);

// The step table keeps the order the engine relies on.
TEST(BeforeLoadSteps, BlocksRiseAndEveryStatementHasItsText) {
  int32_t previous = 0;
  for (const UpgradeStep& step : BeforeLoadSteps()) {
    EXPECT_GE(step.block, previous) << step.table << " " << step.column;
    previous = step.block;
    if (step.kind != StepKind::Statement && step.kind != StepKind::InfoWhenFound)
      continue;
    for (DriverKind kind : {DriverKind::Access, DriverKind::SQLite, DriverKind::PostgreSQL})
      EXPECT_FALSE(FixedStatementText(step.text, kind).empty()) << static_cast<int>(step.text);
  }
}

} // namespace
} // namespace zelkor
