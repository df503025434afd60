// Two stores of one task at once, as two gathers of two runs started
// together would make them: the pooler program run twice over the same
// PostgreSQL metabase, held at a shared start and let go together, round
// after round. Either gather may be refused (with the lock's message and
// exit 1) or may wait its turn; whatever happens, the task then holds the
// whole of one run (20 or 50 hypotheses, each with its SD4ft row), no row
// of another, and the generation lock is free again.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../model/ObjectModelFixture.h"
#include "core/files/CExtStdioFile.h"
#include "core/process/LoadOptions.h"
#include "db/CDBMetabase.h"
#include "db/DBTableUnit.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/results/CDBHypothesisDF.h"
#include "schema/tasks/CDBTask.h"
#include "support/TempDir.h"
#include "tasks/CQZTaskDF.h"
#include "tools/GridPooler.h"

extern char** environ;

namespace zelkor {
namespace {

constexpr int kRounds = 12;

// A process of the pooler, started held: it waits on its standard input
// until the test closes the other end of the pipe, so that two start
// their work together.
class HeldPooler {
public:
  HeldPooler(const std::vector<std::string>& arguments, int startPipe, const std::string& errorsPath) {
    std::vector<std::string> command = {"/bin/sh", "-c", "read _; exec \"$0\" \"$@\"", ZELKOR_GRID_POOLER};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : command)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, startPipe, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
      m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  bool Started() const { return m_pid > 0; }
  // The exit code; -1 when it did not exit by itself.
  int Wait() {
    int status = 0;
    if (m_pid <= 0 || ::waitpid(m_pid, &status, 0) != m_pid)
      return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

private:
  pid_t m_pid = -1;
};

class GridPoolerConcurrencyTest : public test::ObjectModelTest {
protected:
  bool MakeTask() {
    LoadOptions::Current().MainData = LoadOptions::Current().TaskDescription = true;
    if (!Root().LoadData())
      return false;
    // An SD4ft task: its store replaces the SD4ft rows with the hypotheses.
    auto task = std::make_unique<CQZTaskDF>("Churn", Root().TaskGroups().GetDefaultGroup(), nullptr);
    m_task = AddAndHandOver(std::move(task));
    if (m_task == nullptr)
      return false;
    return true;
  }
  // `count` more hypotheses of the task, each with its SD4ft row.
  bool AddHypotheses(int32_t count) {
    CDBTask* row = m_task->GetTaskRecord();
    for (int32_t ord = 1; ord <= count; ++ord) {
      CDBHypothesis* hypothesis = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), row, ord));
      if (hypothesis == nullptr || !hypothesis->SetValid(true) ||
          AddNewRow(std::make_unique<CDBHypothesisDF>(CDBHypothesisDF::NewID(), hypothesis)) == nullptr)
        return false;
    }
    return true;
  }
  // A prepared run of one job in its own folder whose file holds the
  // task's results as they stand.
  bool PrepareRun(const std::string& folder) {
    GridPoolerRequest request;
    request.folder = folder;
    GridRunRecord run;
    if (!PrepareGridFolder(request, Metabase(), *m_task, run))
      return false;
    SGridJobResult result;
    result.m_jobIndex = 1;
    result.AddLog(GridRunEcho{run.mark, -1, -1, -1, 1, 1}.LogLine());
    return WriteJobResultFile(GridJobResultPath(folder, 1), result, [&](CExtStdioFile& file) {
      return Metabase().ExportTaskResults(file, *m_task->GetTaskRecord());
    });
  }
  std::string OfTask() const { return "TaskID = " + std::to_string(m_task->GetTaskRecord()->GetID()); }

  test::TempDir m_dir;
  CQZTask* m_task = nullptr;
};

TEST_P(GridPoolerConcurrencyTest, TwoGathersOfOneTaskNeverInterleave) {
  ASSERT_TRUE(MakeTask());
  const std::array<std::string, 2> folders = {m_dir.File("twenty"), m_dir.File("fifty")};
  const std::array<int32_t, 2> sizes = {20, 50};
  ASSERT_TRUE(AddHypotheses(20));
  ASSERT_TRUE(std::filesystem::create_directory(folders[0]) && PrepareRun(folders[0]));
  ASSERT_TRUE(AddHypotheses(30));
  ASSERT_TRUE(std::filesystem::create_directory(folders[1]) && PrepareRun(folders[1]));
  const std::string taskID = std::to_string(m_task->GetTaskRecord()->GetID());
  int refused = 0;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    // Neither process keeps the pipe's write end: only the test's close
    // lets them go.
    int start[2];
    ASSERT_EQ(::pipe2(start, O_CLOEXEC), 0);
    std::vector<std::unique_ptr<HeldPooler>> poolers;
    for (size_t run = 0; run < 2; ++run)
      poolers.push_back(std::make_unique<HeldPooler>(
          std::vector<std::string>{"gather", m_fresh->ConnectString(), taskID, folders[run], "1"}, start[0],
          m_dir.File("errors-" + std::to_string(run) + ".txt")));
    ::close(start[0]);
    ::close(start[1]); // both go
    std::array<int, 2> exits{};
    for (size_t run = 0; run < 2; ++run) {
      ASSERT_TRUE(poolers[run]->Started());
      exits[run] = poolers[run]->Wait();
    }
    const std::string errors = test::ReadFileText(m_dir.File("errors-0.txt")) + "\n" +
                               test::ReadFileText(m_dir.File("errors-1.txt"));
    ASSERT_TRUE(exits[0] == 0 || exits[1] == 0) << errors;
    for (size_t run = 0; run < 2; ++run) {
      if (exits[run] == 0)
        continue;
      ++refused;
      EXPECT_EQ(exits[run], 1) << errors;
      EXPECT_NE(errors.find("The selected task is already running!"), std::string::npos) << errors;
    }
    // One run whole: its hypotheses, each with its own row, no row of the
    // other run's.
    const int32_t hypotheses = Counted("tiHypothesis", "Count(*)", OfTask());
    EXPECT_TRUE(hypotheses == 20 || hypotheses == 50) << hypotheses;
    if (exits[0] != exits[1]) {
      EXPECT_EQ(hypotheses, sizes[exits[0] == 0 ? 0 : 1]);
    }
    EXPECT_EQ(Counted("tiHypothesisDF", "Count(*)", OfTask()), hypotheses);
    EXPECT_EQ(Counted("tiHypothesisDF", "Count(*)",
                      OfTask() + " AND HypothesisID NOT IN (SELECT HypothesisID FROM tiHypothesis)"),
              0);
    EXPECT_EQ(Counted("tiHypothesis", "Count(DISTINCT Ord)", OfTask()), hypotheses);
    EXPECT_EQ(Counted("tpParamsDB", "longValue", "Name = 'TaskGenLock'"), -1);
  }
  // Rounds where both went in turn are fine too; say how it went.
  RecordProperty("refused", refused);
}

ZELKOR_INSTANTIATE_ON(GridPoolerConcurrencyTest, ::zelkor::test::TestDriver::PostgreSQL);

} // namespace
} // namespace zelkor
