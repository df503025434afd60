/*
 * Checks the error log, the trace log and the printed message boxes of AppLog. The fixture sends
 * both logs to a temporary folder and replaces the clock, the tick counter and the sleep, so whole
 * files can be compared as text and waits can be counted. Trace scopes share a nesting level kept
 * in the log, which sets the indent of their lines. The locking tests hold the log file themselves
 * to force retries, and one test forks two writers that append to the same file.
 */
#include "core/files/AppLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "core/files/CTraceScope.h"
#include "core/files/FilePaths.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

namespace fs = std::filesystem;

// The tick count the trace scopes of these tests read.
uint32_t g_ticks = 0;
uint32_t FakeTicks() { return g_ticks; }

// A log writing into a temporary folder at a fixed moment, 5 March 2024
// 14:02:03, that never sleeps.
class AppLogTest : public testing::Test {
protected:
  AppLogTest() {
    m_log.Settings().programDirectory = AddTrailingSlash(m_dir.Path().string());
    m_log.Clock().now = [] { return SDateTime(2024, 3, 5, 14, 2, 3); };
    m_log.Clock().ticks = &FakeTicks;
    // Counts the waits instead of sleeping, then passes the count to m_onSleep, so a test can free
    // a held file at a chosen attempt.
    m_log.Clock().sleep = [this](uint32_t ms) {
      ++m_sleeps;
      EXPECT_EQ(ms, 5u);
      if (m_onSleep)
        m_onSleep(m_sleeps);
    };
    // The counter is shared by the whole test program, so a value left by an earlier test must not
    // reach this one.
    g_ticks = 0;
  }

  std::string ErrorLog() const { return test::ReadFileText(m_dir.Path() / "_AppLog.dat"); }
  std::string TraceLog() const { return test::ReadFileText(m_dir.Path() / "_TimeLog.dat"); }

  test::TempDir m_dir;
  AppLog m_log;
  int m_sleeps = 0;
  std::function<void(int)> m_onSleep;
};

TEST_F(AppLogTest, ErrorLogLines) {
  std::vector<std::string> hooked;
  m_log.Settings().errorLogHook = [&](std::string_view text) { hooked.emplace_back(text); };
  m_log.LogError("abc");
  m_log.LogError("");
  m_log.LogErrorBlankLine();
  m_log.LogError("two\nlines");
  // One stamp is written per entry, not per line, so "lines" has none. An empty text and a blank
  // line both write a bare newline: of the three newlines after abc, the first ends its own line.
  EXPECT_EQ(ErrorLog(), "5.3.2024 14:02:03\tabc\n\n\n5.3.2024 14:02:03\ttwo\nlines\n");
  EXPECT_EQ(hooked, (std::vector<std::string>{"abc", "", "", "two\nlines"}));
}

