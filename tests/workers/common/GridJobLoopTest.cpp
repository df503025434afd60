// The job loop over a small 4ft task of a real metabase, with a stand-in
// procedure that records the lengths each sub-task fixed: slices, dividers,
// the statuses -3 to -6 and the debug log.
#include "model/ObjectOwnership.h"
#include "workers/common/GridJobLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../model/ObjectModelFixture.h"
#include "app/CommandQueue.h"
#include "core/files/CExtStdioFile.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/DBTableUnit.h"
#include "db/GlobalMetabase.h"
#include "model/CQZMetabase.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"
#include "schema/tasks/CDBTask.h"
#include "support/TempDir.h"
#include "tasks/CQZTask4ft.h"
#include "workers/common/CSubTaskTools.h"
#include "workers/common/GridJobTask.h"
#include "workers/common/GridWorkerApplication.h"
#include "workers/common/SGridJobResult.h"

namespace zelkor {
namespace {

// Each slot succeeds unless told to fail; Generovani records the
// antecedent's fixed lengths ("bag/partial cedent") and one verification.
class StandInProcedure : public GridJobTask {
public:
  // Keeps a reference only, so the task must outlive the procedure.
  explicit StandInProcedure(CQZTask& task) : m_task(task) {}

  CQZTask& GetCoreTask() override { return m_task; }
  int32_t GetGenerationPlatformType() override { return m_task.GetTaskRecord()->GetGenerationPlatformType(); }
  // The task's own check comes first, so m_checks counts only the checks it passed. With
  // m_failCheck 2 the first call compares 1 and passes, the second compares 2 and is refused; 0
  // never matches, as the counter is at least 1 when compared.
  bool CheckGenerovani(CQZValidator& validator) override {
    if (!m_task.CheckGenerovani(validator))
      return false;
    return Passes(++m_checks == m_failCheck, "check refused");
  }
  bool InitGenerovani(int32_t platformType) override {
    // The && leaves m_inits alone when the task itself refuses to start, so a refusal from here
    // comes after a successful start of the task.
    return m_task.InitGenerovani(platformType) && Passes(++m_inits == m_failInit, "init refused");
  }
  // Reads the lengths from the task's rows at the moment of the run, which shows what the divider
  // set for this sub-task: "2-2/2-2" for the second one.
  bool Generovani() override {
    const auto* bag = m_task.FindCedentBag(static_cast<int32_t>(CedentType::Antecedent))->GetBagRecord();
    const auto* cedent = static_cast<CQZFTCedentSettings*>(
                             m_task.GetCedentSettingsArray(static_cast<int32_t>(CedentType::Antecedent)).GetAt(0))
                             ->GetCedentRecord();
    // Recorded before the outcome is decided, so a generation told to fail still has its entry in
    // m_runs.
    m_runs.push_back(std::to_string(bag->GetMinLen()) + "-" + std::to_string(bag->GetMaxLen()) + "/" +
                     std::to_string(cedent->GetMinLen()) + "-" + std::to_string(cedent->GetMaxLen()));
    // One verification per run lets the job's total be compared with the number of runs.
    m_task.GetTaskRecord()->SetGenerationNrOfTests(1);
    if (!m_message.empty())
      (void)m_task.AddGenerationMsg(m_message);
    // The entry just added makes the size the 1-based number of this run.
    return Passes(static_cast<int>(m_runs.size()) == m_failGeneration, "generation refused");
  }
  void DoneGenerovani() override { m_task.DoneGenerovani(); }

  // The sub-task (1-based run number) whose slot fails; 0 for none.
  int m_failCheck = 0;
  int m_failInit = 0;
  int m_failGeneration = 0;
  // A message every generation leaves in the task row.
  std::string m_message;
  std::vector<std::string> m_runs;

private:
  // Leaves the reason in the task's generation message before answering false; the job's
  // FailureReason is expected to contain that text.
  bool Passes(bool fails, const char* reason) {
    if (!fails)
      return true;
    (void)m_task.AddGenerationMsg(reason);
    return false;
  }
  CQZTask& m_task;
  int m_checks = 0;
  int m_inits = 0;
};

// The clock is handed to the job loop as a plain function, which can carry no state of its own, so
// its tick and step are globals.
uint32_t g_tick = 0;
uint32_t g_tickStep = 0;
// Two successive readings differ by exactly g_tickStep, also when the unsigned counter wraps.
uint32_t SteppingTicks() { return g_tick += g_tickStep; }

class GridJobLoopTest : public test::ObjectModelTest {
protected:
  static constexpr int32_t kAntecedent = static_cast<int32_t>(CedentType::Antecedent);
  static constexpr int32_t kSuccedent = static_cast<int32_t>(CedentType::Succedent);

