/*
 * Drives RunProgram in-process with a scripted application and checks the exit status, the
 * commands delivered and the process state a command handler finds. Run builds a TestMaker and a
 * ProcessContext, lets the test adjust the application, then starts the program. Results come back
 * through one Seen owned by the fixture: the application and the maker write to it by reference,
 * and it outlives the run, so tests read it after the context is gone. The last test exercises
 * CommandQueue alone.
 */
#include "app/ProgramFrame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandQueue.h"
#include "core/files/AppLog.h"
#include "core/process/CQZBaseCommandLineInfo.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

constexpr uint32_t kJobCommand = 32771;
constexpr uint32_t kFollowUpCommand = 32772;

// What the program saw while its job ran.
struct Seen {
  std::vector<uint32_t> m_commands;
  bool m_quiet = false;
  bool m_noProgress = false;
  bool m_progressOff = false;
  bool m_registryEnabled = false;
  bool m_databaseAccessEnabled = false;
  // Starts as true, the opposite of what the tests expect, so a job that never ran cannot pass the
  // check.
  bool m_helpTopicsEnabled = true;
  bool m_mainThread = false;
  bool m_sourceData = false;
  int32_t m_moduleNumber = 0;
  // -1 differs from both expected results, 2 from the settings file and 0 without it.
  int32_t m_languageType = -1;
  std::string m_dsn;
  bool m_closed = false;
};

// Each hook's outcome is set by a public flag; the defaults describe a run that succeeds and posts
// its own exit.
class TestApplication : public Application {
public:
  TestApplication(Seen& seen, bool worker)
      : Application(worker ? "SD4ftGridRun" : "QZMtbImporter"), m_seen(seen), m_worker(worker) {}

  int32_t ModuleNumber() const override { return m_worker ? kSD4ftWorkerModule : kImporterModule; }
  std::string UsageText() const override { return "usage: program -DSN:NAME\nEvery switch.\n"; }
  // The worker skips the settings file, which is why it reports language 0 although settings.ini
  // says 2.
  bool ReadsSettings() const override { return !m_worker; }
  void SetLoadOptions() override { LoadOptions::Current().SourceData = true; }
  bool ApplySwitches(const CQZBaseCommandLineInfo& info) override {
    m_seen.m_dsn = info.m_dsn;
    // Logged before the refusal is returned, because this text becomes the reason in the failure
    // line on standard error.
    if (!m_switchesOk)
      LogError("no DSN");
    return m_switchesOk;
  }
  bool OpenDocument() override { return m_documentOk; }
  uint32_t StartCommand() const override { return kJobCommand; }
  bool OnCommand(uint32_t command, CommandQueue& queue) override {
    // Only this list grows with each command; the other fields are overwritten, so they hold the
    // state at the last one.
    m_seen.m_commands.push_back(command);
    m_seen.m_quiet = LoadOptions::Current().Quiet;
    m_seen.m_noProgress = LoadOptions::Current().NoProgress;
    m_seen.m_progressOff = ProcessContext::Current()->Progress().IsProgressOff();
    m_seen.m_sourceData = LoadOptions::Current().SourceData;
    m_seen.m_registryEnabled = ModuleEnvironment::Current().RegistryEnabled;
    m_seen.m_databaseAccessEnabled = ModuleEnvironment::Current().DatabaseAccessEnabled;
    m_seen.m_helpTopicsEnabled = ModuleEnvironment::Current().HelpTopicsEnabled;
    m_seen.m_mainThread = IsMainThread();
    m_seen.m_moduleNumber = ModuleEnvironment::Current().ModuleNumber;
    m_seen.m_languageType = ProcessContext::Current()->DataParams().LanguageType();
    // Tied to the job command: without that condition the follow-up would post itself again and
    // the queue would never drain.
    if (command == kJobCommand && m_followUp)
      queue.Post(kFollowUpCommand);
    // Posted after any follow-up, since commands behind the exit command are dropped.
    if (m_postsExit)
      queue.Post(kAppExitCommand);
    return m_jobOk;
  }

