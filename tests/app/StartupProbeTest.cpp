/*
 * Runs the probe program as a separate process and checks its exit status, its output and the
 * files it leaves. Each test gets a temporary folder that serves as working directory and holds
 * the settings, logs and captured streams. The success case first builds an empty metabase in this
 * process, closes it, and passes its connection string on the command line.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "db/CDBMetabase.h"
#include "schema/MetabaseSchema.h"
#include "support/TempDir.h"
#include "support/TestDatabases.h"

namespace zelkor {
namespace {

// Runs the probe program in the folder with the settings file and the
// parameters; stdout and stderr go to out.txt and err.txt there.
int RunProbe(const test::TempDir& dir, const std::string& parameters) {
  // Paths are in single quotes because the settings file name contains a space. The parameters go
  // in unquoted, so a caller must quote values with shell characters itself, such as the
  // semicolons of a connection string.
  std::string command = "cd '" + dir.Path().string() + "' && ZELKOR_SETTINGS='" + dir.File("Zelkor Common.ini") +
                        "' '" ZELKOR_STARTUP_PROBE "' " + parameters + " >out.txt 2>err.txt";
  int status = std::system(command.c_str());
  // -1 marks a command that did not exit normally; it cannot be mistaken for an exit status, which
  // is 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh SQLite metabase with every table and nothing in them, as a new
// installation has; its connection string, or empty when it cannot be made.
std::string MakeFreshMetabase(const test::FreshSQLiteDatabase& fresh) {
  CDBMetabase metabase;
  metabase.SetConnectString(fresh.ConnectString());
  SetGlobalMetabase(&metabase);
  // The checks short-circuit: tables are created only in a metabase that opened. Closing and
  // clearing the global pointer follow on either outcome, since that pointer refers to a local
  // object.
  const bool made = fresh.IsAvailable() && metabase.DBInit() && CreateMetabaseSchema(metabase);
  metabase.DBDone();
  SetGlobalMetabase(nullptr);
  return made ? fresh.ConnectString() : std::string();
}

TEST(StartupProbeTest, WholeStartUpWithSwitchesAndSettingsEndsCleanly) {
  test::FreshSQLiteDatabase fresh;
  const std::string connect = MakeFreshMetabase(fresh);
  ASSERT_FALSE(connect.empty()) << fresh.Problem();
  test::TempDir dir;
  std::ofstream(dir.File("Zelkor Common.ini"))
      << "[General]\nLanguageType=1\nDialogFontSizeMul=1,5\nRecentDSN=old|mine\n";
  std::string errorLog = dir.File("logs-error.dat");
  std::string traceLog = dir.File("logs-trace.dat");
  // The connection string names the metabase; the DSN only goes to the
  // recent list.
  ASSERT_EQ(RunProbe(dir, "/Quiet -NoProgress /DSN:Mine '/ODBCConnectionString=" + connect +
                              "' -TaskID:7 /home/u/a.xml /AppLog:" + errorLog + " -TimeLog:" + traceLog),
            0)
      << test::ReadFileText(dir.Path() / "err.txt");

  // The install root is expected to be the folder of the probe executable, with a slash at the
  // end.
  std::string probeFolder = std::filesystem::path(ZELKOR_STARTUP_PROBE).parent_path().string();
  EXPECT_EQ(test::ReadFileText(dir.Path() / "out.txt"),
            "module=15 quiet=1 noprogress=1 sourcedata=1 main=1 dsn=Mine task=7\n"
            "root=" +
                probeFolder +
                "/ language=1 font=MS Shell Dlg zoom=1.50\n"
                "yes=Yes no=No first day=Monday\n"
                "metabase open=1 global=1 main data=1 user=PowerUser\n"
                "after exit open=0\n");
  EXPECT_EQ(test::ReadFileText(dir.Path() / "err.txt"), "");
  // "Mine" replaces the stored "mine", so names are matched without regard to case and the new
  // spelling wins.
  EXPECT_NE(test::ReadFileText(dir.Path() / "Zelkor Common.ini").find("RecentDSN=Mine|old\n"), std::string::npos);
  EXPECT_NE(test::ReadFileText(errorLog).find("\tStartupProbe - job done for 'Mine'\n"), std::string::npos);
  std::string trace = test::ReadFileText(traceLog);
  size_t entry = trace.find("\t> StartupProbe\n");
  size_t exit = trace.find("\t. StartupProbe - 00:00:");
  EXPECT_NE(entry, std::string::npos) << trace;
  // Needed besides the order check: a missing exit line gives npos, the largest size_t, and would
  // pass the comparison below.
  EXPECT_NE(exit, std::string::npos) << trace;
  EXPECT_LT(entry, exit);
  EXPECT_NE(trace.find("> CDBDatabase::DBInit - open Driver={SQLite3}"), std::string::npos) << trace;
  // The probe's working directory is this folder, so a default log here would mean that /AppLog
  // came too late for some line.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "_AppLog.dat"));
}

TEST(StartupProbeTest, MetabaseThatDoesNotOpenEndsTheRunWithFailure) {
  test::TempDir dir;
  std::string errorLog = dir.File("error.dat");
  // SQLite creates a missing database file but not a missing folder, so this open is sure to fail.
  EXPECT_EQ(RunProbe(dir, "/Quiet '/ODBCConnectionString=Driver={SQLite3};Database=" + dir.File("no-folder/none.db") +
                              ";' /AppLog:" + errorLog),
            1);
  std::string out = test::ReadFileText(dir.Path() / "out.txt");
  // The job prints this line, so its absence shows that the job never ran, while main still
  // reports after the run.
  EXPECT_EQ(out.find("metabase open"), std::string::npos) << out;
  EXPECT_NE(out.find("after exit open=0\n"), std::string::npos) << out;
  std::string errors = test::ReadFileText(errorLog);
  EXPECT_NE(errors.find("no-folder/none.db"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("job done"), std::string::npos) << errors;
}

} // namespace
} // namespace zelkor
