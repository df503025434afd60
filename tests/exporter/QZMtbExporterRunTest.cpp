// Runs of the exporter over a metabase with analysed data: each export mode
// against its golden file, the failures with their texts and exit codes, the
// masking of passwords, and the completion message to the reverse-case
// module, both in this process and with the program run as a process.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AnalysedColumns.h"
#include "app/DatabaseObjectMaker.h"
#include "app/ProgramFrame.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/ProcessContext.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/DatabaseSwitches.h"
#include "exporter/CAppDatabase.h"
#include "exporter/CQZMtbExporterApp.h"
#include "hypotheses/CQZHypothesis.h"
#include "model/CQZMetabase.h"
#include "model/cards/CBitStringCache.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/system/BuiltInRows.h"
#include "support/EmptySettings.h"
#include "support/ErrorLogWatch.h"
#include "support/PeerStandIn.h"
#include "support/ProgramProcess.h"
#include "support/TempDir.h"
#include "tasks/CQZTask4ft.h"

namespace zelkor::exporter {
namespace {

constexpr const char* kExporterRunSecretConnection = "DRIVER={Zelkor No Such Driver};Database=m;PWD=secret";

class ExporterRunMaker : public DatabaseObjectMaker {
public:
  ProcessSlot<Application> MakeApplication() const override {
    return MakeProcessObject<Application, CQZMtbExporterApp>();
  }
};

std::string ExporterRunData(const std::string& name) { return std::string(ZELKOR_EXPORTER_TEST_DATA "/") + name; }

// The payload's metabase name, up to its terminating zero.
std::string PayloadName(const PeerFrame& frame) {
  std::string name;
  for (size_t at = kMessageNameOffset; at < kMessageKindOffset && frame.payload[at] != std::byte{0}; ++at)
    name += std::to_integer<char>(frame.payload[at]);
  return name;
}

class ExporterRun : public test::AnalysedColumnsTest {
protected:
  // The matrix "loans" initialised and a 4ft task "Churn" over it with two
  // hypotheses stored through their rows; the analysed data are the
  // metabase's data source.
  // `settle` adds to the task before its hypotheses are stored.
  void MakeTaskWithHypotheses(const std::function<void(CQZTask4ft&, CQZDataTable&)>& settle = {}) {
    LoadWithCatalog();
    CQZDataTable* loans = InitialisedWithKey("loans", "loanid");
    ASSERT_NE(loans, nullptr);
    auto task = std::make_unique<CQZTask4ft>("Churn", Root().TaskGroups().GetDefaultGroup(), loans);
    CQZTask4ft* added = AddAndHandOver(std::move(task));
    ASSERT_NE(added, nullptr);
    m_taskId = added->GetRecord()->GetID();
    if (settle)
      settle(*added, *loans);
    for (int32_t ord = 1; ord <= 2; ++ord) {
      auto hypothesis = std::make_unique<CQZHypothesis>(added, ord);
      hypothesis->GetHypothesisRecord()->SetFrequencies(10 * ord, 1, 2, 3);
      hypothesis->GetHypothesisRecord()->SetWeight(0.5 * ord);
      const CQZHypothesis* listed = AddAndHandOver(std::move(hypothesis));
      ASSERT_NE(listed, nullptr);
      ASSERT_TRUE(listed->GetHypothesisRecord()->SetValid(true));
    }
    SetDataSource("analysed");
    EndProcess();
  }