  bool m_switchesOk = true;
  bool m_documentOk = true;
  bool m_jobOk = true;
  bool m_postsExit = true;
  bool m_followUp = false;

private:
  Seen& m_seen;
  bool m_worker;
};

class TestMaker : public ProcessObjectMaker {
public:
  TestMaker(Seen& seen, bool worker) : m_seen(seen), m_worker(worker) {}
  ProcessSlot<Application> MakeApplication() const override {
    return MakeProcessObject<Application, TestApplication>(m_seen, m_worker);
  }
  // Records that the run reached its cleanup; writing from a const method works because m_seen is
  // a reference.
  void CloseObjectModel(ProcessContext&) const override { m_seen.m_closed = true; }

private:
  Seen& m_seen;
  bool m_worker;
};

class ProgramFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string settings = m_dir.File("settings.ini");
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before a program reads it.
    std::ofstream(settings) << "[General]\nLanguageType=2\n";
    ::setenv("ZELKOR_SETTINGS", settings.c_str(), 1);
  }
  void TearDown() override { ::unsetenv("ZELKOR_SETTINGS"); }

  // Runs a program with the parameters; the setup may change the
  // application's behaviour first.
  int Run(
      bool worker, std::vector<const char*> parameters, void (*setup)(TestApplication&) = [](TestApplication&) {}) {
    // Declared before the context so that it is destroyed after it.
    TestMaker maker(m_seen, worker);
    ProcessContext context(maker);
    // The cast holds because TestMaker builds a TestApplication; the application already exists
    // here, so the setup acts before any hook of the run.
    setup(static_cast<TestApplication&>(*context.App()));
    // Takes the place of argv[0]; the parameters proper start at index 1.
    parameters.insert(parameters.begin(), "program");
    return RunProgram(context, parameters);
  }

  test::TempDir m_dir;
  Seen m_seen;
};

TEST_F(ProgramFrameTest, ImporterStartsWithSettingsAndSwitchesAndEndsCleanly) {
  // Mixes the "/" and "-" prefixes on purpose: both must be accepted.
  EXPECT_EQ(Run(false, {"/Quiet", "-NoProgress", "/DSN:Metabase"}), 0);
  EXPECT_EQ(m_seen.m_commands, std::vector<uint32_t>{kJobCommand});
  EXPECT_TRUE(m_seen.m_quiet);
  EXPECT_TRUE(m_seen.m_noProgress);
  EXPECT_TRUE(m_seen.m_progressOff);
  EXPECT_TRUE(m_seen.m_sourceData);
  EXPECT_EQ(m_seen.m_dsn, "Metabase");
  EXPECT_TRUE(m_seen.m_registryEnabled);
  EXPECT_TRUE(m_seen.m_databaseAccessEnabled);
  EXPECT_FALSE(m_seen.m_helpTopicsEnabled);
  EXPECT_TRUE(m_seen.m_mainThread);
  EXPECT_EQ(m_seen.m_moduleNumber, kImporterModule);
  EXPECT_EQ(m_seen.m_languageType, 2);
  EXPECT_TRUE(m_seen.m_closed);
}

TEST_F(ProgramFrameTest, WorkerRunsWithoutSettingsOrDatabase) {
  EXPECT_EQ(Run(true, {}), 0);
  EXPECT_FALSE(m_seen.m_quiet);
  EXPECT_FALSE(m_seen.m_progressOff);
  EXPECT_FALSE(m_seen.m_registryEnabled);
  EXPECT_FALSE(m_seen.m_databaseAccessEnabled);
  EXPECT_FALSE(m_seen.m_helpTopicsEnabled);
  EXPECT_EQ(m_seen.m_moduleNumber, kSD4ftWorkerModule);
  EXPECT_EQ(m_seen.m_languageType, 0);
}