// The first reason of a run: the first logged text with its detail lines
// (a tab first), on one line; a box counts only when nothing was logged.
TEST_F(AppLogTest, FirstReasonIsTheFirstFailureWithItsDetails) {
  enum class Kind { Line, Notice, Box };
  struct Step {
    Kind kind;
    std::string_view text;
  };
  struct Case {
    std::string_view name;
    std::vector<Step> steps;
    std::string_view reason;
  };
  // In the second case the notice is passed over and the first logged error becomes the reason.
  // Its detail lines follow after "; ", joined by single spaces, and whatever comes after the box
  // is too late. In the third case a detail cannot attach to a box, and in the last a detail with
  // no reason before it is dropped.
  const Case cases[] = {
      {"nothing", {}, ""},
      {"a line and its details",
       {{Kind::Notice, "ReplaceMB: no metabase file copied"},
        {Kind::Line, "Cannot open database 'x'!"},
        {Kind::Line, "\tconnection refused\n\tIs the server running?\n (SQLSTATE 08001)"},
        {Kind::Box, "Cannot open database 'x'!"},
        {Kind::Line, "DBInit error (x)!"},
        {Kind::Line, "\tnot the first reason's"}},
       "Cannot open database 'x'!; connection refused Is the server running? (SQLSTATE 08001)"},
      {"a box alone",
       {{Kind::Box, "GetTask error (7, )!"}, {Kind::Line, "\ta detail of something else"}},
       "GetTask error (7, )!"},
      {"empty lines are no reason",
       {{Kind::Line, ""}, {Kind::Line, "\tdetail without a line"}, {Kind::Line, "real"}},
       "real"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* sink = std::tmpfile();
    m_log.SetMessageStream(sink);
    // One log serves all the cases, so the reason kept from the previous one must go first.
    m_log.ClearFirstReason();
    for (const Step& step : c.steps) {
      if (step.kind == Kind::Box)
        (void)m_log.ShowErrorMessage(step.text);
      else
        step.kind == Kind::Notice ? m_log.LogNotice(step.text) : m_log.LogError(step.text);
    }
    EXPECT_EQ(m_log.FirstReason(), c.reason);
    std::fclose(sink);
  }
}

TEST_F(AppLogTest, LogFileNames) {
  struct Case {
    std::string_view name;
    std::string_view errorLog; // after the program directory "/prog/"
    std::string_view traceLog;
  };
  // Names with a drive, a server or a leading slash are used as they stand. The two logs differ
  // for a name starting with ".\": the error log still puts the program directory in front, the
  // trace log leaves it relative to the current directory.
  const Case cases[] = {
      {"C:\\x.dat", "C:\\x.dat", "C:\\x.dat"},
      {"\\\\server\\x.dat", "\\\\server\\x.dat", "\\\\server\\x.dat"},
      {"/x.dat", "/x.dat", "/x.dat"},
      {"logs\\x.dat", "/prog/logs\\x.dat", "/prog/logs\\x.dat"},
      {".\\x.dat", "/prog/.\\x.dat", ".\\x.dat"},
  };
  m_log.Settings().programDirectory = "/prog/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_log.Settings().errorLogFileName = c.name;
    m_log.Settings().traceLogFileName = c.name;
    EXPECT_EQ(m_log.GetErrorLogPathName(), c.errorLog);
    EXPECT_EQ(m_log.GetTimeLogPathName(), c.traceLog);
  }
  m_log.Settings().errorLogFileName = "e.dat";
  // A folder set for the error log replaces the program directory, and the separator before the
  // file name is added when missing.
  m_log.Settings().errorLogFolder = "/var/log\\z";
  EXPECT_EQ(m_log.GetErrorLogPathName(), "/var/log\\z/e.dat");
  m_log.Settings().programDirectory.clear();
  m_log.Settings().errorLogFolder.clear();
  EXPECT_EQ(m_log.GetErrorLogPathName(), "e.dat"); // before the start-up: the current directory
}

TEST_F(AppLogTest, InitLogPathsKeepsAGivenDirectory) {
  AppLog fresh;
  fresh.InitLogPaths();
  EXPECT_EQ(fresh.Settings().programDirectory, GetProgramDirectory() + "/");
  // This is the name of the test executable itself, so renaming that target breaks the test.
  EXPECT_EQ(fresh.Settings().programFileName, "core_tests");
  // A directory that is already set is not looked up again; it just gets its trailing slash.
  fresh.Settings().programDirectory = "/opt/z";
  fresh.InitLogPaths();
  EXPECT_EQ(fresh.Settings().programDirectory, "/opt/z/");
}