  // A run of the program's frame in this process, its analysed data
  // connected before the run unless `dataConnected` is off; `prepare` sees
  // the application first.
  int RunHere(std::vector<std::string> arguments,
              const std::function<void(ProcessContext&, CQZMtbExporterApp&)>& prepare = {},
              bool dataConnected = true) {
    EndProcess();
    ExporterRunMaker maker;
    ProcessContext context(maker);
    SetDataOfflineMode(false);
    if (dataConnected && !m_data->Connect(*context.DataMiningDatabase()))
      return -1;
    if (prepare)
      prepare(context, static_cast<CQZMtbExporterApp&>(*context.App()));
    arguments.insert(arguments.begin(), "QZMtbExporter");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(argument.c_str());
    return RunProgram(context, argv);
  }
  // The program as a process; its standard error in m_stderr.
  int RunProcess(const std::vector<std::string>& arguments) {
    return test::RunProgramProcess(ZELKOR_EXPORTER_PROGRAM, arguments, m_dir.File("stderr.txt"), m_stderr);
  }
  std::string Connection() const { return "-ODBCConnectionString=" + m_fresh->ConnectString(); }
  std::string Output() const { return m_dir.File("out.txt"); }
  std::string Log() const { return m_dir.File("app.log"); }
  std::vector<std::string> Common(const std::string& templateName) const {
    return {"-Template:" + ExporterRunData(templateName), "-Output:" + Output(), "-AppLog:" + Log(), "-NoProgress"};
  }
  static std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
  }

  test::TempDir m_dir;
  test::EmptySettings m_settings{m_dir};
  std::string m_stderr;
  int32_t m_taskId = -1;
};

TEST_P(ExporterRun, EachModeRendersItsGoldenFile) {
  ASSERT_TRUE(Ready());
  MakeTaskWithHypotheses();
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* templateName;
    const char* golden;
  };
  const std::string alias = "-Alias:" + ExporterRunData("alias.txt");
  const Case cases[] = {
      {"task by name", {Connection(), "-TaskName:Churn", alias}, "task.tpl", "task.golden"},
      {"task by ID before a matrix",
       {Connection(), "-TaskID:" + std::to_string(m_taskId), "-DataTableName:loans", alias},
       "task.tpl",
       "task.golden"},
      {"matrix by name, case ignored", {Connection(), "-DataTableName:LOANS", "-Quiet"}, "matrix.tpl", "matrix.golden"},
      {"survey before version", {Connection(), "-Survey", "-Version"}, "survey.tpl", "survey.golden"},
      // The data source is never opened: it does not exist.
      {"version", {"-DSN:ZelkorNoSuchSource", "-Version"}, "version.tpl", "version.golden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Output());
    EXPECT_EQ(RunHere(Joined(c.arguments, Common(c.templateName))), 0) << test::ReadFileText(Log());
    EXPECT_EQ(test::ReadFileText(Output()), test::ReadFileText(ExporterRunData(c.golden)));
  }
}

TEST_P(ExporterRun, EveryFailureEndsWithItsTextAndExitCodeOne) {
  ASSERT_TRUE(Ready());
  MakeTaskWithHypotheses();
  test::FreshSQLiteDatabase empty;
  // A database that exists but holds no metabase (a missing file is refused
  // before any load).
  std::ofstream(empty.FilePath()).close();
  const std::string alias = "-Alias:" + ExporterRunData("alias.txt");
  const std::string unwritable = m_dir.File("no/such/folder/out.txt");
  // Each pair makes every "e" of the output ten of them.
  const std::string bomb = m_dir.File("bomb.txt");
  {
    std::ofstream file(bomb);
    file << "heading\n";
    for (int i = 0; i < 12; ++i)
      file << "e\teeeeeeeeee\n";
  }
  // A field the task does not answer: the export stops at it.
  const std::string misspelt = m_dir.File("misspelt.tpl");
  std::ofstream(misspelt) << "Task <?QZ:MB:Task.Name?>\n<?QZ:MB:Task.Nmae?>\n";
  const std::string missing = m_dir.File("missing.tpl");
  // 3 GB without a line end, as /dev/zero but locked by no other process.
  const std::string sparse = m_dir.File("sparse.tpl");
  std::ofstream(sparse).close();
  std::filesystem::resize_file(sparse, std::uintmax_t{3} << 30);
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string text;
    bool saved;
  };
  const Case cases[] = {
      {"nothing to do",
       {Connection()},
       "QZMtbExporter - nothing to do (neither task nor matrix for export is specified by either ID or name)!",
       false},
      {"no connection",
       {std::string("-ODBCConnectionString=") + kExporterRunSecretConnection, "-Survey"},
       "QZMtbExporter::OnNewDocument() - DBInit error (",
       false},
      {"no metabase in the database",
       {"-ODBCConnectionString=" + empty.ConnectString(), "-Survey"},
       "QZMtbExporter::OnNewDocument() - DBLoadData error (",
       false},
      {"no such task", {Connection(), "-TaskID:999", "-TaskName:Churn"}, "GetTask error (999, Churn)!", false},
      {"-1 is no task ID", {Connection(), "-TaskID:-1", "-TaskName:Gone"}, "GetTask error (-1, Gone)!", false},
      {"a matrix ID that is no number", {Connection(), "-DataTableID:abc"}, "GetMatrix error (0, )!", false},
      {"the template fails, what it rendered is kept",
       {Connection(), "-TaskName:Churn", alias, "-Template:" + misspelt},
       "Error preparing MtbExport!",
       true},
      // Without a template there is nothing to keep but the error's line.
      {"the template is missing",
       {Connection(), "-TaskName:Churn", alias, "-Template:" + missing},
       "Could not find the template file '" + missing + "' for export!",
       false},
      {"the survey's template is missing",
       {Connection(), "-Survey", "-Template:" + missing},
       "Could not find the template file '" + missing + "' for export!",
       false},
      {"a template that never ends",
       {Connection(), "-TaskName:Churn", alias, "-Template:" + sparse},
       "The template file '" + sparse + "' is larger than 16777216 bytes; the export stops",
       false},
      {"an alias file that multiplies the output",
       {Connection(), "-TaskName:Churn", "-Alias:" + bomb},
       "The alias file '" + bomb + "' makes the export text grow past 67108864 bytes; the export stops",
       false},
      {"the alias file is missing",
       {Connection(), "-TaskName:Churn", "-Alias:" + m_dir.File("none.txt")},
       "Error checking aliases!",
       false},
      // No default alias file below this test's ImEx folder.
      {"a task without alias file", {Connection(), "-TaskName:Churn"}, "Error checking aliases!", false},
      {"the output cannot be saved",
       {Connection(), "-Survey", "-Output:" + unwritable},
       "Error saving results '" + unwritable + "'!",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Output());
    std::filesystem::remove(Log());
    // A later template or output switch replaces the common one.
    EXPECT_EQ(RunHere(Joined(Joined(Common("task.tpl"), c.arguments), {"-Quiet"})), 1);
    const std::string logged = test::ReadFileText(Log());
    EXPECT_NE(logged.find(c.text), std::string::npos) << logged;
    EXPECT_EQ(logged.find("secret"), std::string::npos) << logged;
    EXPECT_EQ(std::filesystem::exists(Output()), c.saved);
  }

