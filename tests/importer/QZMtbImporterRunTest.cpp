// Runs of the importer: the program as a process for what its caller sees
// (exit code, standard error, log file), and the program's frame in this
// process where the analysed data must be reachable or Cancel injected.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AnalysedColumns.h"
#include "app/CommandQueue.h"
#include "app/DatabaseObjectMaker.h"
#include "app/ProgramFrame.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "db/DatabaseSwitches.h"
#include "importer/CQZMtbImporterApp.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "model/description/CQZDataColumnVyraz.h"
#include "model/description/CQZDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "support/EmptySettings.h"
#include "support/ErrorLogWatch.h"
#include "support/ProgramProcess.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

class ImporterMaker : public DatabaseObjectMaker {
public:
  ProcessSlot<Application> MakeApplication() const override {
    return MakeProcessObject<Application, CQZMtbImporterApp>();
  }
};

class ImporterRun : public test::AnalysedColumnsTest {
protected:
  std::string WriteImport(const std::string& matrix, const std::string& body) {
    const std::string path = m_dir.File("import.xml");
    std::ofstream(path) << "<PMML><Header><Extension name=\"dataset\" value=\"" << matrix << "\"/></Header>" << body
                        << "</PMML>\n";
    return path;
  }
  // The program as a process; its standard error in m_stderr.
  int RunProcess(const std::vector<std::string>& arguments) {
    return test::RunProgramProcess(ZELKOR_IMPORTER_PROGRAM, arguments, m_dir.File("stderr.txt"), m_stderr);
  }
  // A run of the program's frame in this process over the test's metabase,
  // whose analysed data are connected before the run.
  int RunHere(std::vector<const char*> arguments) {
    EndProcess();
    ImporterMaker maker;
    ProcessContext context(maker);
    SetDataOfflineMode(false);
    if (!m_data->Connect(*context.DataMiningDatabase()))
      return -1;
    arguments.insert(arguments.begin(), "QZMtbImporter");
    return RunProgram(context, arguments);
  }
  int32_t Rows(const std::string& table) { return Count(table); }
  // The loans' matrix ready and the model file of the fixtures imported by
  // the program's frame; its exit code.
  int ImportLoansFile(const std::string& text) {
    LoadWithCatalog();
    if (InitialisedWithKey("loans", "loanid") == nullptr)
      return -1;
    SetDataSource("analysed");
    const std::string path = m_dir.File("loans.pmml");
    std::ofstream(path) << text;
    const std::string connection = "-ODBCConnectionString=" + m_fresh->ConnectString();
    const std::string input = "-Input:" + path;
    m_log = m_dir.File("app.log");
    const std::string log = "-AppLog:" + m_log;
    return RunHere(
        {connection.c_str(), input.c_str(), "-Quiet", "-NoProgress", log.c_str(), "-Alias:" ZELKOR_SHIPPED_ALIAS_FILE});
  }
  int32_t TaskRows(const std::string& table, const std::string& name) {
    return Count(table, "TaskID IN (SELECT TaskID FROM taTask WHERE Name = '" + name + "')");
  }
  static std::string Bin(const char* name, const char* closure, const char* from, const char* to) {
    return std::string("<DiscretizeBin binValue=\"") + name + "\"><Interval closure=\"" + closure +
           "\" leftMargin=\"" + from + "\" rightMargin=\"" + to + "\"/></DiscretizeBin>";
  }
  // "<derived name>" over "<field>" with the bins.
  static std::string Discretized(const std::string& name, const std::string& field, const std::string& bins) {
    return "<DerivedField name=\"" + name + "\"><Discretize field=\"" + field + "\">" + bins +
           "</Discretize></DerivedField>";
  }
  // A file over the table, keyed by "id", with the columns as data fields,
  // the derived columns of its database dictionary and the derived fields,
  // imported by the program's frame; its exit code. Its standard error in
  // m_stderr, its log in m_log.
  int ImportOverTable(const std::string& table, const std::vector<std::string>& fields,
                      const std::string& derivedColumns, const std::string& derivedFields) {
    SetDataSource("analysed");
    std::string dataFields;
    for (const std::string& field : fields)
      dataFields += "<DataField name=\"" + field + "\"/>";
    const std::string input =
        "-Input:" + WriteImport(table, "<MiningBuildTask><Extension name=\"DatabaseDictionary\"><Table name=\"" +
                                           table + "\"><PrimaryKey><Column name=\"id\" primaryKeyPosition=\"0\"/>"
                                                   "</PrimaryKey><DerivedColumns>" +
                                           derivedColumns +
                                           "</DerivedColumns></Table></Extension></MiningBuildTask>"
                                           "<DataDictionary>" +
                                           dataFields + "</DataDictionary><TransformationDictionary>" +
                                           derivedFields + "</TransformationDictionary>");
    const std::string connection = "-ODBCConnectionString=" + m_fresh->ConnectString();
    m_log = m_dir.File("app.log");
    const std::string log = "-AppLog:" + m_log;
    testing::internal::CaptureStderr();
    const int exitCode = RunHere({connection.c_str(), input.c_str(), "-Quiet", "-NoProgress", log.c_str(),
                                  "-Alias:" ZELKOR_SHIPPED_ALIAS_FILE});
    m_stderr = testing::internal::GetCapturedStderr();
    SetDataSource("");
    return exitCode;
  }
  // The table's rows as the attribute's cards hold them, after a new load:
  // the category of each row (empty for none), or the texts the failed
  // build of its cards logged.
  std::vector<std::string> CategoriesOfRows(const std::string& table, const std::string& attributeName) {
    LoadWithCatalog();
    if (Initialised(table) == nullptr)
      return {"no matrix"};
    auto* attribute = static_cast<CQZAttribute*>(Root().Attributes().FindByName(attributeName));
    if (attribute == nullptr)
      return {"no attribute"};
    test::ErrorLogWatch log;
    if (!attribute->BuildCategoryCards(-1))
      return {log.NewText()};
    std::vector<std::string> rows;
    for (int32_t row = 0; row < attribute->GetRecordCount(); ++row) {
      const CQZCategory* category = attribute->FindCategoryOfRow(row);
      rows.push_back(category == nullptr ? "" : category->GetCategoryName());
    }
    return rows;
  }
  // The build of the attribute's cards failed and logged `text`.
  testing::AssertionResult CardsRefused(const std::string& table, const std::string& attribute,
                                        const std::string& text) {
    const std::vector<std::string> rows = CategoriesOfRows(table, attribute);
    if (rows.size() == 1 && rows[0].find(text) != std::string::npos)
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(rows);
  }
  // The last import's standard error holds `text`.
  testing::AssertionResult Printed(const std::string& text) const {
    if (m_stderr.find(text) != std::string::npos)
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << m_stderr;
  }
  void InsertRows(const std::string& table, const std::vector<std::string>& rows) {
    int32_t id = 0;
    for (const std::string& row : rows)
      ASSERT_TRUE(m_data->Execute("INSERT INTO " + table + " VALUES (" + std::to_string(++id) + ", " + row + ")"));
  }