// A refusal by the switches or the document gives status 1 before the start command, hence the
// empty command lists. A failing job gives 1 after its command was delivered. A queue that runs
// empty without an exit command is a normal end with status 0.
TEST_F(ProgramFrameTest, EveryPathEndsWithCleanupAndItsExitStatus) {
  struct Case {
    const char* m_name;
    void (*m_setup)(TestApplication&);
    int m_status;
    std::vector<uint32_t> m_commands;
  };
  const std::vector<Case> cases{
      {"switches refused", [](TestApplication& app) { app.m_switchesOk = false; }, 1, {}},
      {"document fails", [](TestApplication& app) { app.m_documentOk = false; }, 1, {}},
      {"job fails", [](TestApplication& app) { app.m_jobOk = false; }, 1, {kJobCommand}},
      {"no exit posted", [](TestApplication& app) { app.m_postsExit = false; }, 0, {kJobCommand}},
      {"follow-up before exit",
       [](TestApplication& app) { app.m_followUp = true, app.m_postsExit = false; },
       0,
       {kJobCommand, kFollowUpCommand}},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.m_name);
    // The fixture's record is shared by the cases; without the reset the commands of earlier cases
    // would pile up and m_closed would stay true.
    m_seen = Seen{};
    EXPECT_EQ(Run(false, {"/Quiet"}, entry.m_setup), entry.m_status);
    EXPECT_EQ(m_seen.m_commands, entry.m_commands);
    EXPECT_TRUE(m_seen.m_closed);
  }
}

// "--help" prints the usage text and runs nothing where the run would fail
// for want of a data source; with one it is an unknown switch.
TEST_F(ProgramFrameTest, HelpOnlyWithoutADataSource) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(Run(false, {"--help"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "usage: program -DSN:NAME\nEvery switch.\n");
  EXPECT_TRUE(m_seen.m_commands.empty());
  // Run has already destroyed the context at this point, so closing the object model is a step of
  // the run and not of the context's destruction.
  EXPECT_FALSE(m_seen.m_closed);

  testing::internal::CaptureStdout();
  EXPECT_EQ(Run(false, {"--help", "-DSN:Metabase"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The record was not reset, so exactly one job command also confirms that the first call ran
  // none.
  EXPECT_EQ(m_seen.m_commands, std::vector<uint32_t>{kJobCommand});
}

// A failed run says why on standard error, also under "Quiet".
TEST_F(ProgramFrameTest, FailureLineNamesTheFirstReasonAndTheLog) {
  // The log is process-wide and the -AppLog switch redirects it, so its settings are copied here
  // and put back after the run for the tests that follow.
  const LogSettings settings = AppLog::Process().Settings();
  const std::string log = m_dir.File("errors.log");
  const std::string logSwitch = "-AppLog:" + log;
  testing::internal::CaptureStderr();
  const int status = Run(false, {"/Quiet", logSwitch.c_str()}, [](TestApplication& app) { app.m_switchesOk = false; });
  const std::string printed = testing::internal::GetCapturedStderr();
  AppLog::Process().Settings() = settings;
  EXPECT_EQ(status, 1);
  EXPECT_EQ(printed, "QZMtbImporter: failed: no DSN (error log: " + log + ")\n");
}

TEST(CommandQueueTest, StopsAtTheExitCommandAndDropsTheRest) {
  CommandQueue queue;
  std::vector<uint32_t> taken;
  queue.Post(1);
  queue.Post(2);
  queue.Post(kAppExitCommand);
  queue.Post(3);
  // A false result for command 1 does not stop the queue: 2 is still taken, and the failure shows
  // only in Run's final result.
  EXPECT_FALSE(queue.Run([&](uint32_t command) {
    taken.push_back(command);
    return command != 1;
  }));
  EXPECT_EQ(taken, (std::vector<uint32_t>{1, 2}));
  // The handler would fail any command, so true means that it was never called: command 3 was
  // dropped, not kept for the next run.
  EXPECT_TRUE(queue.Run([](uint32_t) { return false; }));
}

} // namespace
} // namespace zelkor