TEST_F(AppLogTest, NestedTraceScopes) {
  m_log.Settings().traceOn = true;
  m_log.WriteTimeLogBlankLine();
  {
    // Load runs from tick 0 to 1234, Inner from 200 to 1000 and the unnamed scope from 1000 to
    // 1234, which gives the 1234, 800 and 234 ms expected below. Each open scope indents the lines
    // inside it by two spaces. The disabled scope writes nothing and adds no level.
    CTraceScope load("Load", true, m_log);
    g_ticks = 200;
    {
      CTraceScope inner("Inner", true, m_log);
      m_log.WriteTimeLog("work");
      CTraceScope hidden("Hidden", false, m_log);
      g_ticks = 1000;
    }
    {
      // A scope without a name is written as Start and End.
      CTraceScope unnamed(nullptr, true, m_log);
      g_ticks = 1234;
    }
  }
  EXPECT_EQ(m_log.GetNestingLevel(), 0);
  const std::string stamp = "5.3.2024 14:02:03\t";
  EXPECT_EQ(TraceLog(), "\n" + stamp + "> Load\n" + stamp + "  > Inner\n" + stamp + "    work\n" + stamp +
                            "  . Inner - 00:00:00.800 (800 ms)\n" + stamp + "  Start\n" + stamp +
                            "  End - 00:00:00.234 (234 ms)\n" + stamp + ". Load - 00:00:01.234 (1234 ms)\n");
}

TEST_F(AppLogTest, TraceOffWritesNothingButKeepsTheNesting) {
  std::vector<std::string> hooked;
  m_log.Settings().traceLogHook = [&](std::string_view text) { hooked.emplace_back(text); };
  {
    // The level is counted even with tracing off, so entering and leaving stay paired whatever the
    // switch says.
    CTraceScope outer("Outer", true, m_log);
    EXPECT_EQ(m_log.GetNestingLevel(), 1);
    CTraceScope disabled("Disabled", false, m_log);
    EXPECT_EQ(m_log.GetNestingLevel(), 1);
    m_log.WriteTimeLog("text");
    m_log.WriteTimeLogBlankLine();
  }
  EXPECT_EQ(m_log.GetNestingLevel(), 0);
  EXPECT_FALSE(fs::exists(m_dir.Path() / "_TimeLog.dat"));
  EXPECT_TRUE(hooked.empty());

  CTickDoba watch;
  // Leaving more often than entering stops at level 0. If the count went negative, the next enter
  // would not bring it to 1.
  m_log.TimeLogLeave("unbalanced", watch);
  m_log.TimeLogLeave("unbalanced", watch);
  EXPECT_EQ(m_log.GetNestingLevel(), 0);
  m_log.TimeLogEnter("again");
  EXPECT_EQ(m_log.GetNestingLevel(), 1);
}

TEST_F(AppLogTest, ElapsedTimeText) {
  struct Case {
    uint32_t start, stop;
    std::string_view text;
  };
  // 90061001 ms is 25 hours (90000000), one minute (60000), one second and 1 ms. In the wrap case
  // the unsigned difference 0x100 - 0xFFFFFF00 is 0x200, that is 512.
  const Case cases[] = {
      {0, 1234, "x - 00:00:01.234 (1234 ms)"},
      {0, 90061001, "x - 25:01:01.001 (90061001 ms)"},    // hours not wrapped at 24
      {0xFFFFFF00u, 0x100u, "x - 00:00:00.512 (512 ms)"}, // across the tick counter's wrap
      {5, 5, "x - 00:00:00.000 (0 ms)"},
  };
  m_log.Settings().traceOn = true;
  std::string expected;
  for (const Case& c : cases) {
    g_ticks = c.start;
    CTickDoba watch(true, &FakeTicks);
    g_ticks = c.stop;
    m_log.WriteTimeLogElapsed("x", watch);
    expected += "5.3.2024 14:02:03\t" + std::string(c.text) + "\n";
  }
  EXPECT_EQ(TraceLog(), expected);
}