  test::TempDir m_dir;
  test::EmptySettings m_settings{m_dir};
  std::string m_stderr;
  std::string m_log;
};

TEST(ImporterDocument, AFailedConnectionIsLoggedWithThePasswordMasked) {
  ImporterMaker maker;
  ProcessContext context(maker);
  LoadOptions::Current().Quiet = true;
  context.Metabase()->SetConnectString("DRIVER={Zelkor No Such Driver};Database=m;PWD=secret7");
  test::ErrorLogWatch log;
  EXPECT_FALSE(context.App()->OpenDocument());
  EXPECT_NE(log.NewText().find("QZMtbImporter::OnNewDocument() - DBInit error ("), std::string::npos) << log.NewText();
  EXPECT_EQ(log.NewText().find("secret7"), std::string::npos) << log.NewText();
}

// The process runs need no server: SQLite only.
class ImporterProcess : public ImporterRun {};

TEST_P(ImporterProcess, WithoutDataSourceOrWithAFailingImportItEndsWithItsTexts) {
  ASSERT_TRUE(Ready());
  const std::string log = m_dir.File("app.log");
  EXPECT_EQ(RunProcess({"-Input:x.xml", "-AppLog:" + log}), 1);
  EXPECT_NE(m_stderr.find("QZMtbImporter: error: QZMtbImporter - no DSN specified!"), std::string::npos) << m_stderr;
  EXPECT_NE(test::ReadFileText(log).find("QZMtbImporter - no DSN specified!"), std::string::npos);

  // An import file that is not there, quiet: no message box, only the line
  // that says why the run failed on standard error; the heading and one tab
  // line in the log; "ReplaceMB" without its settings copies nothing and
  // says so once, a notice that is no reason of the failure.
  EndProcess();
  const std::string missing = m_dir.File("missing.xml");
  EXPECT_EQ(RunProcess({"-ODBCConnectionString=" + m_fresh->ConnectString(), "-Input:" + missing, "/Quiet",
                        "-NoProgress", "-ReplaceMB", "-AppLog:" + log}),
            1);
  EXPECT_EQ(m_stderr, "QZMtbImporter: failed: MtbImport -- some errors encountered during import: (General.001) "
                      "Error reading the import file '" +
                          missing + "' (error log: " + log + ")\n");
  const std::string logged = test::ReadFileText(log);
  // Each log line is its time stamp, a tab and the text.
  EXPECT_NE(logged.find("\tMtbImport -- some errors encountered during import:\n"), std::string::npos) << logged;
  EXPECT_NE(logged.find("\t\t(General.001) Error reading the import file '" + missing + "'\n"), std::string::npos)
      << logged;
  EXPECT_NE(logged.find("ReplaceMB: no metabase file copied"), std::string::npos) << logged;
}

