// The pooler over a real metabase and real worker processes (a stand-in
// worker that hands back the table sections it is given): every job's rows
// land once in place of the task's earlier results, and a run with a failed
// job stores nothing.
#include "model/ObjectOwnership.h"
#include "tools/GridPooler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../model/ObjectModelFixture.h"
#include "ResultFileText.h"
#include "core/files/CExtStdioFile.h"
#include "core/process/LoadOptions.h"
#include "db/CDBColumnArray.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/DBTableUnit.h"
#include "model/CQZMetabase.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"
#include "schema/tasks/CDBTask.h"
#include "support/ErrorLogWatch.h"
#include "support/ProgramProcess.h"
#include "support/TempDir.h"
#include "tasks/CQZFTQuantifierSettings.h"
#include "tasks/CQZTask4ft.h"
#include "tools/GridRunRecord.h"

namespace zelkor {
namespace {

class GridPoolerTest : public test::ObjectModelTest {
protected:
  // A task with two hypotheses; their sections are what each stand-in job
  // hands back.
  bool MakeTask() {
    LoadOptions::Current().MainData = LoadOptions::Current().TaskDescription = true;
    if (!Root().LoadData())
      return false;
    auto task = std::make_unique<CQZTask4ft>("Churn", Root().TaskGroups().GetDefaultGroup(), nullptr);
    m_task = AddAndHandOver(std::move(task));
    if (m_task == nullptr)
      return false;
    CDBTask* row = m_task->GetTaskRecord();
    for (int32_t ord = 1; ord <= 2; ++ord) {
      CDBHypothesis* hypothesis = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), row, ord));
      if (hypothesis == nullptr || !hypothesis->SetValid(true))
        return false;
    }
    const std::string sections = m_dir.File("sections.txt");
    CExtStdioFile file;
    if (!file.Open(sections, CExtStdioFile::Mode::CreateWrite) || !Metabase().ExportTaskResults(file, *row) ||
        !file.Close())
      return false;
    ::setenv("ZELKOR_STUB_SECTIONS", sections.c_str(), 1);
    return true;
  }
  // Several jobs share the sub-tasks of the lengths of the task's first
  // cedent (TaskSubMode 0).
  GridPoolerRequest Request(int32_t jobs) {
    GridPoolerRequest request;
    request.workerProgram = ZELKOR_STUB_GRID_WORKER;
    request.folder = m_dir.Path().string();
    request.jobCount = jobs;
    if (jobs > 1) {
      request.taskSubMode = 0;
      request.taskSubArraySize = 1;
    }
    return request;
  }
  int32_t Hypotheses() {
    return Counted("tiHypothesis", "Count(*)", "TaskID = " + std::to_string(m_task->GetTaskRecord()->GetID()));
  }
  // The stored hypotheses' numbers in key order.
  std::vector<int32_t> Ords() {
    std::vector<int32_t> ords;
    const std::string ofTask = "TaskID = " + std::to_string(m_task->GetTaskRecord()->GetID());
    for (int32_t rank = 1; rank <= Hypotheses(); ++rank)
      ords.push_back(Counted("tiHypothesis h", "h.Ord",
                             ofTask + " AND " + std::to_string(rank) +
                                 " = (SELECT Count(*) FROM tiHypothesis k WHERE k.TaskID = h.TaskID AND "
                                 "k.HypothesisID <= h.HypothesisID)"));
    return ords;
  }
  static std::vector<int32_t> NumbersUpTo(int32_t n) {
    std::vector<int32_t> numbers;
    for (int32_t i = 1; i <= n; ++i)
      numbers.push_back(i);
    return numbers;
  }
  // The pooler program over the fixture's metabase, run in the test's
  // folder: its exit code, standard output and standard error.
  struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
  };
  ProgramRun RunPoolerProgram(const std::vector<std::string>& arguments) {
    std::vector<std::string> shell = {"-c", "cd \"$0\" && exec \"$@\" >stdout.txt", m_dir.Path().string(),
                                      ZELKOR_GRID_POOLER};
    shell.insert(shell.end(), arguments.begin(), arguments.end());
    ProgramRun run;
    run.exitCode = test::RunProgramProcess("/bin/sh", shell, m_dir.File("stderr.txt"), run.err);
    run.out = test::ReadFileText(m_dir.File("stdout.txt"));
    return run;
  }
  void TearDown() override {
    ::unsetenv("ZELKOR_STUB_SECTIONS");
    ::unsetenv("ZELKOR_STUB_FAIL_JOB");
    ::unsetenv("ZELKOR_STUB_FAIL_GENERATION");
    ::unsetenv("ZELKOR_STUB_GENERATION_ERROR");
    test::ObjectModelTest::TearDown();
  }

  test::TempDir m_dir;
  CQZTask* m_task = nullptr;
};

