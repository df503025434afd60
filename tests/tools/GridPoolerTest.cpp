// The pooler over a real metabase and real worker processes (a stand-in
// worker that hands back the table sections it is given): every job's rows
// land once in place of the task's earlier results, and a run with a failed
// job stores nothing.
#include "tools/GridPooler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../model/ObjectModelFixture.h"
#include "core/files/CExtStdioFile.h"
#include "core/process/LoadOptions.h"
#include "db/CDBColumnArray.h"
#include "db/CDBMetabase.h"
#include "db/DBTableUnit.h"
#include "model/CQZMetabase.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/tasks/CDBTask.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"
#include "tasks/CQZTask4ft.h"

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
    if (!task->Add())
      return false;
    m_task = task.release();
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
  void TearDown() override {
    ::unsetenv("ZELKOR_STUB_SECTIONS");
    ::unsetenv("ZELKOR_STUB_FAIL_JOB");
    ::unsetenv("ZELKOR_STUB_FAIL_GENERATION");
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
      {7, -1, "divides the task into no sub-task"},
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

// The position of the named column in the dump rows of the table's class.
template <class Row>
size_t ColumnIndex(const std::string& name) {
  CDBColumnArray columns(nullptr);
  Row().DeclareColumns(columns);
  for (size_t index = 0; index < columns.GetSize(); ++index)
    if (columns.GetAt(index).GetName() == name)
      return index;
  return columns.GetSize();
}

// The sections with the field of the first row after `header` replaced.
std::string WithField(std::string text, const std::string& header, size_t field, const std::string& value) {
  size_t begin = text.find('\n', text.find(header)) + 1;
  for (size_t skipped = 0; skipped < field; ++skipped)
    begin = text.find(',', begin) + 1;
  const size_t end = text.find_first_of(",\n", begin);
  return text.replace(begin, end - begin, value);
}

// A literal row in place of the empty literal section.
std::string WithLiteral(std::string text, const std::string& hypothesis, const std::string& definition) {
  CDBColumnArray columns(nullptr);
  CDBFTLiteral().DeclareColumns(columns);
  std::vector<std::string> fields(columns.GetSize(), "NULL");
  fields[0] = "1";
  fields[ColumnIndex<CDBFTLiteral>("HypothesisID")] = hypothesis;
  fields[ColumnIndex<CDBFTLiteral>("LiteralDID")] = definition;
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
  ASSERT_TRUE(other->Add());
  const std::string otherID = std::to_string(other.release()->GetTaskRecord()->GetID());
  const std::string taskID = std::to_string(m_task->GetTaskRecord()->GetID());
  const std::string sectionsPath = m_dir.File("sections.txt");
  const std::string sections = test::ReadFileText(sectionsPath);
  const size_t rows = sections.find("tiHypothesis: 2\n") + 16;
  const std::string firstRow = sections.substr(rows, sections.find('\n', rows) - rows + 1);
  const std::string firstHypothesis = firstRow.substr(0, firstRow.find(','));
  const size_t taskColumn = ColumnIndex<CDBHypothesis>("TaskID");
  const size_t freqA = ColumnIndex<CDBHypothesis>("FreqA");
  std::string doubled = sections;
  doubled.replace(doubled.find("tiHypothesis: 2\n"), 16, "tiHypothesis: 3\n" + firstRow);
  const std::string hypothesisRow = "the row " + firstHypothesis + " of the table 'tiHypothesis'";
  const struct {
    const char* name;
    std::string text;
    std::string reason;
  } kCases[] = {
      {"another task's", WithField(sections, "tiHypothesis:", taskColumn, otherID),
       hypothesisRow + " in its column 'TaskID' names the task " + otherID + ", not the job's task " + taskID},
      {"no task", WithField(sections, "tiHypothesis:", taskColumn, "NULL"),
       hypothesisRow + " in its column 'TaskID' names no task"},
      {"a task that does not exist", WithField(sections, "tiHypothesis:", taskColumn, "999999"),
       hypothesisRow + " in its column 'TaskID' names the task 999999, not the job's task " + taskID},
      {"a negative frequency", WithField(sections, "tiHypothesis:", freqA, "-5"),
       hypothesisRow + " in its column 'FreqA' holds the count -5"},
      {"a frequency beyond its column", WithField(sections, "tiHypothesis:", freqA, "2147483648"),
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

// A job that ran elsewhere: its result file in the run's folder, the
// task's two hypotheses as its sections.
bool WriteJobFile(const std::string& folder, int32_t index, int32_t status, uint64_t verifications) {
  SGridJobResult result;
  result.m_jobIndex = index;
  result.m_status = status;
  result.m_verifications = verifications;
  const std::string sections = test::ReadFileText(std::getenv("ZELKOR_STUB_SECTIONS"));
  return WriteJobResultFile(GridJobResultPath(folder, index), result,
                            [&](CExtStdioFile& file) { return file.WriteString(sections); });
}

TEST_P(GridPoolerTest, PrepareWritesTheInputsAndRemovesEarlierResultFiles) {
  ASSERT_TRUE(MakeTask());
  const std::string folder = m_dir.Path().string();
  ASSERT_TRUE(WriteJobFile(folder, 1, 0, 1));
  ASSERT_TRUE(WriteJobFile(folder, 12, 0, 1));
  std::ofstream(m_dir.File("TaskResult-x.txt")) << "not a job's\n";
  int32_t subTaskCount = 0;
  ASSERT_TRUE(PrepareGridFolder(Request(1), Metabase(), *m_task, subTaskCount));
  EXPECT_EQ(subTaskCount, -1);
  const GridPoolerFiles files = GridPoolerInputFiles(Request(1));
  EXPECT_TRUE(std::filesystem::is_regular_file(files.description));
  EXPECT_TRUE(std::filesystem::is_regular_file(files.bitStringCache));
  EXPECT_FALSE(std::filesystem::exists(GridJobResultPath(folder, 1)));
  EXPECT_FALSE(std::filesystem::exists(GridJobResultPath(folder, 12)));
  EXPECT_TRUE(std::filesystem::exists(m_dir.File("TaskResult-x.txt")));
}

TEST_P(GridPoolerTest, GatherStoresEveryJobsFileAndSumsTheVerifications) {
  ASSERT_TRUE(MakeTask());
  const std::string folder = m_dir.Path().string();
  for (int32_t index = 1; index <= 3; ++index)
    ASSERT_TRUE(WriteJobFile(folder, index, 0, 10 * index));
  test::ErrorLogWatch errors;
  std::vector<GridPoolerJob> jobs;
  ASSERT_TRUE(GatherGridResults(Request(3), Metabase(), *m_task, jobs)) << errors.NewText();
  EXPECT_EQ(Hypotheses(), 6);
  EXPECT_EQ(Counted("tiHypothesis", "Count(DISTINCT HypothesisID)", "1 = 1"), 6);
  const CDBTask* row = m_task->GetTaskRecord();
  EXPECT_EQ(row->GetGenerationNrOfTests(), 60);
  EXPECT_EQ(row->GetGenerationStatus(), kTaskSolved);
  EXPECT_TRUE(row->IsHypothesisGenerated());
  // The row as stored.
  const std::string thisTask = "TaskID = " + std::to_string(row->GetID());
  EXPECT_EQ(Counted("taTask", "TaskGenerationStatus", thisTask), kTaskSolved);
  EXPECT_EQ(Counted("taTask", "GenerationNrOfTests", thisTask), 60);
}

// A job the scheduler cancelled leaves no file, a failed one its status:
// nothing of the run is stored, and the task keeps the results and the
// row of the gather before it.
TEST_P(GridPoolerTest, GatherWithAMissingOrFailedJobKeepsTheEarlierResults) {
  struct Case {
    const char* what;
    int32_t secondJobStatus; // 1: no file at all
    const char* reason;
  };
  ASSERT_TRUE(MakeTask());
  const std::string folder = m_dir.Path().string();
  for (int32_t index = 1; index <= 3; ++index)
    ASSERT_TRUE(WriteJobFile(folder, index, 0, 5));
  std::vector<GridPoolerJob> earlier;
  ASSERT_TRUE(GatherGridResults(Request(3), Metabase(), *m_task, earlier));
  const std::string thisTask = "TaskID = " + std::to_string(m_task->GetTaskRecord()->GetID());
  for (const Case& c : {Case{"no file", 1, "is missing or does not read"}, Case{"failed", -6, "status -6"}}) {
    SCOPED_TRACE(c.what);
    for (int32_t index : {1, 3})
      ASSERT_TRUE(WriteJobFile(folder, index, 0, 7));
    std::filesystem::remove(GridJobResultPath(folder, 2));
    if (c.secondJobStatus != 1) {
      ASSERT_TRUE(WriteJobFile(folder, 2, c.secondJobStatus, 7));
    }
    test::ErrorLogWatch errors;
    std::vector<GridPoolerJob> jobs;
    EXPECT_FALSE(GatherGridResults(Request(3), Metabase(), *m_task, jobs));
    EXPECT_NE(errors.NewText().find("The job 2 failed"), std::string::npos) << errors.NewText();
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_NE(jobs[1].failure.find(c.reason), std::string::npos) << jobs[1].failure;
    EXPECT_TRUE(jobs[0].failure.empty() && jobs[2].failure.empty());
    EXPECT_FALSE(jobs[0].stored || jobs[1].stored || jobs[2].stored);
    EXPECT_EQ(Hypotheses(), 6);
    EXPECT_EQ(Counted("taTask", "GenerationNrOfTests", thisTask), 15);
    EXPECT_EQ(m_task->GetTaskRecord()->GetGenerationNrOfTests(), 15);
  }
}

ZELKOR_ON_BOTH_DRIVERS(GridPoolerTest);

} // namespace
} // namespace zelkor