TEST_P(ImporterRun, AHeaderOnlyFileImportsNothingAndCancelStopsBeforeTheImport) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  ASSERT_NE(InitialisedWithKey("loans", "loanid"), nullptr);
  // A source the run's load finds connected already.
  SetDataSource("analysed");
  const int32_t matrices = Rows("tmMatrix");
  const int32_t columns = Rows("tmAttribute");
  const std::string log = m_dir.File("app.log");
  const std::string connection = "-ODBCConnectionString=" + m_fresh->ConnectString();
  const std::string input = "-Input:" + WriteImport("loans", "");
  // A data source and a connection string: the connection string wins.
  // The alias file the build ships, as the program finds it beside itself.
  EXPECT_EQ(RunHere({"-DSN:ZelkorNoSuchSource", connection.c_str(), input.c_str(), "-Quiet", "-NoProgress",
                     ("-AppLog:" + log).c_str(), "-Alias:" ZELKOR_SHIPPED_ALIAS_FILE}),
            0)
      << test::ReadFileText(log);
  EXPECT_EQ(Rows("tmMatrix"), matrices);
  EXPECT_EQ(Rows("tmAttribute"), columns);

  // Cancel before the import: no column made, no exit command posted, the
  // command fails, so the run ends with failure.
  ImporterMaker maker;
  ProcessContext context(maker);
  LoadOptions::Current().Quiet = true;
  context.Metabase()->SetConnectString(m_fresh->ConnectString());
  context.InputFileName() = WriteImport(
      "loans", "<MiningBuildTask><Extension name=\"DatabaseDictionary\"><Table name=\"loans\"><DerivedColumns>"
               "<DerivedColumn name=\"twice\" datePartSubType=\"NotSet\" dataType=\"Integer\" columnType=\"Derived\" "
               "formula=\"amount*2\"/></DerivedColumns></Table></Extension></MiningBuildTask>");
  SetDataOfflineMode(false);
  ASSERT_TRUE(m_data->Connect(*context.DataMiningDatabase()));
  auto& app = static_cast<CQZMtbImporterApp&>(*context.App());
  ASSERT_TRUE(app.OpenDocument());
  GenerationProgressHooks hooks;
  uint32_t tick = 0;
  hooks.tickCount = [&tick] { return tick += 1000; };
  hooks.dialog.printLine = [](std::string_view) {};
  hooks.dialog.takeInterrupt = [] { return true; };
  hooks.dialog.catchSignals = false;
  context.Progress().SetHooks(hooks);
  CommandQueue queue;
  EXPECT_FALSE(app.OnCommand(kSourceImportCommand, queue));
  std::vector<uint32_t> posted;
  EXPECT_TRUE(queue.Run([&posted](uint32_t command) {
    posted.push_back(command);
    return true;
  }));
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(Rows("tmAttribute"), columns);
  AppExitCleanup(context);
}

TEST_P(ImporterRun, AFourFtModelBecomesOneValidTaskWithItsCedentsAndQuantifiers) {
  ASSERT_TRUE(Ready());
  const int32_t attributes = Rows("tmQuantity");
  const int32_t categories = Rows("tmCategory");
  ASSERT_EQ(ImportLoansFile(test::ReadFileText(std::string(ZELKOR_IMPORTER_TEST_DATA) + "/loans-4ft.pmml")), 0)
      << test::ReadFileText(m_log);
  EXPECT_EQ(Rows("tmQuantity"), attributes + 2);
  EXPECT_EQ(Rows("tmCategory"), categories + 4);
  const std::string name = "Loans by district";
  EXPECT_EQ(Count("taTask", "Name = '" + name + "' AND DBObjectValid = " + m_db->GetTrueLiteral() +
                                " AND TaskSubTypeID = 1 AND HypothesesCountMax = 250"),
            1);
  EXPECT_EQ(TaskRows("taTaskFT", name), 1);
  EXPECT_EQ(TaskRows("tdFTCedentBagD", name), 3);
  // The file's two partial cedents; the condition it does not name keeps
  // the one of the new task.
  EXPECT_EQ(TaskRows("tdCedentD", name), 3);
  EXPECT_EQ(Count("tdCedentD", "Name = 'Default Partial Cedent' AND CedentTypeID = 4"), 1);
  EXPECT_EQ(Count("tdLiteralD"), 2);
  EXPECT_EQ(TaskRows("tdFTQuantifier", name), 2);
  // BASE takes its absolute count, p-Implication its probability.
  EXPECT_EQ(TaskRows("tdFTQuantifier", name) - Count("tdFTQuantifier",
                                                     "(FTQuantifierTypeID = 18 AND ParamAlfa = 10 AND Ord = 0) OR "
                                                     "(FTQuantifierTypeID = 1 AND ParamP = 0.9 AND Ord = 1)"),
            0);
}

TEST_P(ImporterRun, AQuantifierErrorAfterTheTaskWasAddedLeavesNoTaskAndEndsTheImport) {
  ASSERT_TRUE(Ready());
  std::string text = test::ReadFileText(std::string(ZELKOR_IMPORTER_TEST_DATA) + "/loans-4ft.pmml");
  const std::string measure = "<InterestMeasure>PIM</InterestMeasure>";
  text.replace(text.find(measure), measure.size(), "<InterestMeasure>Lift?</InterestMeasure>");
  text.replace(text.rfind("</PMML>"), 7,
               "<guha:CFDredgerModel modelName=\"Histograms\"><TaskSetting><CFAttributesSettings/></TaskSetting>"
               "</guha:CFDredgerModel></PMML>");
  const int32_t attributes = Rows("tmQuantity");
  EXPECT_EQ(ImportLoansFile(text), 2) << "the attributes were stored";
  EXPECT_EQ(Rows("tmQuantity"), attributes + 2) << "the attributes stay";
  EXPECT_EQ(Rows("taTask"), 0) << "not even a row marked not valid";
  for (const char* table : {"taTaskFT", "taTaskCF", "tdFTCedentBagD", "tdCedentD", "tdLiteralD", "tdFTQuantifier"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Rows(table), 0);
  }
  const std::string logged = test::ReadFileText(m_log);
  EXPECT_NE(logged.find("\t\t(4ftTask.050) MtbImport.4ftTask.FTQuantifier - unknown quantifier name (Lift?)\n"),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find("(MtbImport.ImportPMML.001) MtbImport.ImportPMML - error importing 4ft-task (Loans by "
                        "district, "),
            std::string::npos)
      << logged;
}