TEST_P(GridPoolerTest, EveryJobsRowsLandOnce) {
  ASSERT_TRUE(MakeTask());
  for (const int32_t jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    test::ErrorLogWatch errors;
    std::vector<GridPoolerJob> ran;
    ASSERT_TRUE(RunGridPooler(Request(jobs), Metabase(), *m_task, ran)) << errors.NewText();
    ASSERT_EQ(ran.size(), static_cast<size_t>(jobs));
    for (const GridPoolerJob& job : ran) {
      EXPECT_TRUE(job.messaged && job.stored) << job.jobID;
      EXPECT_EQ(job.result.m_jobIndex, job.jobID);
      EXPECT_EQ(job.result.m_log, std::vector<std::string>{"stub job " + std::to_string(job.jobID)});
    }
    // The earlier results went before the jobs' were stored.
    EXPECT_EQ(Hypotheses(), 2 * jobs);
    EXPECT_EQ(Counted("tiHypothesis", "Count(DISTINCT HypothesisID)", "1 = 1"), 2 * jobs);
    // Each job numbered its two hypotheses 1 and 2; the run's are 1..n in
    // job order.
    EXPECT_EQ(Ords(), NumbersUpTo(2 * jobs));
    // The task generation lock the run took is free again, so that the
    // next run logs no task already running.
    EXPECT_EQ(Counted("tpParamsDB", "longValue", "Name = 'TaskGenLock'"), -1);
  }
}

// A job that fails after writing a sound file: no job's results are
// stored, the task keeps its earlier ones, and the job is named with its
// reason.
TEST_P(GridPoolerTest, AFailedJobStoresNothingAndFailsTheRun) {
  ASSERT_TRUE(MakeTask());
  ::setenv("ZELKOR_STUB_FAIL_JOB", "2", 1);
  std::vector<GridPoolerJob> ran;
  test::ErrorLogWatch errors;
  EXPECT_FALSE(RunGridPooler(Request(3), Metabase(), *m_task, ran));
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[1].exitCode, 3);
  EXPECT_EQ(ran[1].failure, "it exited with code 3");
  EXPECT_NE(errors.NewText().find("The job 2 failed: it exited with code 3."), std::string::npos);
  for (const GridPoolerJob& job : ran)
    EXPECT_FALSE(job.stored) << job.jobID;
  EXPECT_EQ(Hypotheses(), 2);
}