  // A column the analysed table does not have: its values cannot be read,
  // so nothing is exported.
  const int32_t loansId = Stored("tmMatrix", "MatrixID", "Name = 'loans'");
  Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
          "wSavedCountUsed) VALUES (900, 'ghost', " +
          std::to_string(loansId) + ", 1, 3, 0)");
  std::filesystem::remove(Output());
  std::filesystem::remove(Log());
  EXPECT_EQ(RunHere(Joined(Common("matrix.tpl"), {Connection(), "-DataTableName:loans", "-Quiet"})), 1);
  EXPECT_NE(test::ReadFileText(Log()).find("Error initialising MtbExport!"), std::string::npos)
      << test::ReadFileText(Log());
  EXPECT_FALSE(std::filesystem::exists(Output()));

  // Cancel at the first check: no output, no exit command, exit code 1.
  std::filesystem::remove(Output());
  EXPECT_EQ(
      RunHere({"-Template:" + ExporterRunData("survey.tpl"), "-Output:" + Output(), Connection(), "-Survey", "-Quiet"},
              [](ProcessContext& context, CQZMtbExporterApp&) {
                GenerationProgressHooks hooks;
                uint32_t tick = 0;
                hooks.tickCount = [tick]() mutable { return tick += 1000; };
                hooks.dialog.printLine = [](std::string_view) {};
                hooks.dialog.takeInterrupt = [] { return true; };
                hooks.dialog.catchSignals = false;
                context.Progress().SetHooks(hooks);
              }),
      1);
  EXPECT_FALSE(std::filesystem::exists(Output()));
}