// The loans' 4ft fixture with the CF, ETree and MCluster models of the
// second fixture after its 4ft model.
std::string LoansWithAllFourModels() {
  std::string text = test::ReadFileText(std::string(ZELKOR_IMPORTER_TEST_DATA) + "/loans-4ft.pmml");
  const std::string others = test::ReadFileText(std::string(ZELKOR_IMPORTER_TEST_DATA) + "/tree-cluster-models.pmml");
  const size_t from = others.find("<guha:CFDredgerModel");
  const size_t to = others.rfind("</PMML>");
  text.insert(text.rfind("</PMML>"), others.substr(from, to - from));
  return text;
}

TEST_P(ImporterRun, AFileWithAllFourModelsImportsFourValidTasks) {
  ASSERT_TRUE(Ready());
  ASSERT_EQ(ImportLoansFile(LoansWithAllFourModels()), 0) << test::ReadFileText(m_log);
  const std::string valid = " AND DBObjectValid = " + m_db->GetTrueLiteral();
  for (const char* subType : {"1", "7", "12", "13"}) {
    SCOPED_TRACE(subType);
    EXPECT_EQ(Count("taTask", std::string("TaskSubTypeID = ") + subType + valid), 1);
  }
  EXPECT_EQ(Count("taTaskET", "TreeDepthMax = 2 AND NodeFreqMin = 5 AND TreeQualityMin = 0 AND StoreDecisionTrees = " +
                                  m_db->GetTrueLiteral()),
            1);
  EXPECT_EQ(TaskRows("tdETCedentD", "Amount tree"), 2) << "Place and the class partial cedent";
  EXPECT_EQ(Count("tdETLiteralD", "QuantityBinarizeTypeID = 2"), 1);
  EXPECT_EQ(Count("tdETLiteralD", "CategoryID IS NOT NULL"), 1);
  EXPECT_EQ(Count("taTaskMC", "MCAlgorithmTypeID = 3 AND MCDistanceTypeID = 3 AND RandSeedInit = 7 AND "
                              "TargetClusterMin = 2 AND TargetClusterMax = 3"),
            1);
  EXPECT_EQ(TaskRows("tdMCCedentD", "Loan clusters"), 1);
  EXPECT_EQ(Count("tdMCLiteralD", "(MCCenterTypeID = 2 AND Weight = 1) OR (MCCenterTypeID = 1 AND Weight = 0.5)"), 2);
}

// A real column holding values that are no numbers, as each driver keeps
// them (SQLite an infinity as a real and NaN as a text, PostgreSQL both as
// its own values): the import stores the column's statistics, NULL where
// they are not finite, and its intervals; counting puts a NaN in no
// interval and an infinity only in the interval that reaches it.
TEST_P(ImporterRun, ValuesThatAreNoNumbersImportAndCountInNoOrdinaryInterval) {
  ASSERT_TRUE(Ready());
  const struct {
    std::string value;
    const char* category; // empty: none
  } kRows[] = {
      {"0.5", "low"},
      {"1", "high"},
      {"1e50", "high"},
      {"'nan'", ""},
      {OnPostgres() ? "'Infinity'" : "9e999", "top"},
      {OnPostgres() ? "'-Infinity'" : "-9e999", "bottom"},
      {"NULL", ""},
  };
  ASSERT_TRUE(m_data->Execute("CREATE TABLE measures (id INTEGER PRIMARY KEY, x DOUBLE PRECISION)"));
  int32_t id = 0;
  for (const auto& row : kRows)
    ASSERT_TRUE(m_data->Execute("INSERT INTO measures (id, x) VALUES (" + std::to_string(++id) + ", " + row.value + ")"));
  SetDataSource("analysed");
  const auto bin = &ImporterRun::Bin;
  const std::string input =
      "-Input:" +
      WriteImport("measures", "<MiningBuildTask><Extension name=\"DatabaseDictionary\"><Table name=\"measures\">"
                              "<PrimaryKey><Column name=\"id\" primaryKeyPosition=\"0\"/></PrimaryKey></Table>"
                              "</Extension></MiningBuildTask><DataDictionary><DataField name=\"id\"/><DataField "
                              "name=\"x\"/></DataDictionary><TransformationDictionary><DerivedField name=\"X\">"
                              "<Discretize field=\"x\">" +
                                  bin("bottom", "closedOpen", "-inf", "-1e308") +
                                  bin("low", "closedOpen", "-1e308", "1") + bin("high", "closedClosed", "1", "1e308") +
                                  bin("top", "openClosed", "1e308", "+inf") +
                                  "</Discretize></DerivedField></TransformationDictionary>");
  const std::string connection = "-ODBCConnectionString=" + m_fresh->ConnectString();
  const std::string log = "-AppLog:" + m_dir.File("app.log");
  ASSERT_EQ(RunHere({connection.c_str(), input.c_str(), "-Quiet", "-NoProgress", log.c_str(),
                     "-Alias:" ZELKOR_SHIPPED_ALIAS_FILE}),
            0)
      << test::ReadFileText(m_dir.File("app.log"));
  // The least value is minus infinity, which no statement can store. (The
  // greatest is NaN, which each driver hands over as a number of its own.)
  EXPECT_EQ(Count("tmAttribute", "Name = 'x' AND ValueMin IS NULL"), 1);

  SetDataSource("");
  LoadWithCatalog();
  ASSERT_NE(Initialised("measures"), nullptr);
  auto* attribute = static_cast<CQZAttribute*>(Root().Attributes().FindByName("X"));
  ASSERT_NE(attribute, nullptr);
  ASSERT_TRUE(attribute->BuildCategoryCards(-1));
  ASSERT_EQ(attribute->GetRecordCount(), static_cast<int32_t>(std::size(kRows)));
  for (int32_t row = 0; row < attribute->GetRecordCount(); ++row) {
    SCOPED_TRACE(kRows[row].value);
    const CQZCategory* category = attribute->FindCategoryOfRow(row);
    EXPECT_EQ(category == nullptr ? "" : category->GetCategoryName(), kRows[row].category);
  }
}