TEST_F(AppLogTest, StopwatchAccumulates) {
  g_ticks = 100;
  CTickDoba watch(false, &FakeTicks);
  EXPECT_FALSE(watch.IsRunning());
  EXPECT_EQ(watch.GetElapsed(), 0u);
  watch.Start();
  g_ticks = 150;
  // Moves the 50 ticks since Start into the total and measures on from here, so the elapsed time
  // falls back to 0 while the watch keeps running.
  watch.Accumulate();
  EXPECT_TRUE(watch.IsRunning());
  EXPECT_EQ(watch.GetAccumulated(), 50u);
  EXPECT_EQ(watch.GetElapsed(), 0u);
  g_ticks = 180;
  watch.Stop();
  g_ticks = 999;
  EXPECT_EQ(watch.GetElapsed(), 30u); // stopped: frozen
  // On a stopped watch this adds the frozen 30 to the earlier 50 and does not set it running
  // again.
  watch.Accumulate();
  EXPECT_FALSE(watch.IsRunning());
  EXPECT_EQ(watch.GetAccumulated(), 80u);
  // Start also clears the total, so a pause that should keep it cannot be ended this way.
  watch.Start();
  EXPECT_EQ(watch.GetAccumulated(), 0u);
}

// Holds the file the way another process of the system would while it
// appends.
int HoldLocked(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0666);
  EXPECT_GE(fd, 0);
  // LOCK_NB makes an unexpected lock fail the check at once instead of hanging the test.
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  return fd;
}

TEST_F(AppLogTest, HeldFileIsRetriedAndTheLineWrittenOnceItFrees) {
  int holder = HoldLocked(m_dir.File("_AppLog.dat"));
  // The lock is freed during the third wait, so the fourth attempt succeeds and no further wait
  // follows.
  m_onSleep = [&](int sleeps) {
    if (sleeps == 3)
      ::close(holder);
  };
  m_log.LogError("late");
  EXPECT_EQ(m_sleeps, 3);
  EXPECT_EQ(ErrorLog(), "5.3.2024 14:02:03\tlate\n");
}

TEST_F(AppLogTest, LineIsDroppedAfterTheLastAttempt) {
  int holder = HoldLocked(m_dir.File("_AppLog.dat"));
  bool hooked = false;
  m_log.Settings().errorLogHook = [&](std::string_view) { hooked = true; };
  m_log.LogError("lost");
  ::close(holder);
  // The waits lie between the attempts, and none follows the last one.
  EXPECT_EQ(m_sleeps, 99); // 100 attempts
  EXPECT_EQ(ErrorLog(), "");
  EXPECT_TRUE(hooked); // the hook still hears of it
}

TEST_F(AppLogTest, FileThatCannotBeOpenedDropsTheLineWithoutWaiting) {
  // A missing folder is not a held lock, so the line is given up at the first attempt, and the
  // folder is not created.
  m_log.Settings().errorLogFileName = m_dir.File("missing-folder/x.dat");
  m_log.LogError("lost");
  EXPECT_EQ(m_sleeps, 0);
  EXPECT_FALSE(fs::exists(m_dir.Path() / "missing-folder"));
}

