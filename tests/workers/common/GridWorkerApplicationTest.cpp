// The worker runtime's exit path without a process: whatever stopped the
// run, a status file lands where the pooler looks, the pooler is told, and
// the exit code says success only for a full status-0 file.
#include "workers/common/GridWorkerApplication.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/process/LoadOptions.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"
#include "workers/common/GridJobTask.h"

namespace zelkor {
namespace {

const GridWorkerDescriptor kWorker = {
    "SD4ftGridRun", "DFGridRun", 120, 9, &MakeLengthDivider, [](CQZTask&) { return std::unique_ptr<GridJobTask>(); }, nullptr};

struct ExitCase {
  const char* name;
  const char* version;
  // Inside the temporary folder; "" leaves argument 3 out.
  std::string resultFile;
  bool notify;
  // The file's first line after "[SubInfo]"; "" when none may be written.
  std::string statusLine;
  std::vector<std::string> logLines;
};

TEST(GridWorkerApplication, EveryPathEndsWithAStatusFileAndTheMessage) {
  const LoadOptions saved = LoadOptions::Current();
  test::TempDir dir;
  const std::string pid = std::to_string(::getpid());
  const ExitCase cases[] = {
      {"version mismatch",
       "27.19.1",
       "r.txt",
       true,
       "-1,-1,1,0,0,0",
       {"QZVersion mismatch! (client= 27.19.01, caller= 27.19.1)", "Error - no results!"}},
      {"no document", "27.19.01", "r.txt", false, "-1,0,1,0,0,0", {"Error - no results!"}},
      {"unwritable result path", "27.19.01", "missing/r.txt", true, "", {"Error - no results!"}},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.resultFile);
    const std::string poolerSwitch = "/dazodirizadupid:" + pid;
    std::vector<const char*> arguments = {c.version, "0", path.c_str(), "5", "-1", "-1", "-1", "-1", "-1", "", ""};
    if (c.notify) {
      arguments.push_back(poolerSwitch.c_str());
      arguments.push_back("JobID:4");
    }
    CBaseGridRunCommandLineInfo line;
    line.ParseArguments(arguments);
    GridWorkerApplication app(kWorker);
    std::vector<int> waits;
    app.AppDatabase().SetWaitFunction([&waits](int ms) { waits.push_back(ms); });
    app.TakeArguments(line);
    test::ErrorLogWatch watch;
    EXPECT_FALSE(app.ExitInstance(true));
    // No listener under the pooler's name: every attempt made, none slept.
    EXPECT_EQ(waits.empty(), !c.notify);
    if (c.statusLine.empty()) {
      EXPECT_NE(watch.NewText().find(path), std::string::npos) << watch.NewText();
      continue;
    }
    std::string expected = "[SubInfo]\n" + c.statusLine + "\n[SubLog]\n";
    for (const std::string& log : c.logLines)
      expected += "#" + log + "\n";
    const std::string text = test::ReadFileText(path);
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_NE(text.find("#cmdLine: " + std::string(c.version) + " 0 " + path), std::string::npos) << text;
  }
  LoadOptions::Current() = saved;
}

} // namespace
} // namespace zelkor