// Columns of numbers near the ends of the double range: their squares, or
// a tenth of them, or PostgreSQL's running sums of them, leave the range.
// Each driver imports them and stores the same statistics: the mean of
// squares of 1e308 is beyond any double, so its deviation is stored as NULL,
// and those of the others are the values' own.
TEST_P(ImporterRun, NumbersNearTheEndsOfTheRangeImportWithTheSameStatisticsOnEitherDriver) {
  ASSERT_TRUE(Ready());
  const double kNull = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* column;
    const char* values[3];
    double min, max, avg, variability;
  } kColumns[] = {
      {"big", {"1e308", "1", "2"}, 1, 1e308, (1e308 + 3) / 3, kNull},
      {"tiny", {"5e-324", "1", "2"}, 5e-324, 2, 1, std::sqrt(5.0 / 3 - 1)},
      {"wide", {"1e100", "2e100", "3e100"}, 1e100, 3e100, 2e100, std::sqrt(14.0 / 3 - 4) * 1e100},
  };
  std::string columns;
  std::string fields;
  for (const auto& c : kColumns) {
    columns += std::string(", ") + c.column + " DOUBLE PRECISION";
    fields += std::string("<DataField name=\"") + c.column + "\"/>";
  }
  ASSERT_TRUE(m_data->Execute("CREATE TABLE extremes (id INTEGER PRIMARY KEY" + columns + ")"));
  for (size_t row = 0; row < 3; ++row) {
    std::string values = std::to_string(row + 1);
    for (const auto& c : kColumns)
      values += std::string(", ") + c.values[row];
    ASSERT_TRUE(m_data->Execute("INSERT INTO extremes VALUES (" + values + ")"));
  }
  SetDataSource("analysed");
  const std::string input =
      "-Input:" + WriteImport("extremes", "<MiningBuildTask><Extension name=\"DatabaseDictionary\"><Table "
                                          "name=\"extremes\"><PrimaryKey><Column name=\"id\" primaryKeyPosition=\"0\"/>"
                                          "</PrimaryKey></Table></Extension></MiningBuildTask><DataDictionary>"
                                          "<DataField name=\"id\"/>" +
                                              fields + "</DataDictionary>");
  const std::string connection = "-ODBCConnectionString=" + m_fresh->ConnectString();
  const std::string log = "-AppLog:" + m_dir.File("app.log");
  ASSERT_EQ(RunHere({connection.c_str(), input.c_str(), "-Quiet", "-NoProgress", log.c_str(),
                     "-Alias:" ZELKOR_SHIPPED_ALIAS_FILE}),
            0)
      << test::ReadFileText(m_dir.File("app.log"));
  for (const auto& c : kColumns) {
    SCOPED_TRACE(c.column);
    const std::string column = std::string("Name = '") + c.column + "'";
    const std::pair<const char*, double> kStatistics[] = {
        {"ValueMin", c.min}, {"ValueMax", c.max}, {"ValueAvg", c.avg}, {"ValueVariability", c.variability}};
    for (const auto& [name, expected] : kStatistics) {
      SCOPED_TRACE(name);
      if (std::isnan(expected)) {
        EXPECT_EQ(Count("tmAttribute", column + " AND " + name + " IS NULL"), 1);
        continue;
      }
      double stored = -99;
      EXPECT_TRUE(m_db->SelectValue(&stored, 6, name, "tmAttribute", column, ""));
      EXPECT_NEAR(stored, expected, 1e-12 * std::fabs(expected));
    }
  }
}