TEST_P(ExporterRun, WithoutTheDataTheCardsComeFromTheCacheOrTheRunSaysWhatIsMissing) {
  ASSERT_TRUE(Ready());
  // The task reads the loans' districts; their cards are saved to a
  // bit-string cache file while the data are connected.
  const std::string cacheFile = m_dir.File("cards.bin");
  MakeTaskWithHypotheses([this, &cacheFile](CQZTask4ft& task, CQZDataTable& loans) {
    CQZAttributeColumn* district = EnumAttribute(loans, "district");
    ASSERT_NE(district, nullptr);
    ASSERT_TRUE(AddTaskLiteral(task, CodeID(CedentType::Antecedent), district));
    CBitStringCache cache;
    ASSERT_TRUE(district->BuildCategoryCards(-1));
    ASSERT_TRUE(district->AddToBitStringCache(cache));
    ASSERT_TRUE(cache.SaveDataBin(cacheFile));
  });
  const std::string alias = "-Alias:" + ExporterRunData("alias.txt");
  const std::string task = "-TaskName:Churn";
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool dataConnected;
    const char* templateName;
    const char* golden; // null: the run fails
    std::string logged;
  };
  const Case cases[] = {
      {"with the data", {task, alias}, true, "task.tpl", "task.golden", ""},
      // Nothing connects the data in these runs: the cards are the cache's.
      {"the cards from the cache",
       {task, alias, "-BitStringCache:" + cacheFile, "-NoAttributeDisctinctValues"},
       false,
       "task.tpl",
       "task.golden",
       ""},
      {"the survey reads no data", {"-Survey", "-NoConnectDB"}, false, "survey.tpl", "survey.golden", ""},
      {"no data and no cache",
       {task, alias, "-NoConnectDB", "-NoAttributeDisctinctValues"},
       false,
       "task.tpl",
       nullptr,
       "The cards of the attribute 'district' are in no bit-string cache given, and this run does not read the "
       "analysed data!"},
      {"the cache, but the column's distinct values asked for",
       {task, alias, "-BitStringCache:" + cacheFile},
       false,
       "task.tpl",
       nullptr,
       "The distinct values of the column 'district' come from the analysed data, which this run does not read; "
       "-NoAttributeDisctinctValues leaves them out!"},
      {"a cache file that is not there",
       {task, alias, "-BitStringCache:" + m_dir.File("none.bin"), "-NoAttributeDisctinctValues"},
       false,
       "task.tpl",
       nullptr,
       "CQZMetabase::LoadData - the bit-string cache file '" + m_dir.File("none.bin") + "' cannot be read!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Output());
    std::filesystem::remove(Log());
    const int code =
        RunHere(Joined(Joined({Connection(), "-Quiet"}, c.arguments), Common(c.templateName)), {}, c.dataConnected);
    const std::string logged = test::ReadFileText(Log());
    EXPECT_EQ(code, c.golden == nullptr ? 1 : 0) << logged;
    EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
    if (c.golden != nullptr)
      EXPECT_EQ(test::ReadFileText(Output()), test::ReadFileText(ExporterRunData(c.golden)));
    else
      EXPECT_FALSE(std::filesystem::exists(Output()));
  }
}

TEST_P(ExporterRun, WithoutTheModulesListenerTheExportKeepsItsOwnExitCode) {
  ASSERT_TRUE(Ready());
  std::vector<int> waits;
  test::ErrorLogWatch log;
  EXPECT_EQ(RunHere(Joined(Common("version.tpl"), {"-DSN:ZelkorNoSuchSource", "-Version", "-Quiet",
                                                   "-QZReverseDredgerPID:" + std::to_string(::getppid())}),
                    [&waits](ProcessContext&, CQZMtbExporterApp& app) {
                      app.GetAppDatabase().SetWaitFunction([&waits](int ms) { waits.push_back(ms); });
                    }),
            0);
  EXPECT_EQ(waits, std::vector<int>(CAppDatabase::kPingAttempts, CAppDatabase::kPingWaitMs));
  EXPECT_NE(log.NewText().find("\tMtbExporter::CAppDatabase::PingQZReverseDredger - error sending notify (" +
                               std::to_string(::getppid()) + ", ffffffff)"),
            std::string::npos);
}