TEST_F(AppLogTest, TwoProcessesAppendingLoseAndSplitNoLine) {
  constexpr int kLinesPerProcess = 1500;
  // The long tail makes a torn line visible: a line that was split or mixed with another would not
  // end in the whole padding.
  const std::string padding(300, 'x');
  int startGate[2];
  ASSERT_EQ(::pipe(startGate), 0);
  pid_t children[2];
  for (int writer = 0; writer < 2; ++writer) {
    children[writer] = ::fork();
    ASSERT_GE(children[writer], 0);
    // The child leaves through _exit, which runs no destructors or exit handlers, so it cannot
    // remove the parent's temporary folder or go on into the test runner.
    if (children[writer] == 0) {
      ::close(startGate[1]);
      char byte;
      // The read ends when the last write end of the pipe is closed. Each child must therefore
      // close its own copy first, or it would wait for itself forever.
      [[maybe_unused]] ssize_t got = ::read(startGate[0], &byte, 1); // both start when the gate closes
      // A log of its own rather than m_log, whose replaced sleep returns at once and would use up
      // the attempts without giving the other writer time.
      AppLog log;
      log.Settings().errorLogFileName = m_dir.File("_AppLog.dat");
      for (int i = 0; i < kLinesPerProcess; ++i)
        log.LogError("w" + std::to_string(writer) + " " + std::to_string(i) + " " + padding);
      ::_exit(0);
    }
  }
  ::close(startGate[0]);
  ::close(startGate[1]);
  for (pid_t child : children) {
    int status = 0;
    // The log is complete only after both children have ended, so it is read after these waits.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  std::istringstream lines(ErrorLog());
  std::set<std::string> seen;
  std::string line;
  while (std::getline(lines, line)) {
    size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    std::string text = line.substr(tab + 1);
    // Guards the subtraction below: with a text shorter than the padding, the unsigned difference
    // would wrap round.
    ASSERT_GE(text.size(), padding.size());
    ASSERT_EQ(text.substr(text.size() - padding.size()), padding) << "split line: " << line;
    // What is left is the writer and line number, such as "w0 17 ", and the insert fails if the
    // same one was seen before.
    EXPECT_TRUE(seen.insert(text.substr(0, text.size() - padding.size())).second) << "twice: " << line;
  }
  for (int writer = 0; writer < 2; ++writer) {
    for (int i = 0; i < kLinesPerProcess; ++i)
      EXPECT_EQ(seen.count("w" + std::to_string(writer) + " " + std::to_string(i) + " "), 1u);
  }
  // Together with the counts above, this leaves no room for lines that neither writer sent.
  EXPECT_EQ(seen.size(), 2u * kLinesPerProcess);
}

TEST_F(AppLogTest, MessageBoxesPrintOneLine) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  m_log.SetMessageStream(stream);
  m_log.Settings().programFileName = "QZMtbImporter";
  EXPECT_EQ(m_log.ShowErrorMessage("Cannot open"), MessageAnswer::Ok);
  EXPECT_EQ(m_log.ShowInfoMessage("Done"), MessageAnswer::Ok);
  // Text 28672 is "Yes". Number 1 has no text, so the next call prints its prefix with an empty
  // message.
  EXPECT_EQ(m_log.ShowInfoMessageId(28672), MessageAnswer::Ok);
  EXPECT_EQ(m_log.ShowErrorMessageId(1), MessageAnswer::Ok);
  // There is nobody to answer, so a question returns Cancel, not a yes or no.
  EXPECT_EQ(m_log.AskYesNoCancel("Discard?"), MessageAnswer::Cancel);
  // A stream opened for both needs a reposition between writing and reading.
  std::rewind(stream);
  std::string printed;
  for (int c; (c = std::fgetc(stream)) != EOF;)
    printed += static_cast<char>(c);
  std::fclose(stream);
  EXPECT_EQ(printed, "QZMtbImporter: error: Cannot open\n"
                     "QZMtbImporter: info: Done\n"
                     "QZMtbImporter: info: Yes\n"
                     "QZMtbImporter: error: \n"
                     "QZMtbImporter: question: Discard?\n");
  EXPECT_FALSE(fs::exists(m_dir.Path() / "_AppLog.dat")); // boxes never log
}

TEST(ProcessAppLogTest, LogErrorAppendsToTheConfiguredFile) {
  test::TempDir dir;
  LogSettings& settings = AppLog::Process().Settings();
  // This log is shared by the whole process, so its file name is saved here and restored before
  // the checks.
  std::string previous = settings.errorLogFileName;
  settings.errorLogFileName = dir.File("_AppLog.dat");
  LogError("first");
  LogError("second");
  settings.errorLogFileName = previous;
  std::string text = test::ReadFileText(dir.Path() / "_AppLog.dat");
  // The real clock stamps these lines, so the check starts at the tab after the stamp.
  EXPECT_NE(text.find("\tfirst\n"), std::string::npos);
  EXPECT_LT(text.find("first"), text.find("second"));
}

} // namespace
} // namespace zelkor