// Integers beyond 32 bits where 32-bit integers are read: SQLite's INTEGER
// column, or on PostgreSQL (whose integer column holds none) an integer
// expression over big integers, made ready before the import as the
// data's columns are. The column's read is refused, naming it and the
// value; the drivers wrapped 5000000000 into [100000; 2e9), -2^63 into
// [0; 10000), 3000000000 into the negative numbers and into a category
// "-1294967296", each import ending with 0. A column of big integers
// (BIGINT) holds floats and reads them exactly.
TEST_P(ImporterRun, IntegersBeyond32BitsAreReadExactlyOrRefusedByName) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(m_data->Execute("CREATE TABLE wide (id INTEGER PRIMARY KEY, big BIGINT)"));
  InsertRows("wide", {"5", "150000", "5000000000", "-9223372036854775808", "3000000000"});
  if (OnPostgres()) {
    LoadWithCatalog();
    CQZDataTable* wide = Initialised("wide");
    ASSERT_NE(wide, nullptr);
    CQZDataColumnVyraz* n = AddAndHandOver(std::make_unique<CQZDataColumnVyraz>(*wide, "n"));
    ASSERT_NE(n, nullptr);
    ASSERT_TRUE(n->SetFormula("big", FindMetabaseValueSubType(static_cast<int32_t>(ValueSubType::Integer)), true));
    ASSERT_TRUE(n->Save());
  } else {
    ASSERT_TRUE(m_data->Execute("ALTER TABLE wide ADD COLUMN n INTEGER") &&
                m_data->Execute("UPDATE wide SET n = big"));
  }
  const std::string bins = Bin("negative", "closedOpen", "-2147483648", "0") +
                           Bin("small", "closedOpen", "0", "10000") + Bin("large", "closedOpen", "100000", "2e9");
  EXPECT_EQ(ImportOverTable("wide", {"id", "big", "n"}, "",
                            Discretized("N", "n", bins) + Discretized("Big", "big", bins) +
                                "<DerivedField name=\"NValues\"><Discretize field=\"n\"/><AutoDiscretize/>"
                                "</DerivedField>"),
            2);
  const std::string wide = " is beyond the integers of 32 bits (-2147483648 to 2147483647)";
  EXPECT_TRUE(Printed("Column 'n': the value '-9223372036854775808'" + wide));
  const std::string logged = test::ReadFileText(m_log);
  EXPECT_NE(logged.find("error loading values for attribute 'NValues'"), std::string::npos) << logged;
  EXPECT_EQ(Count("tmCategory", "QuantityID IN (SELECT QuantityID FROM tmQuantity WHERE Name = 'NValues')"), 0);

  EXPECT_TRUE(CardsRefused("wide", "N", "Column 'n', row 3: the value '5000000000'" + wide));
  EXPECT_EQ(CategoriesOfRows("wide", "Big"), (std::vector<std::string>{"small", "large", "", "", ""}));
}

// Texts in number columns. A text in a column of numbers (SQLite's
// NUMERIC) refuses the column's read, naming the row and the text; the
// driver read it as NULL, so its row joined the missing values without a
// word. A text column given intervals of numbers is refused at the
// import, on either driver: as texts, '46' lay in no interval of 35-120
// and '100' in 0-35, and the run failed on row 4, which holds 46.
TEST_P(ImporterRun, TextsInNumberColumnsAreRefusedByRowAndNumbersOverTextsAtTheImport) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(m_data->Execute("CREATE TABLE people (id INTEGER PRIMARY KEY, weight NUMERIC, age VARCHAR(10))"));
  const std::string abc = OnPostgres() ? "NULL" : "'abc'"; // a PostgreSQL number column holds no text
  InsertRows("people", {"61.5, '20'", abc + ", '35'", "70, 'unknown'", "80, '46'", "75, '100'", "90, 'n/a'"});
  EXPECT_EQ(ImportOverTable("people", {"id", "weight", "age"}, "",
                            Discretized("Age", "age",
                                        Bin("young", "closedOpen", "0", "35") +
                                            Bin("old", "closedClosed", "35", "120")) +
                                Discretized("Weight", "weight",
                                            Bin("light", "closedOpen", "0", "65") +
                                                Bin("heavy", "closedClosed", "65", "200"))),
            2);
  EXPECT_TRUE(Printed("(TransformationDictionary.014) MtbImport.Category.Interval - the column 'age' of attribute "
                      "'Age' holds texts: the interval of numbers (0, 35) would compare them as texts"));
  EXPECT_EQ(Count("tmCategory", "QuantityID IN (SELECT QuantityID FROM tmQuantity WHERE Name = 'Age')"), 0);

  if (OnPostgres())
    EXPECT_EQ(CategoriesOfRows("people", "Weight"),
              (std::vector<std::string>{"light", "", "heavy", "heavy", "heavy", "heavy"}));
  else
    EXPECT_TRUE(CardsRefused("people", "Weight", "Column 'weight', row 2: the value 'abc' is not a number"));
}