// The process runs need no server: SQLite only.
class ExporterProcess : public ExporterRun {};

TEST_P(ExporterProcess, TheModuleHearsOfEveryEndAndNoPasswordLeaves) {
  ASSERT_TRUE(Ready());
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    std::string logged;
    int32_t individual;
  };
  const std::string secret = std::string("-ODBCConnectionString=") + kExporterRunSecretConnection;
  const Case cases[] = {
      {"a good export shows the masked name", {secret, "-Version", "-EAIndividualID:77"}, 0, "", 77},
      {"no data source", {"-Survey"}, 1, "QZMtbExporter - no DSN specified!", -1},
      {"a failed connection", {secret, "-Survey", "-EAIndividualID:5"}, 1, "DBInit error (", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Log());
    std::filesystem::remove(Output());
    test::PeerStandIn module(ReverseDredgerWindowName(::getpid()), {1});
    ASSERT_TRUE(module.Listening());
    EXPECT_EQ(RunProcess(Joined(Joined(Common("version.tpl"), c.arguments),
                                {"-QZReverseDredgerPID:" + std::to_string(::getpid())})),
              c.exitCode);
    module.Join();
    const std::string logged = test::ReadFileText(Log());
    EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
    ASSERT_EQ(module.Frames().size(), 1u);
    const PeerFrame& frame = module.Frames().front();
    ASSERT_EQ(frame.payload.size(), kExportFinishedMessageSize);
    EXPECT_EQ(std::to_integer<uint8_t>(frame.payload[kMessageKindOffset]), 2);
    int32_t individual = 0;
    for (size_t at = 0; at < 4; ++at)
      individual |= std::to_integer<int32_t>(frame.payload[kMessageIndividualOffset + at]) << (8 * at);
    EXPECT_EQ(individual, c.individual);
    const std::string everything =
        logged + m_stderr + test::ReadFileText(Output()) +
        std::string(reinterpret_cast<const char*>(frame.payload.data()), frame.payload.size());
    EXPECT_EQ(everything.find("secret"), std::string::npos) << everything;
    // The display name of that connection string is its database's name.
    EXPECT_EQ(PayloadName(frame), c.arguments.front() == secret ? "m" : "");
  }
  // A task export without "Alias:" takes the default alias file shipped
  // beside the program. The task uses no column, so it needs no analysed
  // data, which this process could not reach.
  MakeTaskWithHypotheses();
  EXPECT_EQ(RunProcess(Joined(Common("task.tpl"), {Connection(), "-TaskName:Churn", "-Quiet", "-NoConnectDB"})), 0)
      << test::ReadFileText(Log());
  EXPECT_EQ(test::ReadFileText(Output()), "Task Churn of loans\n1: a=10 weight 0.5\n2: a=20 weight 1\nend\n");

  // Not Quiet: the failure also reaches standard error.
  EXPECT_EQ(m_stderr.find("QZMtbExporter - no DSN specified!"), std::string::npos);
  EXPECT_EQ(RunProcess({"-Survey", "-AppLog:" + Log()}), 1);
  EXPECT_NE(m_stderr.find("QZMtbExporter - no DSN specified!"), std::string::npos) << m_stderr;
  EXPECT_EQ(RunProcess({"-Output:" + Output(), "-AppLog:" + Log(), "-Version", "-DSN:ZelkorNoSuchSource",
                        "-Template:" + ExporterRunData("version.tpl")}),
            0)
      << m_stderr;
}

ZELKOR_ON_BOTH_DRIVERS(ExporterRun);
ZELKOR_INSTANTIATE_ON(ExporterProcess, ::zelkor::test::TestDriver::SQLite);

} // namespace
} // namespace zelkor::exporter