  // A 4ft task whose antecedent (bag 1..3) has one partial cedent 1..3
  // over three literals and whose succedent one partial cedent 1..1 over
  // one; the condition has no literal. Mode 0 with all six parameters
  // divided gives the three antecedent lengths.
  CQZTask* MakeTask() {
    // The options are set before LoadData, which runs under them.
    LoadOptions::Current().MainData = LoadOptions::Current().FTResult = LoadOptions::Current().TaskDescription = true;
    if (!Root().LoadData())
      return nullptr;
    auto task = std::make_unique<CQZTask4ft>("Churn", Root().TaskGroups().GetDefaultGroup(), nullptr);
    CQZTask* added = AddAndHandOver(std::move(task));
    if (added == nullptr)
      return nullptr;
    // The order is shortest length, longest length, number of new literals.
    SetLengths(*added, kAntecedent, 1, 3, 3);
    SetLengths(*added, kSuccedent, 1, 1, 1);
    return added;
  }
  // The bag's and first partial cedent's lengths, and new literals.
  void SetLengths(CQZTask& task, int32_t type, int32_t minLen, int32_t maxLen, int literals) {
    // The bag and its first partial cedent get the same limits. With 0 literals only the limits
    // change, which lets the tests reset a task between jobs without adding to its literals.
    task.FindCedentBag(type)->GetBagRecord()->SetLengths(minLen, maxLen);
    auto* cedent = static_cast<CQZFTCedentSettings*>(task.GetCedentSettingsArray(type).GetAt(0));
    cedent->GetCedentRecord()->SetLengths(minLen, maxLen);
    for (int i = 0; i < literals; ++i) {
      auto literal = std::make_unique<CQZFTLiteralSettings>(cedent, nullptr, -1);
      // ASSERT_NE returns from this helper only: a failed add ends the loop here, and the calling
      // test goes on.
      ASSERT_NE(AddAndHandOver(std::move(literal)), nullptr);
    }
  }
};

struct LoopCase {
  const char* name;
  // In order: sub-task count, mode, array size, job count, job index, and the switch of the debug
  // log; -1 stands for a value not given.
  GridJobParameters parameters;
  // Which check, start or generation of the job is refused, counted from 1; 0 refuses none.
  int failCheck, failInit, failGeneration;
  // -3 is a division that cannot run, -4 a refused check, -5 a refused start, -6 a failed
  // generation.
  int32_t status;
  std::vector<std::string> runs;
  // What the failed job's reason says.
  const char* reason = "";
  const char* message = "";
};

// All cases run over one task, so each pass has to put back what the job before it changed.
TEST_P(GridJobLoopTest, RunsTheJobsSliceThroughTheDividerWithItsLog) {
  ASSERT_TRUE(Ready());
  CQZTask* task = MakeTask();
  ASSERT_NE(task, nullptr);
  // Job 1 of 2 over three sub-tasks takes 1 and 2, job 2 takes 3. Job 4 of 4 over two has nothing
  // to do, which is a success with no runs. A claimed count of 5 is harmless when the slice starts
  // at 1, as the job ends after the three that exist; job 5 of 5 starts at sub-task 5, which does
  // not exist, and gets -3.
  const LoopCase cases[] = {
      {"job 1 of 2", {3, 0, 6, 2, 1, 0}, 0, 0, 0, 0, {"1-1/1-1", "2-2/2-2"}},
      {"job 2 of 2", {3, 0, 6, 2, 2, 0}, 0, 0, 0, 0, {"3-3/3-3"}},
      {"job 3 of 3", {3, 0, 6, 3, 3, 0}, 0, 0, 0, 0, {"3-3/3-3"}},
      {"all in one job", {3, 0, 6, -1, -1, 0}, 0, 0, 0, 0, {"1-1/1-1", "2-2/2-2", "3-3/3-3"}},
      {"mode 1", {3, 1, 10, -1, -1, 0}, 0, 0, 0, 0, {"1-1/1-1", "2-2/2-2", "3-3/3-3"}},
      {"more sub-tasks claimed than exist", {5, 0, 6, -1, -1, 0}, 0, 0, 0, 0, {"1-1/1-1", "2-2/2-2", "3-3/3-3"}},
      {"empty slice", {2, 0, 6, 4, 4, 0}, 0, 0, 0, 0, {}},
      {"no parameters: once as loaded", {-1, -1, -1, -1, -1, 0}, 0, 0, 0, 0, {"1-3/1-3"}},
      {"no array size", {-1, 0, -1, -1, -1, 0}, 0, 0, 0, -3, {}, "given without its TaskSubArraySize; a "
                                                                  "TaskSubArraySize of 1 to 6 would work"},
      {"an array size past the settings", {3, 0, 7, -1, -1, 0}, 0, 0, 0, -3, {}, "not 7; a TaskSubArraySize of 1 "
                                                                                 "to 6 would work"},
      {"no divider for the mode", {3, 7, 6, 3, 1, 0}, 0, 0, 0, -3, {}, "The TaskSubMode 7 divides no task"},
      {"no mode and no sub-task count: once", {-1, -1, 6, 3, 1, 0}, 0, 0, 0, 0, {"1-3/1-3"}},
      {"no job count", {3, 0, 6, 0, 1, 0}, 0, 0, 0, -3, {}, "make no slice (TaskSubCount 3, GridJobCount 0"},
      {"job index out of range", {3, 0, 6, 2, 3, 0}, 0, 0, 0, -3, {}, "GridJobIndex 3)"},
      {"first sub-task past the last", {5, 0, 6, 5, 5, 0}, 0, 0, 0, -3, {}, "The division has no sub-task 5"},
      {"check refuses the second", {3, 0, 6, -1, -1, 0}, 2, 0, 0, -4, {"1-1/1-1"}, "check refused"},
      {"init refuses the first", {3, 0, 6, -1, -1, 0}, 0, 1, 0, -5, {}, "init refused"},
      {"generation fails on the second", {3, 0, 6, -1, -1, 0}, 0, 0, 2, -6, {"1-1/1-1", "2-2/2-2"},
       "generation refused"},
      // A message of a sub-task that ran is no reason for a later failure.
      {"a message, then a refused start", {3, 0, 6, -1, -1, 0}, 0, 2, 0, -5, {"1-1/1-1"}, "init refused", "noted"},
      {"the same message from every sub-task", {3, 0, 6, -1, -1, 0}, 0, 0, 0, 0,
       {"1-1/1-1", "2-2/2-2", "3-3/3-3"}, "", "noted"},
  };
  // Read once, before any job fixes the lengths. The antecedent bag's limits, 1 and 3, come first,
  // at indexes 0 and 1.
  const auto saved = [&] {
    std::vector<int32_t> lengths;
    for (int32_t type : {kAntecedent, kSuccedent}) {
      lengths.push_back(task->FindCedentBag(type)->GetBagRecord()->GetMinLen());
      lengths.push_back(task->FindCedentBag(type)->GetBagRecord()->GetMaxLen());
    }
    return lengths;
  }();
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each job starts from the task description's limits.
    SetLengths(*task, kAntecedent, saved[0], saved[1], 0);
    // A new procedure for each case starts the counters at 0 and m_runs empty, so the fail numbers
    // count within this job.
    StandInProcedure procedure(*task);
    procedure.m_failCheck = c.failCheck;
    procedure.m_failInit = c.failInit;
    procedure.m_failGeneration = c.failGeneration;
    procedure.m_message = c.message;
    SGridJobResult result;
    RunGridJob(c.parameters, procedure, &MakeLengthDivider, result);
    EXPECT_EQ(result.m_status, c.status);
    // The job index is reported for failed jobs too.
    EXPECT_EQ(result.m_jobIndex, c.parameters.gridJobIndex);
    EXPECT_EQ(procedure.m_runs, c.runs);
    // A failed generation is in the runs but adds no verification: two runs with the second
    // failing give 1. A refused check or start never reached the runs, so nothing is taken off
    // there.
    const size_t done = c.status == 0 ? c.runs.size() : c.runs.size() - (c.failGeneration != 0 ? 1 : 0);
    EXPECT_EQ(result.m_verifications, done);
    // The next case generates over the same task, so the lock is given back whatever the outcome
    // of this job.
    task->ReleaseGenerationLock();
    // Every failure says why; a sub-task's message reaches the log once.
    if (c.status != 0) {
      // Only a part of the reason is compared, so each failing row has to name a text; the default
      // "" would match anything.
      EXPECT_NE(result.FailureReason().find(c.reason), std::string::npos)
          << result.FailureReason() << " in " << testing::PrintToString(result.m_log);
    }
    const std::vector<std::string> messages = result.GenerationMessages();
    // Without a message the list may be empty, and front() needs an element.
    if (*c.message != '\0') {
      EXPECT_EQ(messages.front(), c.message);
      // Three sub-tasks leave the same message, yet it is expected a single time.
      EXPECT_EQ(std::count(messages.begin(), messages.end(), c.message), 1);
    }
  }