// Interval margins in exponent notation on an integer column are the
// numbers they state; beyond 32 bits they are refused by name, as plain
// ones are. They were read as far as the integer's reading goes: 2.1e1 and
// 2.5E1 as 2, 1e10 and 1e300 as 1, and the rows fell into other intervals.
TEST_P(ImporterRun, MarginsInExponentNotationAreTheNumbersTheyState) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(m_data->Execute("CREATE TABLE counts (id INTEGER PRIMARY KEY, n INTEGER)"));
  InsertRows("counts", {"2", "21", "24", "25", "100", "2000"});
  EXPECT_EQ(ImportOverTable("counts", {"id", "n"}, "",
                            Discretized("N", "n",
                                        Bin("few", "closedOpen", "2.1e1", "2.5E1") +
                                            Bin("some", "closedClosed", "2.5E+1", "1e2") +
                                            Bin("lots", "closedOpen", "1e10", "1e300"))),
            2);
  EXPECT_TRUE(Printed("(TransformationDictionary.012) MtbImport.Category.Interval - error parsing interval "
                      "boundaries values (Interval, 1e10, 1e300)"));
  EXPECT_EQ(CategoriesOfRows("counts", "N"), (std::vector<std::string>{"", "few", "few", "some", "some", ""}));
}

// A part of the file the importer cannot take is left out; the run keeps
// what it imported, names the part on standard error and ends with 2.
TEST_P(ImporterRun, PartsOfTheFileLeftOutEndTheRunWithTheirTexts) {
  ASSERT_TRUE(Ready());
  const std::string file = test::ReadFileText(std::string(ZELKOR_IMPORTER_TEST_DATA) + "/loans-4ft.pmml");
  const size_t modelStart = file.find("<guha:AssociationModel");
  const std::string modelEnd = "</guha:AssociationModel>";
  const std::string model = file.substr(modelStart, file.rfind(modelEnd) + modelEnd.size() - modelStart);
  const auto inserted = [&file](const std::string& before, const std::string& text) {
    std::string changed = file;
    return changed.insert(changed.rfind(before), text);
  };
  const struct {
    const char* name;
    std::string text;
    std::string reported;
  } kCases[] = {
      {"an interval margin beyond 32 bits",
       inserted("</Discretize>", "<DiscretizeBin binValue=\"huge\"><Interval closure=\"closedClosed\" "
                                 "leftMargin=\"1000\" rightMargin=\"4294967296\"/></DiscretizeBin>"),
       "(TransformationDictionary.012) MtbImport.Category.Interval - error parsing interval boundaries values "
       "(Interval, 1000, 4294967296)"},
      {"a second model of a kind", inserted("</PMML>", ReplaceAll(model, "Loans by district", "Loans again")),
       "(4ftTask.011) MtbImport.4ftTask - the file holds 2 models of this kind; only the first is imported"},
  };
  int round = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Names of their own, so that each case imports into the same metabase.
    const std::string suffix = std::to_string(++round);
    SetDataSource(""); // the tests connect the analysed data themselves
    std::string text = ReplaceAll(c.text, "Loans by district", "Loans by district " + suffix);
    text = ReplaceAll(ReplaceAll(text, "District", "District" + suffix), "Amount", "Amount" + suffix);
    testing::internal::CaptureStderr();
    const int exitCode = ImportLoansFile(text);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 2);
    EXPECT_NE(printed.find(c.reported), std::string::npos) << printed;
    // The rest of the file is in the metabase.
    EXPECT_EQ(Count("tmCategory", "QuantityID IN (SELECT QuantityID FROM tmQuantity WHERE Name IN ('District" +
                                      suffix + "', 'Amount" + suffix + "'))"),
              4);
    EXPECT_EQ(Count("taTask", "Name = 'Loans by district " + suffix + "' AND DBObjectValid = " +
                                  m_db->GetTrueLiteral()),
              1);
  }
  EXPECT_EQ(Count("tmCategory", "Name = 'huge'"), 0);
  EXPECT_EQ(Count("taTask", "Name = 'Loans again'"), 0);
}

// The exit code and the first line on standard error say what the
// metabase now holds: a run that stored part of the file names what it
// stored, then what it left out, and ends with 2; one that stored nothing
// fails. Each run imports into what the one before it left.
TEST_P(ImporterRun, AnImportSaysWhatItStoredAndWhatItLeftOut) {
  ASSERT_TRUE(Ready());
  const std::string file = test::ReadFileText(std::string(ZELKOR_IMPORTER_TEST_DATA) + "/loans-4ft.pmml");
  std::string faulty = file;
  faulty.insert(faulty.find("</TransformationDictionary>"),
                "<DerivedField name=\"Broken\"/><DerivedField name=\"Missing\"><Discretize field=\"nosuch\"/>"
                "</DerivedField>");
  const std::string again = ReplaceAll(file, "Loans by district", "Loans again");
  const std::string nameTaken = "(TransformationDictionary.003) MtbImport.Attribute - no attribute name found or the "
                                "name already exists ('DerivedField', 'Amount')";
  const struct {
    const char* name;
    const std::string& text;
    int exitCode;
    std::string firstLine; // its beginning
    std::string leftOut;
  } kRuns[] = {
      {"two faulty derived fields", faulty, 2,
       "QZMtbImporter: stored 2 attributes ('Amount', 'District'), the task 'Loans by district'; left out: "
       "(TransformationDictionary.004) MtbImport.Attribute - attribute definition is empty (DerivedField); "
       "(TransformationDictionary.006) MtbImport.Attribute - datafield name not found (nosuch) (error log: ",
       ""},
      {"a new task beside the dictionary stored before", again, 2,
       "QZMtbImporter: stored the task 'Loans again'; left out: (TransformationDictionary.003)", nameTaken},
      {"the same file again", again, 1, "QZMtbImporter: failed: ", nameTaken},
  };
  for (const auto& run : kRuns) {
    SCOPED_TRACE(run.name);
    SetDataSource(""); // the tests connect the analysed data themselves
    testing::internal::CaptureStderr();
    const int exitCode = ImportLoansFile(run.text);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, run.exitCode);
    EXPECT_EQ(printed.rfind(run.firstLine, 0), 0u) << printed;
    EXPECT_NE(printed.find(run.leftOut), std::string::npos) << printed;
  }
  EXPECT_EQ(Count("taTask", "DBObjectValid = " + m_db->GetTrueLiteral()), 2);
}