// More jobs than one need a division that makes sub-tasks: refused before
// any job starts, the task's results kept.
TEST_P(GridPoolerTest, SeveralJobsWithoutADivisionAreRefused) {
  ASSERT_TRUE(MakeTask());
  struct Case {
    int32_t mode, arraySize;
    const char* message;
  };
  const Case cases[] = {
      {-1, -1, "Several jobs need a TaskSubMode"},
      {7, 1, "The TaskSubMode 7 divides no task: 0, 1 or 3 would."},
      {0, -1, "the TaskSubMode 0 is given without its TaskSubArraySize"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    GridPoolerRequest request = Request(4);
    request.taskSubMode = c.mode;
    request.taskSubArraySize = c.arraySize;
    std::vector<GridPoolerJob> ran;
    test::ErrorLogWatch errors;
    EXPECT_FALSE(RunGridPooler(request, Metabase(), *m_task, ran));
    EXPECT_TRUE(ran.empty());
    EXPECT_NE(errors.NewText().find(c.message), std::string::npos) << errors.NewText();
    EXPECT_EQ(Hypotheses(), 2);
  }
}

// The real worker runtime end to end: it loads the description, runs its
// job, writes the task's result tables and tells the pooler; each job's
// hypothesis lands once.
TEST_P(GridPoolerTest, TheWorkerRuntimesResultsLandOnce) {
  ASSERT_TRUE(MakeTask());
  for (const int32_t jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    test::ErrorLogWatch errors;
    GridPoolerRequest request = Request(jobs);
    request.workerProgram = ZELKOR_STUB_PROCEDURE_WORKER;
    std::vector<GridPoolerJob> ran;
    ASSERT_TRUE(RunGridPooler(request, Metabase(), *m_task, ran)) << errors.NewText();
    for (const GridPoolerJob& job : ran)
      EXPECT_TRUE(job.stored && job.result.m_status == 0) << job.jobID;
    // One hypothesis per sub-task run.
    const int32_t subTasks = jobs == 1 ? 1 : CountTaskSubTasks(*m_task, 0, 1);
    EXPECT_EQ(Hypotheses(), subTasks);
    EXPECT_EQ(Counted("tiHypothesis", "Count(DISTINCT HypothesisID)", "1 = 1"), subTasks);
  }
}

// A generation that fails mid-run: the job's status -6 comes back, its
// file is not stored, the run fails and the task keeps its earlier results.
TEST_P(GridPoolerTest, AWorkerWhoseGenerationFailsIsReportedAndNotStored) {
  ASSERT_TRUE(MakeTask());
  ::setenv("ZELKOR_STUB_FAIL_GENERATION", "1", 1);
  GridPoolerRequest request = Request(1);
  request.workerProgram = ZELKOR_STUB_PROCEDURE_WORKER;
  std::vector<GridPoolerJob> ran;
  EXPECT_FALSE(RunGridPooler(request, Metabase(), *m_task, ran));
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_TRUE(ran[0].messaged);
  EXPECT_EQ(ran[0].result.m_status, -6);
  EXPECT_EQ(ran[0].exitCode, 1);
  EXPECT_FALSE(ran[0].stored);
  EXPECT_EQ(Hypotheses(), 2);
}

// A literal row in place of the empty literal section.
std::string WithLiteral(std::string text, const std::string& hypothesis, const std::string& definition) {
  CDBColumnArray columns(nullptr);
  CDBFTLiteral().DeclareColumns(columns);
  std::vector<std::string> fields(columns.GetSize(), "NULL");
  fields[0] = "1";
  fields[test::ColumnIndex<CDBFTLiteral>("HypothesisID")] = hypothesis;
  fields[test::ColumnIndex<CDBFTLiteral>("LiteralDID")] = definition;
  std::string row;
  for (const std::string& field : fields)
    row += (row.empty() ? "" : ",") + field;
  const std::string empty = "tiLiteralI: 0\n";
  return text.replace(text.find(empty), empty.size(), "tiLiteralI: 1\n" + row + "\n");
}

// A result file changed on its way is stored not at all: the pooler names
// the job, the row and the fault, the job counts as failed and the task
// keeps its earlier results.
TEST_P(GridPoolerTest, ATamperedResultFileIsNotStored) {
  ASSERT_TRUE(MakeTask());
  auto other = std::make_unique<CQZTask4ft>("Other", Root().TaskGroups().GetDefaultGroup(), nullptr);
  const CQZTask4ft* otherListed = AddAndHandOver(std::move(other));
  ASSERT_NE(otherListed, nullptr);
  const std::string otherID = std::to_string(otherListed->GetTaskRecord()->GetID());
  const std::string taskID = std::to_string(m_task->GetTaskRecord()->GetID());
  const std::string sectionsPath = m_dir.File("sections.txt");
  const std::string sections = test::ReadFileText(sectionsPath);
  const size_t rows = sections.find("tiHypothesis: 2\n") + 16;
  const std::string firstRow = sections.substr(rows, sections.find('\n', rows) - rows + 1);
  const std::string firstHypothesis = firstRow.substr(0, firstRow.find(','));
  const size_t taskColumn = test::ColumnIndex<CDBHypothesis>("TaskID");
  const size_t freqA = test::ColumnIndex<CDBHypothesis>("FreqA");
  std::string doubled = sections;
  doubled.replace(doubled.find("tiHypothesis: 2\n"), 16, "tiHypothesis: 3\n" + firstRow);
  const std::string hypothesisRow = "the row " + firstHypothesis + " of the table 'tiHypothesis'";
  const struct {
    const char* name;
    std::string text;
    std::string reason;
  } kCases[] = {
      {"another task's", test::WithField(sections, "tiHypothesis:", taskColumn, otherID),
       hypothesisRow + " in its column 'TaskID' names the task " + otherID + ", not the job's task " + taskID},
      {"no task", test::WithField(sections, "tiHypothesis:", taskColumn, "NULL"),
       hypothesisRow + " in its column 'TaskID' names no task"},
      {"a task that does not exist", test::WithField(sections, "tiHypothesis:", taskColumn, "999999"),
       hypothesisRow + " in its column 'TaskID' names the task 999999, not the job's task " + taskID},
      {"a negative frequency", test::WithField(sections, "tiHypothesis:", freqA, "-5"),
       hypothesisRow + " in its column 'FreqA' holds the count -5, which the data's 0 rows cannot hold"},
      {"a frequency beyond the data's rows", test::WithField(sections, "tiHypothesis:", freqA, "1"),
       hypothesisRow + " in its column 'FreqA' holds the count 1, which the data's 0 rows cannot hold"},
      {"a frequency beyond its column", test::WithField(sections, "tiHypothesis:", freqA, "2147483648"),
       hypothesisRow + " in its column 'FreqA' holds '2147483648', which the column cannot hold"},
      {"a doubled row", doubled, hypothesisRow + " is doubled or has no key"},
      {"a literal of no definition", WithLiteral(sections, firstHypothesis, "999999"),
       "the row 1 of the table 'tiLiteralI' in its column 'LiteralDID' names the row 999999, which the metabase does "
       "not hold"},
      {"a literal of no hypothesis in the file", WithLiteral(sections, "777777", "NULL"),
       "the row 1 of the table 'tiLiteralI' in its column 'HypothesisID' names the row 777777 of the table "
       "'tiHypothesis', which the file does not hold"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::ofstream(sectionsPath, std::ios::trunc) << c.text;
    test::ErrorLogWatch errors;
    std::vector<GridPoolerJob> ran;
    EXPECT_FALSE(RunGridPooler(Request(1), Metabase(), *m_task, ran));
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_FALSE(ran[0].stored);
    EXPECT_NE(errors.NewText().find("The job 1 failed: its result file '" + ran[0].resultPath +
                                    "' was refused: " + c.reason + "."),
              std::string::npos)
        << errors.NewText();
    EXPECT_EQ(Hypotheses(), 2) << "the earlier results stay";
    EXPECT_EQ(Counted("tiLiteralI", "Count(*)", "1 = 1"), 0);
  }
  // The file as the worker wrote it stores.
  std::ofstream(sectionsPath, std::ios::trunc) << sections;
  std::vector<GridPoolerJob> ran;
  EXPECT_TRUE(RunGridPooler(Request(1), Metabase(), *m_task, ran));
  EXPECT_EQ(Hypotheses(), 2);
}

// A job of a run that prepare made, as it ran elsewhere: its result file in
// the run's folder with the run's echo and the task's two hypotheses as its
// sections (or `sections`). `echo` changes what it echoes.
bool WriteJobFile(const std::string& folder, int32_t index, int32_t status, uint64_t verifications,
                  const GridRunRecord& run, const std::function<void(GridRunEcho&)>& echo = {},
                  std::string sections = {}) {
  SGridJobResult result;
  result.m_jobIndex = index;
  result.m_status = status;
  result.m_verifications = verifications;
  GridRunEcho ran{run.mark, run.taskSubCount, run.taskSubMode, run.taskSubArraySize, run.jobCount, index};
  if (echo)
    echo(ran);
  result.AddLog(ran.LogLine());
  if (sections.empty())
    sections = test::ReadFileText(std::getenv("ZELKOR_STUB_SECTIONS"));
  return WriteJobResultFile(GridJobResultPath(folder, index), result,
                            [&](CExtStdioFile& file) { return file.WriteString(sections); });
}

TEST_P(GridPoolerTest, PrepareWritesTheInputsRecordsTheRunAndRemovesEarlierResultFiles) {
  ASSERT_TRUE(MakeTask());
  const std::string folder = m_dir.Path().string();
  GridRunRecord earlier;
  earlier.mark = "earlier";
  ASSERT_TRUE(WriteJobFile(folder, 1, 0, 1, earlier));
  ASSERT_TRUE(WriteJobFile(folder, 12, 0, 1, earlier));
  std::ofstream(m_dir.File("TaskResult-x.txt")) << "not a job's\n";
  GridRunRecord run;
  ASSERT_TRUE(PrepareGridFolder(Request(3), Metabase(), *m_task, run));
  EXPECT_EQ(run.taskSubCount, CountTaskSubTasks(*m_task, 0, 1));
  const GridPoolerFiles files = GridPoolerInputFiles(Request(1));
  EXPECT_TRUE(std::filesystem::is_regular_file(files.description));
  EXPECT_TRUE(std::filesystem::is_regular_file(files.bitStringCache));
  EXPECT_FALSE(std::filesystem::exists(GridJobResultPath(folder, 1)));
  EXPECT_FALSE(std::filesystem::exists(GridJobResultPath(folder, 12)));
  EXPECT_TRUE(std::filesystem::exists(m_dir.File("TaskResult-x.txt")));
  // The run as the folder records it; a new prepare draws a new mark.
  GridRunRecord recorded;
  std::string reason;
  ASSERT_TRUE(ReadGridRunRecord(folder, recorded, reason)) << reason;
  EXPECT_EQ(recorded, run);
  EXPECT_EQ(run.mark.size(), 32u);
  EXPECT_EQ(run.taskID, m_task->GetTaskRecord()->GetID());
  EXPECT_EQ(run.jobCount, 3);
  EXPECT_EQ(run.taskSubMode, 0);
  EXPECT_EQ(run.taskSubArraySize, 1);
  GridRunRecord again;
  ASSERT_TRUE(PrepareGridFolder(Request(1), Metabase(), *m_task, again));
  EXPECT_NE(again.mark, run.mark);
  EXPECT_EQ(again.taskSubCount, -1);
  EXPECT_EQ(Counted("tpParamsDB", "longValue", "Name = 'TaskGenLock'"), -1) << "the lock is given back";
}

TEST_P(GridPoolerTest, GatherStoresEveryJobsFileAndSumsTheVerifications) {
  ASSERT_TRUE(MakeTask());
  const std::string folder = m_dir.Path().string();
  GridRunRecord run;
  ASSERT_TRUE(PrepareGridFolder(Request(3), Metabase(), *m_task, run));
  for (int32_t index = 1; index <= 3; ++index)
    ASSERT_TRUE(WriteJobFile(folder, index, 0, 10 * index, run));
  test::ErrorLogWatch errors;
  std::vector<GridPoolerJob> jobs;
  ASSERT_TRUE(GatherGridResults(Request(3), Metabase(), *m_task, jobs)) << errors.NewText();
  EXPECT_EQ(Hypotheses(), 6);
  EXPECT_EQ(Counted("tiHypothesis", "Count(DISTINCT HypothesisID)", "1 = 1"), 6);
  EXPECT_EQ(Ords(), NumbersUpTo(6));
  const CDBTask* row = m_task->GetTaskRecord();
  EXPECT_EQ(row->GetGenerationNrOfTests(), 60);
  EXPECT_EQ(row->GetGenerationStatus(), kTaskSolved);
  EXPECT_TRUE(row->IsHypothesisGenerated());
  // The row as stored.
  const std::string thisTask = "TaskID = " + std::to_string(row->GetID());
  EXPECT_EQ(Counted("taTask", "TaskGenerationStatus", thisTask), kTaskSolved);
  EXPECT_EQ(Counted("taTask", "GenerationNrOfTests", thisTask), 60);
  EXPECT_EQ(Counted("tpParamsDB", "longValue", "Name = 'TaskGenLock'"), -1) << "the lock is given back";
}

// A set of files that is not what the prepared run's jobs wrote stores
// nothing: a job missing or failed, a file in another's place, of another
// run, division or job count, a gather of fewer jobs than prepared, a
// folder no prepare made. The task keeps the results and the row of the
// gather before it, and the first job that fails is named with why.
TEST_P(GridPoolerTest, GatherStoresOnlyThePreparedRunsJobs) {
  ASSERT_TRUE(MakeTask());
  const std::string folder = m_dir.Path().string();
  GridRunRecord run;
  ASSERT_TRUE(PrepareGridFolder(Request(3), Metabase(), *m_task, run));
  const auto writeAll = [&] {
    for (int32_t index = 1; index <= 3; ++index)
      if (!WriteJobFile(folder, index, 0, 5, run))
        return false;
    return true;
  };
  ASSERT_TRUE(writeAll());
  std::vector<GridPoolerJob> earlier;
  ASSERT_TRUE(GatherGridResults(Request(3), Metabase(), *m_task, earlier));
  const std::string thisTask = "TaskID = " + std::to_string(m_task->GetTaskRecord()->GetID());
  const std::string otherMark(32, 'f');
  struct Case {
    const char* what;
    std::function<bool()> spoil;
    int32_t jobs;
    const char* reason;
  };
  const Case cases[] = {
      {"no file", [&] { return std::filesystem::remove(GridJobResultPath(folder, 2)); }, 3,
       "The job 2 failed: its result file '" },
      {"a failed job", [&] { return WriteJobFile(folder, 2, -6, 7, run); }, 3, "The job 2 failed: it ended with status -6"},
      {"job 1's file in job 2's place",
       [&] { return std::filesystem::copy_file(GridJobResultPath(folder, 1), GridJobResultPath(folder, 2),
                                               std::filesystem::copy_options::overwrite_existing); },
       3, "is the file of job 1, not of job 2"},
      {"a file of another run", [&] { return WriteJobFile(folder, 3, 0, 5, run, [&](GridRunEcho& e) { e.mark = otherMark; }); },
       3, "its result file is of another run"},
      {"a file of another division",
       [&] { return WriteJobFile(folder, 3, 0, 5, run, [](GridRunEcho& e) { e.taskSubArraySize = 2; }); }, 3,
       "not as the run was prepared"},
      {"a file of another job count",
       [&] { return WriteJobFile(folder, 1, 0, 5, run, [](GridRunEcho& e) { e.gridJobCount = 4; }); }, 3,
       "not as the run was prepared"},
      {"a file that names no run",
       [&] {
         SGridJobResult result;
         result.m_jobIndex = 2;
         return WriteJobResultFile(GridJobResultPath(folder, 2), result, [](CExtStdioFile& file) {
           return file.WriteString(test::ReadFileText(std::getenv("ZELKOR_STUB_SECTIONS")));
         });
       },
       3, "its result file names no run"},
      {"fewer jobs than prepared", [] { return true; }, 2, "the run was prepared for 3 jobs, not 2"},
      {"a folder no prepare made", [&] { return std::filesystem::remove(GridRunRecordPath(folder)); }, 3,
       "the folder holds no run that prepare made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteGridRunRecord(folder, run));
    ASSERT_TRUE(writeAll());
    ASSERT_TRUE(c.spoil());
    test::ErrorLogWatch errors;
    std::vector<GridPoolerJob> jobs;
    GridPoolerRequest request = Request(c.jobs);
    EXPECT_FALSE(GatherGridResults(request, Metabase(), *m_task, jobs));
    EXPECT_NE(errors.NewText().find(c.reason), std::string::npos) << errors.NewText();
    for (const GridPoolerJob& job : jobs)
      EXPECT_FALSE(job.stored) << job.jobID;
    EXPECT_EQ(Hypotheses(), 6);
    EXPECT_EQ(Ords(), NumbersUpTo(6));
    EXPECT_EQ(Counted("taTask", "GenerationNrOfTests", thisTask), 15);
    EXPECT_EQ(m_task->GetTaskRecord()->GetGenerationNrOfTests(), 15);
    EXPECT_EQ(Counted("tpParamsDB", "longValue", "Name = 'TaskGenLock'"), -1) << "the lock is given back";
  }
}

// The first missing file ends the gather: the jobs after it are not read.
TEST_P(GridPoolerTest, TheFirstMissingFileEndsTheGather) {
  ASSERT_TRUE(MakeTask());
  const std::string folder = m_dir.Path().string();
  GridRunRecord run;
  ASSERT_TRUE(PrepareGridFolder(Request(3), Metabase(), *m_task, run));
  ASSERT_TRUE(WriteJobFile(folder, 1, 0, 5, run));
  ASSERT_TRUE(WriteJobFile(folder, 3, 0, 5, run));
  std::vector<GridPoolerJob> jobs;
  EXPECT_FALSE(GatherGridResults(Request(3), Metabase(), *m_task, jobs));
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_TRUE(jobs[0].failure.empty());
  EXPECT_NE(jobs[1].failure.find("is missing or does not read"), std::string::npos) << jobs[1].failure;
  EXPECT_EQ(Hypotheses(), 2) << "the task's earlier results stay";
}

// While another process holds the generation lock of a task of the
// metabase, no step of a run starts: each is refused with the lock's
// message and changes nothing, and the holder's lock stays.
TEST_P(GridPoolerTest, NoStepRunsWhileAnotherProcessHoldsTheLock) {
  ASSERT_TRUE(MakeTask());
  const std::string folder = m_dir.Path().string();
  GridRunRecord run;
  ASSERT_TRUE(PrepareGridFolder(Request(1), Metabase(), *m_task, run));
  ASSERT_TRUE(WriteJobFile(folder, 1, 0, 5, run));
  const int32_t taskID = m_task->GetTaskRecord()->GetID();
  CSortDBParamsMBArray& other = m_db->GetParams();
  ASSERT_TRUE(other.Load());
  const struct {
    const char* step;
    std::function<bool()> run;
  } steps[] = {
      {"prepare", [&] { GridRunRecord record; return PrepareGridFolder(Request(1), Metabase(), *m_task, record); }},
      {"gather", [&] { std::vector<GridPoolerJob> jobs; return GatherGridResults(Request(1), Metabase(), *m_task, jobs); }},
      {"a whole run", [&] { std::vector<GridPoolerJob> jobs; return RunGridPooler(Request(1), Metabase(), *m_task, jobs); }},
  };
  for (const int32_t held : {taskID, taskID + 1000}) {
    ASSERT_TRUE(other.CheckTaskGenLock(held) && other.RefreshTaskGenLock(held));
    for (const auto& step : steps) {
      SCOPED_TRACE(testing::Message() << step.step << ", the lock held for the task " << held);
      test::ErrorLogWatch errors;
      EXPECT_FALSE(step.run());
      EXPECT_NE(errors.NewText().find("is being run or stored by another process"), std::string::npos)
          << errors.NewText();
      EXPECT_EQ(Hypotheses(), 2);
      EXPECT_TRUE(std::filesystem::exists(GridJobResultPath(folder, 1))) << "prepare removed nothing";
      EXPECT_EQ(Counted("tpParamsDB", "longValue", "Name = 'TaskGenLock'"), held);
    }
    other.ReleaseTaskGenLock();
  }
  std::vector<GridPoolerJob> jobs;
  EXPECT_TRUE(GatherGridResults(Request(1), Metabase(), *m_task, jobs)) << "once the lock is free";
}

// A file written by an earlier build ends with the job's task row: it
// stores, and the row's GenerationMsg reaches the task as the log's do.
TEST_P(GridPoolerTest, AFileWithTheJobsTaskRowAfterItsResultsStillStores) {
  ASSERT_TRUE(MakeTask());
  const std::string sectionsPath = m_dir.File("sections.txt");
  // The row as that build wrote it: with the job's message.
  CDBTask& row = *m_task->GetTaskRecord();
  row.SetGenerationMsg("Too many hypotheses found! Generation of hypotheses has been interrupted!");
  CDBColumnArray columns(&Metabase());
  const std::string rowPath = m_dir.File("row.txt");
  {
    CExtStdioFile file;
    ASSERT_TRUE(file.Open(rowPath, CExtStdioFile::Mode::CreateWrite));
    ASSERT_TRUE(row.WriteText(file, nullptr, columns));
    ASSERT_TRUE(file.Close());
  }
  row.SetGenerationMsg("");
  const std::string taskRow = test::ReadFileText(rowPath);
  std::ofstream(sectionsPath, std::ios::app) << "taTask: 1\n" << taskRow << "\n";
  std::vector<GridPoolerJob> ran;
  test::ErrorLogWatch errors;
  ASSERT_TRUE(RunGridPooler(Request(1), Metabase(), *m_task, ran)) << errors.NewText();
  EXPECT_EQ(Hypotheses(), 2);
  EXPECT_EQ(StoredText("taTask", "GenerationMsg", "TaskID = " + std::to_string(row.GetID())),
            "Too many hypotheses found! Generation of hypotheses has been interrupted!");
  // Anything else after the result tables is refused.
  std::ofstream(sectionsPath, std::ios::app) << "tiHypothesis: 0\n\n";
  EXPECT_FALSE(RunGridPooler(Request(1), Metabase(), *m_task, ran));
  EXPECT_NE(ran[0].failure.find("goes on after its result tables"), std::string::npos) << ran[0].failure;
}

// The pooler program says how a run ended: after a sound run how many
// hypotheses it stored; a generation that ended in an error with the
// task's message and exit 3, what it found stored and the task marked
// interrupted; a job that failed with its status and exit 1, nothing
// stored.
TEST_P(GridPoolerTest, TheProgramSaysHowTheRunEnded) {
  ASSERT_TRUE(MakeTask());
  const std::string taskID = std::to_string(m_task->GetTaskRecord()->GetID());
  const std::string ofTask = "TaskID = " + taskID;
  const std::string error = "K-Means algorithm error (0)";
  const struct {
    const char* name;
    const char* variable;
    std::string value;
    int exitCode;
    bool onStandardOutput;
    std::string said;
    int32_t status;
  } cases[] = {
      {"a sound run", nullptr, "", 0, true, "Task " + taskID + ": 1 hypothesis stored\n", kTaskSolved},
      {"a generation that met an error", "ZELKOR_STUB_GENERATION_ERROR", error, 3, false,
       "zelkor-grid-pooler: error: the generation of the task " + taskID + " ended in an error: " + error,
       kTaskInterrupted},
      {"a failed generation", "ZELKOR_STUB_FAIL_GENERATION", "1", 1, false,
       "zelkor-grid-pooler: job 1 failed: it ended with status -6", kTaskInterrupted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.variable != nullptr)
      ::setenv(c.variable, c.value.c_str(), 1);
    const ProgramRun run = RunPoolerProgram({m_fresh->ConnectString(), taskID, "1", ZELKOR_STUB_PROCEDURE_WORKER});
    if (c.variable != nullptr)
      ::unsetenv(c.variable);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE((c.onStandardOutput ? run.out : run.err).find(c.said), std::string::npos) << run.out << run.err;
    // The failed run keeps what the run with the error stored.
    EXPECT_EQ(Hypotheses(), 1);
    EXPECT_EQ(Counted("taTask", "TaskGenerationStatus", ofTask), c.status);
    if (c.status == kTaskInterrupted) {
      EXPECT_EQ(StoredText("taTask", "GenerationMsg", ofTask), error);
    }
  }
}

// A gather stores only a run of the task as it stands in this metabase: a
// folder prepared on another metabase (a copy of this one, or this one
// before it had its identity) or before the task's threshold changed
// stores nothing and keeps the earlier results, and so does a record of an
// earlier build, which names no metabase. The folder as prepared stores.
TEST_P(GridPoolerTest, GatherStoresOnlyARunOfTheTaskAsItStands) {
  ASSERT_TRUE(MakeTask());
  const std::string folder = m_dir.Path().string();
  // The p of the task's p-Implication, 0.9.
  CDBFTQuantifierSettings* quantifier =
      static_cast<CQZTask4ft*>(m_task)->GetQuantifiers().GetSetting(1)->GetQuantifierRecord();
  const double threshold = quantifier->GetParam(FTQuantifierParam::ParamP);
  ASSERT_GT(threshold, 0);
  const auto setThreshold = [quantifier](double value) {
    quantifier->SetParam(FTQuantifierParam::ParamP, value);
    return quantifier->Save();
  };
  const std::string identity = "Name = 'MetabaseIdentity'";
  const auto prepareAndRun = [&] {
    GridRunRecord run;
    if (!PrepareGridFolder(Request(3), Metabase(), *m_task, run))
      return false;
    for (int32_t index = 1; index <= 3; ++index)
      if (!WriteJobFile(folder, index, 0, 5, run))
        return false;
    return true;
  };
  const struct {
    const char* what;
    std::function<bool()> spoil;
    const char* reason;
  } cases[] = {
      {"a copy of the metabase",
       [&] {
         Execute("UPDATE tpParamsDB SET strValue = 'the copy' WHERE " + identity);
         return true;
       },
       "not this one's the copy)"},
      {"a metabase without an identity yet",
       [&] {
         Execute("DELETE FROM tpParamsDB WHERE " + identity);
         return true;
       },
       "not this one's none yet)"},
      {"a threshold halved", [&] { return setThreshold(threshold / 2); },
       "the task's definition or the data description it uses has changed since the folder was prepared"},
      {"a record of an earlier build",
       [&] {
         std::string text = test::ReadFileText(GridRunRecordPath(folder));
         text.erase(text.find("Metabase: "));
         std::ofstream(GridRunRecordPath(folder), std::ios::trunc) << text;
         return true;
       },
       "names no Metabase"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(setThreshold(threshold) && prepareAndRun());
    // The copy's folder: the copy is this metabase as the run saw it.
    ASSERT_TRUE(c.spoil());
    test::ErrorLogWatch errors;
    std::vector<GridPoolerJob> jobs;
    EXPECT_FALSE(GatherGridResults(Request(3), Metabase(), *m_task, jobs));
    EXPECT_NE(errors.NewText().find(c.reason), std::string::npos) << errors.NewText();
    EXPECT_EQ(Hypotheses(), 2) << "the earlier results stay";
  }
  ASSERT_TRUE(setThreshold(threshold) && prepareAndRun());
  std::vector<GridPoolerJob> jobs;
  EXPECT_TRUE(GatherGridResults(Request(3), Metabase(), *m_task, jobs));
  EXPECT_EQ(Hypotheses(), 6);
  // A store changes the task's run columns, not the task: the folder
  // stores again.
  EXPECT_TRUE(GatherGridResults(Request(3), Metabase(), *m_task, jobs));
}

// The task's two hypotheses as job `job` hands them back: weighted
// 10 x job + their place, so that a store shows whose it kept, each with a
// literal of its own under it.
std::string WeightedJobSections(const std::string& sections, int32_t job) {
  const size_t weight = test::ColumnIndex<CDBHypothesis>("Weight");
  CDBColumnArray literalColumns(nullptr);
  CDBFTLiteral().DeclareColumns(literalColumns);
  std::vector<std::string> keys;
  std::string text;
  std::string line;
  std::istringstream lines(sections);
  int32_t hypothesisRows = 0;
  while (std::getline(lines, line)) {
    if (hypothesisRows > 0) {
      keys.push_back(line.substr(0, line.find(',')));
      line = test::WithField("\n" + line, "", weight, std::to_string(10 * job + static_cast<int32_t>(keys.size())))
                 .substr(1);
      --hypothesisRows;
    } else if (line == "tiHypothesis: 2") {
      hypothesisRows = 2;
    } else if (line == "tiLiteralI: 0") {
      line = "tiLiteralI: " + std::to_string(keys.size());
      for (size_t at = 0; at < keys.size(); ++at) {
        std::vector<std::string> fields(literalColumns.GetSize(), "NULL");
        fields[0] = std::to_string(at + 1);
        fields[test::ColumnIndex<CDBFTLiteral>("HypothesisID")] = keys[at];
        std::string row;
        for (const std::string& field : fields)
          row += (row.empty() ? "" : ",") + field;
        line += "\n" + row;
      }
    }
    text += line + "\n";
  }
  return text;
}

// However many jobs share a run, it keeps at most the task's
// HypothesesCountMax hypotheses (0 keeps the first, as one job stops
// there), the first ones in job order, each with its own rows and none of
// the rest; a run that reached the limit is marked interrupted with the
// limit's message, as one job's run is.
TEST_P(GridPoolerTest, ARunKeepsTheTasksHypothesisLimit) {
  ASSERT_TRUE(MakeTask());
  const std::string folder = m_dir.Path().string();
  CDBTask& row = *m_task->GetTaskRecord();
  const std::string ofTask = "TaskID = " + std::to_string(row.GetID());
  const std::string sections = test::ReadFileText(std::getenv("ZELKOR_STUB_SECTIONS"));
  const struct {
    int32_t limit;
    std::vector<int32_t> weights;
  } cases[] = {
      {2, {11, 12}}, {3, {11, 12, 21}}, {0, {11}}, {6, {11, 12, 21, 22, 31, 32}}, {7, {11, 12, 21, 22, 31, 32}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    row.SetHypothesesCountMax(c.limit);
    ASSERT_TRUE(m_task->Save());
    GridRunRecord run;
    ASSERT_TRUE(PrepareGridFolder(Request(3), Metabase(), *m_task, run));
    for (int32_t index = 1; index <= 3; ++index)
      ASSERT_TRUE(WriteJobFile(folder, index, 0, 5, run, {}, WeightedJobSections(sections, index)));
    test::ErrorLogWatch errors;
    std::vector<GridPoolerJob> jobs;
    ASSERT_TRUE(GatherGridResults(Request(3), Metabase(), *m_task, jobs)) << errors.NewText();
    const auto kept = static_cast<int32_t>(c.weights.size());
    ASSERT_EQ(Hypotheses(), kept);
    EXPECT_EQ(Ords(), NumbersUpTo(kept));
    std::vector<int32_t> weights;
    for (int32_t ord = 1; ord <= kept; ++ord)
      weights.push_back(Counted("tiHypothesis", "Weight", ofTask + " AND Ord = " + std::to_string(ord)));
    EXPECT_EQ(weights, c.weights);
    EXPECT_EQ(Counted("tiLiteralI", "Count(*)", ofTask), kept);
    EXPECT_EQ(Counted("tiLiteralI", "Count(DISTINCT HypothesisID)",
                      ofTask + " AND HypothesisID IN (SELECT HypothesisID FROM tiHypothesis)"),
              kept);
    const bool stopped = kept >= std::max(c.limit, 1);
    EXPECT_EQ(Counted("taTask", "TaskGenerationStatus", ofTask), stopped ? kTaskInterrupted : kTaskSolved);
    EXPECT_EQ(StoredText("taTask", "GenerationMsg", ofTask).find("Too many hypotheses found!") != std::string::npos,
              stopped);
  }
}

// A gather while another process holds the metabase in an open write
// transaction (a gather stopped inside its store, say): it gives up after
// the driver's busy timeout, tried a few times, not minutes of it, says
// that the metabase is locked by another process and lists no job as
// missing its file. Once the transaction is gone the folder stores.
// (SQLite alone: a PostgreSQL statement waits for the rows it needs, not
// for the whole database.)
using GridPoolerLockedMetabaseTest = GridPoolerTest;
TEST_P(GridPoolerLockedMetabaseTest, AGatherMeetingALockedMetabaseSaysSo) {
  ASSERT_TRUE(MakeTask());
  const std::string folder = m_dir.Path().string();
  GridRunRecord run;
  ASSERT_TRUE(PrepareGridFolder(Request(1), Metabase(), *m_task, run));
  ASSERT_TRUE(WriteJobFile(folder, 1, 0, 5, run));
  ASSERT_TRUE(m_db->BeginTransaction());
  Execute("UPDATE tpParamsDB SET longValue = longValue WHERE Name = 'TaskGenLock'");
  test::ErrorLogWatch errors;
  std::vector<GridPoolerJob> jobs;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(GatherGridResults(Request(1), Metabase(), *m_task, jobs));
  const std::string printed = testing::internal::GetCapturedStdout();
  m_db->RollbackTransaction();
  EXPECT_NE(errors.NewText().find("is locked by another process"), std::string::npos) << errors.NewText();
  EXPECT_EQ(printed.find("no result file"), std::string::npos) << printed;
  EXPECT_EQ(Hypotheses(), 2);
  EXPECT_TRUE(GatherGridResults(Request(1), Metabase(), *m_task, jobs));
}

ZELKOR_ON_BOTH_DRIVERS(GridPoolerTest);
ZELKOR_ON_SQLITE(GridPoolerLockedMetabaseTest);

} // namespace
} // namespace zelkor