  // The debug log names the job and marks a sub-task over the long limit.
  for (const uint32_t step : {kLongSubTaskMs, kLongSubTaskMs + 1}) {
    SCOPED_TRACE(step);
    // The cases above leave the antecedent at the lengths of their last sub-task; the divider
    // needs the full 1 to 3 again.
    SetLengths(*task, kAntecedent, 1, 3, 0);
    StandInProcedure procedure(*task);
    SGridJobResult result;
    g_tick = UINT32_MAX - 5; // the tick counter wraps within the sub-task
    g_tickStep = step;
    // Job 2 of 2 has sub-task 3 alone, so the log holds one job line, one sub-task line and one
    // time line. The last parameter, 1, turns the log on.
    RunGridJob({3, 0, 6, 2, 2, 1}, procedure, &MakeLengthDivider, result, &SteppingTicks);
    EXPECT_EQ(result.m_status, 0);
    // A time equal to the limit gets no mark, one millisecond more does. The two spaces after the
    // number stay in either case.
    const std::string time = "      SubTaskTime: " + std::to_string(step) + "  " + (step > kLongSubTaskMs ? "*L*" : "");
    EXPECT_EQ(result.m_log, (std::vector<std::string>{
                                "  JobInfo: TaskID:" + std::to_string(task->GetTaskRecord()->GetID()) +
                                    " TaskSubMode:0 TaskSubCount:3 GridJobCount:2 GridJobIndex:2 SubStart:3 SubEnd:3",
                                "    SubTaskInfo: TaskSubIndex: 3", time}));
  }
}

// What a division that cannot run says, naming what would.
TEST(DivisionSizeProblem, NamesTheSizesThatWork) {
  // An empty problem means that the size works. A size of -1 reads as not given, while 0 or 7 is
  // named as wrong. With 0 settings no size is suggested, since the range from 1 would be empty.
  const struct {
    int32_t mode, size, settings;
    std::string problem;
  } cases[] = {
      {0, 6, 6, ""},
      {0, 1, 6, ""},
      {0, -1, 6, "the TaskSubMode 0 is given without its TaskSubArraySize; a TaskSubArraySize of 1 to 6 would work"},
      {0, 7, 6, "the TaskSubMode 0 divides this task by 6 settings, not 7; a TaskSubArraySize of 1 to 6 would work"},
      {3, 0, 1, "the TaskSubMode 3 divides this task by 1 setting, not 0; a TaskSubArraySize of 1 to 1 would work"},
      {1, 2, 0, "the TaskSubMode 1 divides this task by 0 settings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << "/" << c.size << "/" << c.settings);
    EXPECT_EQ(DivisionSizeProblem(c.mode, c.size, c.settings), c.problem);
  }
}

// The task description file of one task, and the worker's whole run over
// it for job 1 of 2: the loaded task's first two sub-tasks, a status-0
// file, exit success.
TEST_P(GridJobLoopTest, WorkerRunsItsJobFromTheTaskDescription) {
  ASSERT_TRUE(Ready());
  CQZTask* task = MakeTask();
  ASSERT_NE(task, nullptr);
  const int32_t id = task->GetTaskRecord()->GetID();
  const int32_t subType = task->GetTaskRecord()->GetTaskSubType()->GetID();
  test::TempDir dir;
  const std::string description = dir.File("task.txt");
  const std::string resultPath = dir.File("r1.txt");
  // A second task in the same metabase shows that the export writes only the one asked for.
  auto other = std::make_unique<CQZTask4ft>("Other", Root().TaskGroups().GetDefaultGroup(), nullptr);
  const CQZTask4ft* otherListed = AddAndHandOver(std::move(other));
  ASSERT_NE(otherListed, nullptr);
  const int32_t otherID = otherListed->GetTaskRecord()->GetID();
  {
    CExtStdioFile file;
    ASSERT_TRUE(file.Open(description, CExtStdioFile::Mode::CreateWrite));
    ASSERT_TRUE(Metabase().ExportTaskDescription(file, *task->GetTaskRecord()));
    // Closed before the import below opens the same path, so that all written text is in the file.
    ASSERT_TRUE(file.Close());
  }
  {
    // The file reads back without a database: the task with its settings,
    // nothing of another task.
    CDBMetabase* online = GetGlobalMetabase();
    ModuleEnvironment::Current().DatabaseAccessEnabled = false;
    CDBMetabase offline;
    SetGlobalMetabase(&offline);
    const bool read = offline.ImportData(description);
    const CDBTask* copy = FindDBRow<CDBTask>(id, &offline);
    const CDBTask* otherCopy = FindDBRow<CDBTask>(otherID, &offline);
    const auto cedents = offline.FindTableByName("tdCedentD")->GetSize();
    const auto literals = offline.FindTableByName("tdLiteralD")->GetSize();
    // The global metabase and the access flag are put back before the first ASSERT. A failing
    // ASSERT leaves the test at once, and the global pointer would otherwise stay on the destroyed
    // `offline`.
    SetGlobalMetabase(online);
    ModuleEnvironment::Current().DatabaseAccessEnabled = true;
    ASSERT_TRUE(read);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Churn");
    EXPECT_EQ(otherCopy, nullptr);
    // One partial cedent each for antecedent, succedent and condition; the literals are the
    // antecedent's 3 and the succedent's 1.
    EXPECT_EQ(cedents, 3);
    EXPECT_EQ(literals, 4);
  }
  StartProcess();
  // The worker has to get its task from the description file; access comes back only after its
  // run.
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  // Static because the members of the local struct below cannot use the test's automatic
  // variables.
  static std::vector<std::string>* runs = nullptr;
  std::vector<std::string> recorded;
  runs = &recorded;
  const GridWorkerDescriptor worker = {"SD4ftGridRun",
                                       "DFGridRun",
                                       120,
                                       subType,
                                       &MakeLengthDivider,
                                       [](CQZTask& loaded) -> std::unique_ptr<GridJobTask> {
                                         struct Recording : StandInProcedure {
                                           using StandInProcedure::StandInProcedure;
                                           // The procedure is gone by the time the test compares,
                                           // so it hands its runs over as it is destroyed.
                                           ~Recording() override { *runs = m_runs; }
                                         };
                                         return std::make_unique<Recording>(loaded);
                                       },
                                       nullptr};
  const std::string idText = std::to_string(id);
  // Holds bare pointers into resultPath, idText and description, which therefore have to stay
  // alive and unchanged. 3, 0, 6, 2, 1 are the job's numbers in the order of the table above: job
  // 1 of 2.
  const std::vector<const char*> arguments = {"27.19.01", "0", resultPath.c_str(), idText.c_str(), "3", "0", "6", "2",
                                              "1",        "",  description.c_str()};
  CBaseGridRunCommandLineInfo line;
  line.ParseArguments(arguments);
  bool exitedWell = false;
  {
    GridWorkerApplication app(worker);
    app.SetLoadOptions();
    app.TakeArguments(line);
    const bool opened = app.OpenDocument();
    CommandQueue queue;
    // The start command is only queued here; it runs when queue.Run passes it to OnCommand.
    queue.Post(app.StartCommand());
    EXPECT_TRUE(queue.Run([&](uint32_t command) { return app.OnCommand(command, queue); }));
    // A document that failed to open is not asserted on its own; the result goes into
    // ExitInstance.
    exitedWell = app.ExitInstance(opened);
  }
  ModuleEnvironment::Current().DatabaseAccessEnabled = true;
  EXPECT_TRUE(exitedWell);
  // Compared after the application's block has ended, when the recording procedure has handed over
  // its runs.
  EXPECT_EQ(recorded, (std::vector<std::string>{"1-1/1-1", "2-2/2-2"}));
  // The whole file is compared, the blank line at its end included.
  EXPECT_EQ(test::ReadFileText(resultPath), "[SubInfo]\n1,0,0,2,0,0\n\n");
}

// Unlike a suite on both drivers, this one runs on SQLite only.
ZELKOR_INSTANTIATE_ON(GridJobLoopTest, ::zelkor::test::TestDriver::SQLite);

} // namespace
} // namespace zelkor