TEST_P(ImporterRun, AnMClusterErrorAfterTheTaskWasAddedLeavesNoClusterTask) {
  ASSERT_TRUE(Ready());
  std::string text = LoansWithAllFourModels();
  const std::string center = "<MCCenterType>MEAN</MCCenterType>";
  text.replace(text.find(center), center.size(), "<MCCenterType>Median</MCCenterType>");
  EXPECT_EQ(ImportLoansFile(text), 2);
  EXPECT_EQ(Count("taTask", "TaskSubTypeID = 13"), 0);
  for (const char* table : {"taTaskMC", "tdMCCedentD", "tdMCLiteralD"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Rows(table), 0);
  }
  EXPECT_EQ(Count("taTask", "TaskSubTypeID = 12 AND DBObjectValid = " + m_db->GetTrueLiteral()), 1)
      << "the tree read before stays";
  const std::string logged = test::ReadFileText(m_log);
  EXPECT_NE(logged.find("(MCAntecedent.003) MtbImport.MCAntecedentD - unknown MCCenter type 'Median' (Loan clusters, "
                        "Both, Amount)"),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find("(MtbImport.ImportPMML.004) MtbImport.ImportPMML - error importing MCluster-task (Loan "
                        "clusters, "),
            std::string::npos)
      << logged;
}

// A file that stopped on columns named by reserved words, its key stored,
// imports into the same metabase once the table's columns are renamed.
TEST_P(ImporterRun, AFileThatFailedOnReservedColumnNamesImportsOnceTheColumnsAreRenamed) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(m_data->Execute("CREATE TABLE strikes (strikeid INTEGER PRIMARY KEY, size INTEGER, operator VARCHAR(10), "
                              "state VARCHAR(10))"));
  ASSERT_TRUE(m_data->Execute("INSERT INTO strikes (strikeid, size, operator, state) VALUES (1, 3, 'a', 'x'), "
                              "(2, 5, 'b', 'y'), (3, 8, 'a', 'y')"));
  SetDataSource("analysed");
  const auto file = [](const std::string& prefix) {
    const std::string size = prefix + "size";
    return "<MiningBuildTask><Extension name=\"DatabaseDictionary\"><Table name=\"strikes\"><PrimaryKey>"
           "<Column name=\"strikeid\" primaryKeyPosition=\"0\"/></PrimaryKey></Table></Extension>"
           "</MiningBuildTask><DataDictionary><DataField name=\"strikeid\"/><DataField name=\"" +
           size + "\"/><DataField name=\"" + prefix + "operator\"/><DataField name=\"" + prefix +
           "state\"/></DataDictionary><TransformationDictionary><DerivedField name=\"Size\">"
           "<Discretize field=\"" + size + "\"/><AutoDiscretize/></DerivedField></TransformationDictionary>";
  };
  const std::string connection = "-ODBCConnectionString=" + m_fresh->ConnectString();
  const std::string log = "-AppLog:" + m_dir.File("app.log");
  const auto run = [&](const std::string& prefix) {
    const std::string input = "-Input:" + WriteImport("strikes", file(prefix));
    return RunHere({connection.c_str(), input.c_str(), "-Quiet", "-NoProgress", log.c_str(),
                    "-Alias:" ZELKOR_SHIPPED_ALIAS_FILE});
  };
  EXPECT_EQ(run(""), 2) << "the file's key was stored";
  EXPECT_EQ(Count("tmQuantity", "Name = 'Size'"), 0);
  for (const char* name : {"size", "operator", "state"})
    ASSERT_TRUE(m_data->Execute(std::string("ALTER TABLE strikes RENAME COLUMN ") + name + " TO wild" + name));
  EXPECT_EQ(run("wild"), 0) << test::ReadFileText(m_dir.File("app.log"));
  EXPECT_EQ(Count("tmQuantity", "Name = 'Size'"), 1);
  EXPECT_EQ(Count("tmCategory", "QuantityID IN (SELECT QuantityID FROM tmQuantity WHERE Name = 'Size')"), 3)
      << "one per size";
}

ZELKOR_ON_BOTH_DRIVERS(ImporterRun);
ZELKOR_INSTANTIATE_ON(ImporterProcess, ::zelkor::test::TestDriver::SQLite);

} // namespace
} // namespace zelkor
