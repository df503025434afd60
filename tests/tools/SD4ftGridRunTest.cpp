// SD4ftGridRun started by the pooler on a small SD4ft task over the loans:
// the hypotheses it stores, with both tables and every cedent, are those
// of a brute-force reference that tries every combination and counts the
// tables row by row; with one job and with three jobs over a divided task,
// for each set construction.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AnalysedColumns.h"
#include "ResultFileText.h"
#include "SetDifferenceGridRun.h"
#include "WorkerCheckExpectations.h"
#include "core/files/AppLog.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/ProcessContext.h"
#include "db/DBTableUnit.h"
#include "db/TableCatalog.h"
#include "db/TextDump.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/ObjectOwnership.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CQZCategory.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZValueArray.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBAttributeGroup.h"
#include "schema/description/CDBCategory.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/results/CDBHypothesisDF.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBTask.h"
#include "support/ErrorLogWatch.h"
#include "support/ProgramProcess.h"
#include "support/TempDir.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTaskDF.h"
#include "tools/GridPooler.h"
#include "workers/common/GenerationBreak.h"
#include "workers/sd4ft/CDFTaskDF.h"

namespace zelkor {
namespace {

using SD4ftChoice = test::SetChoice;

// A hypothesis of the reference.
struct SD4ftExpected {
  int32_t firstSet, secondSet, antecedent, succedent;
  CFTCetnost first, second;
};

class SD4ftGridRunTest : public test::SetDifferenceLoansTest {
protected:
  static std::vector<SD4ftChoice> Choices(CQZAttribute* attribute, const CKartaVlastnosti* all) {
    return test::SetChoices(attribute, all);
  }

  // The task: first set paid, second set code (none for the
  // complement), antecedent district (may be empty), succedent clientid; no
  // condition. Quantifiers: "a" at least `firstBase` on the first set and
  // at least 1 on the second, and the confidences at least 0.2 apart. With
  // a higher base the second set and the succedent swap their attributes
  // and the confidences need not differ, so that some hypotheses remain.
  CQZTaskDF* MakeTask(int32_t construction, bool strict, int32_t firstBase = 1) {
    if (m_loans == nullptr && !MakeAttributes())
      return nullptr;
    if (firstBase > 1) {
      std::swap(m_code, m_client);
      m_pimDifference = 0.0;
    }
    auto made = std::make_unique<CQZTaskDF>("Loans " + std::to_string(++m_tasks), Root().TaskGroups().GetDefaultGroup(),
                                            m_loans);
    CQZTaskDF* task = AddAndHandOver(std::move(made));
    if (task == nullptr)
      return nullptr;
    CDBTaskDF* procedure = task->GetProcedureRecord();
    procedure->SetSdConstructionType(FindDBRow<CDBSDConstructionType>(construction, GetGlobalMetabaseTables()));
    procedure->SetStrictDisjunction(strict);
    m_construction = construction;
    m_strict = strict;
    m_firstBase = firstBase;
    if (!AddTaskLiteral(*task, 5, m_paid) || (construction != 3 && !AddTaskLiteral(*task, 6, m_code)) ||
        !AddTaskLiteral(*task, 2, m_district) || !AddTaskLiteral(*task, 3, m_client))
      return nullptr;
    // The antecedent and the second set may be empty.
    for (int32_t type : {2, 6}) {
      auto* cedent = static_cast<CQZFTCedentSettings*>(task->GetCedentSettingsArray(type).GetAt(0));
      cedent->GetCedentRecord()->SetLengths(0, 1);
      if (!cedent->Save())
        return nullptr;
    }
    for (int32_t i = 0; i < task->GetQuantifiers().GetSize(); ++i) {
      CDBDFQuantifierSettings* row = task->GetQuantifiers().GetSetting(i)->GetQuantifierRecord();
      row->SetValuePar(row->GetSourceType()->GetID() == 1 ? firstBase : 1);
    }
    if (AddQuantifier(*task, 4, 6, 5, m_pimDifference, 4) == nullptr || !task->Save() || !procedure->Save())
      return nullptr;
    return task;
  }
  static CQZDFQuantifierSettings* AddQuantifier(CQZTaskDF& task, int32_t type, int32_t mode, int32_t relation,
                                                double value, int32_t units) {
    return test::AddSetQuantifier<CQZDFQuantifierSettings, CDBDFQuantifierType, CDBDFQuantifierValueType>(task, type, mode, relation, value, units);
  }

  // Every combination, its tables counted row by row, the quantifiers
  // tested directly.
  std::vector<SD4ftExpected> Reference(int32_t rows) {
    std::vector<SD4ftExpected> found;
    for (const SD4ftChoice& first : Choices(m_paid, nullptr))
      for (const SD4ftChoice& second : Choices(m_construction == 3 ? nullptr : m_code, m_allRowsCard.get()))
        for (const SD4ftChoice& antecedent : Choices(m_district, m_allRowsCard.get()))
          for (const SD4ftChoice& succedent : Choices(m_client, nullptr))
            Try(rows, first, second, antecedent, succedent, found);
    return found;
  }
  void Try(int32_t rows, const SD4ftChoice& first, const SD4ftChoice& second, const SD4ftChoice& antecedent,
           const SD4ftChoice& succedent, std::vector<SD4ftExpected>& found) {
    SD4ftExpected hypothesis{first.categoryID, second.categoryID, antecedent.categoryID, succedent.categoryID, {}, {}};
    int32_t secondRows = 0, shared = 0, sameRows = 0;
    for (int32_t row = 0; row < rows; ++row) {
      const bool inFirst = first.card->IsSet(row);
      const bool inSecond = second.card->IsSet(row);
      secondRows += inSecond ? 1 : 0;
      shared += inFirst && inSecond ? 1 : 0;
      sameRows += inFirst == inSecond ? 1 : 0;
      const bool base2 = m_construction == 3 ? !inFirst : m_construction == 2 ? inSecond && inFirst : inSecond;
      const bool inA = antecedent.card->IsSet(row);
      const bool inS = succedent.card->IsSet(row);
      for (auto [in, table] : {std::pair{inFirst, &hypothesis.first}, std::pair{base2, &hypothesis.second}})
        if (in)
          ++(inA ? (inS ? table->a : table->b) : (inS ? table->c : table->d));
    }
    if (secondRows == 0 || m_construction != 3) {
      // An empty second set, and sets that may not be compared, are skipped.
      const bool equal = m_construction == 2 ? shared == secondRows && shared == Count(first) : sameRows == rows;
      if (secondRows == 0 || (m_strict ? (m_construction == 2 || shared > 0) : equal))
        return;
    }
    const CFTCetnost& t1 = hypothesis.first;
    const CFTCetnost& t2 = hypothesis.second;
    if (t1.a < m_firstBase || t2.a < 1)
      return;
    const double pim1 = t1.a / static_cast<double>(t1.a + t1.b);
    const double pim2 = t2.a / static_cast<double>(t2.a + t2.b);
    if (std::fabs(pim1 - pim2) >= m_pimDifference)
      found.push_back(hypothesis);
  }
  static int32_t Count(const SD4ftChoice& choice) { return choice.card->Count(); }

  // The stored hypotheses of the task matching the expected one exactly.
  int32_t Stored(int32_t taskID, const SD4ftExpected& h) {
    std::string where = "TaskID = " + std::to_string(taskID);
    where += " AND HypothesisID IN (SELECT HypothesisID FROM tiHypothesisDF WHERE " + Cells("First", h.first) +
             " AND " + Cells("Second", h.second) + ")";
    for (auto [type, category] :
         {std::pair{5, h.firstSet}, std::pair{6, h.secondSet}, std::pair{2, h.antecedent}, std::pair{3, h.succedent}})
      where += " AND " + Literal(type, category);
    where += " AND 0 = (SELECT Count(*) FROM tiLiteralI l WHERE l.HypothesisID = tiHypothesis.HypothesisID AND "
             "l.CedentTypeID = 4)";
    return Counted("tiHypothesis", "Count(*)", where);
  }
  static std::string Cells(const std::string& set, const CFTCetnost& t) {
    return set + "FreqA = " + std::to_string(t.a) + " AND " + set + "FreqB = " + std::to_string(t.b) + " AND " + set +
           "FreqC = " + std::to_string(t.c) + " AND " + set + "FreqD = " + std::to_string(t.d);
  }
  static std::string Literal(int32_t cedentType, int32_t category) {
    return test::StoredCedentIs(cedentType, category);
  }

  void RunAndCompare(int32_t construction, bool strict, int32_t firstBase = 1) {
    ASSERT_TRUE(Ready());
    LoadWithCatalog();
    CQZTaskDF* task = MakeTask(construction, strict, firstBase);
    ASSERT_NE(task, nullptr);
    const int32_t taskID = task->GetTaskRecord()->GetID();
    const int32_t rows = PrepareReference(taskID);
    ASSERT_GT(rows, 0);
    const std::vector<SD4ftExpected> expected = Reference(rows);
    ASSERT_FALSE(expected.empty());
    for (const int32_t jobs : {1, 3}) {
      SCOPED_TRACE(testing::Message() << "construction " << construction << ", jobs " << jobs);
      test::ErrorLogWatch errors;
      // Three jobs share the sub-tasks of the task's first ten length
      // settings, one job holding two of them.
      const GridPoolerRequest request = test::SetDifferenceRequest(ZELKOR_SD4FT_GRID_RUN, m_dir.Path().string(), jobs, 10);
      std::vector<GridPoolerJob> ran;
      const bool run = RunGridPooler(request, Metabase(), *task, ran);
      for (const GridPoolerJob& job : ran)
        EXPECT_TRUE(job.stored && job.result.m_status == 0)
            << job.jobID << ": " << testing::PrintToString(job.result.m_log);
      ASSERT_TRUE(run) << errors.NewText();
      EXPECT_EQ(Counted("tiHypothesis", "Count(*)", "TaskID = " + std::to_string(taskID)),
                static_cast<int32_t>(expected.size()));
      for (const SD4ftExpected& h : expected)
        EXPECT_EQ(Stored(taskID, h), 1) << "first set " << h.firstSet << ", second set " << h.secondSet
                                        << ", antecedent " << h.antecedent << ", succedent " << h.succedent;
      EXPECT_EQ(OrdsOutOfPlace(taskID), 0) << "the run's hypotheses are numbered 1..n in job order";
    }
    ReleaseReference();
  }
  // The task's hypotheses whose number is not their place in key order
  // (the jobs' keys follow each other: job order, then each job's order).
  int32_t OrdsOutOfPlace(int32_t taskID) {
    return Counted("tiHypothesis h", "Count(*)",
                   "h.TaskID = " + std::to_string(taskID) +
                       " AND h.Ord <> (SELECT Count(*) FROM tiHypothesis k WHERE k.TaskID = h.TaskID AND "
                       "k.HypothesisID <= h.HypothesisID)");
  }

  int32_t m_firstBase = 1;
  double m_pimDifference = 0.2;
};

TEST_P(SD4ftGridRunTest, FirstVersusSecondSet) { RunAndCompare(1, false); }
TEST_P(SD4ftGridRunTest, FirstVersusFirstAndSecondSet) { RunAndCompare(2, false); }
// Strict disjunction does not apply to the complement.
TEST_P(SD4ftGridRunTest, FirstSetVersusItsComplement) { RunAndCompare(3, true); }
// A lower bound on "a" of the first set prunes the cedents where it holds:
// the run gives the reference's set filtered by that bound.
TEST_P(SD4ftGridRunTest, ABaseOnTheFirstSetPrunesOnlyWhereItHolds) { RunAndCompare(1, false, 2); }

// Two tasks pooled in turn into one metabase (A, B, A, B), with one job
// and with three jobs under TaskSubMode 0 and 1: every run stores the
// reference's hypotheses once, each literal, coefficient and cedent links,
// the other task's results stay, and the task row holds the run's status
// and the verifications summed over its jobs.
TEST_P(SD4ftGridRunTest, RerunsOfTwoTasksStoreEachHypothesisOnceAndLinked) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDF* tasks[] = {MakeTask(1, false), MakeTask(1, false)};
  ASSERT_TRUE(tasks[0] != nullptr && tasks[1] != nullptr);
  const int32_t rows = PrepareReference(tasks[0]->GetTaskRecord()->GetID());
  const std::vector<SD4ftExpected> expected = Reference(rows);
  ASSERT_FALSE(expected.empty());
  struct Run {
    int32_t task, jobs, mode;
  };
  const Run runs[] = {{0, 1, -1}, {1, 3, 0}, {0, 3, 1}, {1, 1, -1}, {0, 1, -1}, {1, 3, 1}, {0, 3, 0}};
  int64_t wholeRunTests = 0;
  for (const Run& run : runs) {
    SCOPED_TRACE(testing::Message() << "task " << run.task << ", jobs " << run.jobs << ", mode " << run.mode);
    CQZTaskDF* task = tasks[run.task];
    const int32_t taskID = task->GetTaskRecord()->GetID();
    GridPoolerRequest request = test::SetDifferenceRequest(ZELKOR_SD4FT_GRID_RUN, m_dir.Path().string(), run.jobs, 10);
    request.taskSubMode = run.mode;
    test::ErrorLogWatch errors;
    std::vector<GridPoolerJob> ran;
    ASSERT_TRUE(RunGridPooler(request, Metabase(), *task, ran)) << errors.NewText();
    // Only the second task has not run before the first run ends.
    for (const CQZTaskDF* each : tasks) {
      const bool hasRun = each == task || &run != &runs[0];
      EXPECT_EQ(Counted("tiHypothesis", "Count(*)", "TaskID = " + std::to_string(each->GetTaskRecord()->GetID())),
                hasRun ? static_cast<int32_t>(expected.size()) : 0);
    }
    for (const SD4ftExpected& h : expected)
      EXPECT_EQ(Stored(taskID, h), 1) << "first set " << h.firstSet << ", antecedent " << h.antecedent;
    EXPECT_EQ(Counted("tiCoefficient", "Count(*)",
                      "LiteralIID IS NULL OR TaskID IS NULL OR LiteralIID NOT IN (SELECT LiteralIID FROM tiLiteralI)"),
              0);
    EXPECT_EQ(Counted("tiLiteralI", "Count(*)",
                      "LiteralDID IS NULL OR HypothesisID NOT IN (SELECT HypothesisID FROM tiHypothesis) OR "
                      "LiteralIID NOT IN (SELECT LiteralIID FROM tiCoefficient)"),
              0);
    EXPECT_EQ(Counted("tiHypothesis", "Count(*)", "TaskID IS NULL"), 0);
    EXPECT_EQ(Counted("tiHypothesis", "Count(DISTINCT HypothesisID)", "1 = 1"), Counted("tiHypothesis", "Count(*)", "1 = 1"));
    const std::string ofTask = "TaskID = " + std::to_string(taskID);
    EXPECT_EQ(Counted("taTask", "TaskGenerationStatus", ofTask), kTaskSolved);
    EXPECT_EQ(Counted("taTask", "HypothesisGenerated", ofTask), 1);
    const int64_t tests = task->GetTaskRecord()->GetGenerationNrOfTests();
    EXPECT_EQ(Counted("taTask", "GenerationNrOfTests", ofTask), static_cast<int32_t>(tests));
    if (wholeRunTests == 0)
      wholeRunTests = tests;
    EXPECT_EQ(tests, wholeRunTests);
  }
  EXPECT_GT(wholeRunTests, 0);
  ReleaseReference();
}

// A run with a failing job (one killed, one ending with -3) stores nothing:
// the task keeps its earlier results and row, and the failing job is named
// with its reason and log.
TEST_P(SD4ftGridRunTest, AFailingJobLeavesTheEarlierResultsAndRow) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDF* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  const int32_t taskID = task->GetTaskRecord()->GetID();
  const std::string ofTask = "TaskID = " + std::to_string(taskID);
  std::vector<GridPoolerJob> ran;
  {
    test::ErrorLogWatch errors;
    ASSERT_TRUE(RunGridPooler(test::SetDifferenceRequest(ZELKOR_SD4FT_GRID_RUN, m_dir.Path().string(), 1, 10),
                              Metabase(), *task, ran))
        << errors.NewText();
  }
  const int32_t hypotheses = Counted("tiHypothesis", "Count(*)", ofTask);
  const int32_t literals = Counted("tiLiteralI", "Count(*)", ofTask);
  const int32_t tests = Counted("taTask", "GenerationNrOfTests", ofTask);
  ASSERT_GT(hypotheses, 0);
  struct Case {
    const char* name;
    const char* script;
    const char* reason;
  };
  // Stand-in workers: one killed by a signal, one that writes a result
  // file of status -3 (the status of a divider that cannot divide) and
  // ends with 1.
  const Case cases[] = {
      {"a killed job", "kill -9 $$\n", "was ended by signal 9"},
      {"a job ending with -3", "printf '[SubInfo]\\n1,-3,1,0,0,0\\n[SubLog]\\n#Divider failed\\n\\n' > \"$3\"\nexit 1\n",
       "ended with status -3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string worker = m_dir.File("worker.sh");
    std::FILE* file = std::fopen(worker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "#!/bin/sh\n%s", c.script);
    ASSERT_EQ(std::fclose(file), 0);
    ASSERT_EQ(::chmod(worker.c_str(), 0755), 0);
    const GridPoolerRequest request = test::SetDifferenceRequest(worker, m_dir.Path().string(), 3, 10);
    test::ErrorLogWatch errors;
    EXPECT_FALSE(RunGridPooler(request, Metabase(), *task, ran));
    const std::string logged = errors.NewText();
    EXPECT_NE(logged.find(std::string("The job 1 failed: it ") + c.reason), std::string::npos) << logged;
    ASSERT_FALSE(ran.empty());
    EXPECT_FALSE(ran[0].stored);
    EXPECT_EQ(Counted("tiHypothesis", "Count(*)", ofTask), hypotheses);
    EXPECT_EQ(Counted("tiLiteralI", "Count(*)", ofTask), literals);
    EXPECT_EQ(Counted("taTask", "GenerationNrOfTests", ofTask), tests);
    EXPECT_EQ(Counted("taTask", "TaskGenerationStatus", ofTask), kTaskSolved);
  }
}

// A run whose jobs run elsewhere, as a scheduler runs them: prepare, the
// worker started once per job with its positional arguments and the run's
// mark, then gather. The honest files store with the hypotheses numbered
// 1..n; a file naming what the task's results cannot hold (another task's
// literal setting, a category of another attribute than its literal's,
// SD4ft counts the data's rows cannot hold) stores nothing, and the task
// keeps the results and the row of the gather before.
TEST_P(SD4ftGridRunTest, GatherStoresTheRunsJobsAndRefusesWhatTheTaskCannotHold) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDF* task = MakeTask(1, false);
  CQZTaskDF* other = MakeTask(1, false);
  ASSERT_TRUE(task != nullptr && other != nullptr);
  const int32_t taskID = task->GetTaskRecord()->GetID();
  const std::string folder = m_dir.Path().string();
  const GridPoolerRequest request = test::SetDifferenceRequest(ZELKOR_SD4FT_GRID_RUN, folder, 3, 10);
  GridRunRecord run;
  ASSERT_TRUE(PrepareGridFolder(request, Metabase(), *task, run));
  const GridPoolerFiles files = GridPoolerInputFiles(request);
  for (int32_t index = 1; index <= 3; ++index) {
    std::vector<std::string> arguments =
        GridWorkerArguments(request, taskID, run.taskSubCount, index, files, GridJobResultPath(folder, index), 0);
    // No pooler waits for a message: the positional arguments, the mark.
    arguments.resize(12);
    arguments.push_back("GridRun:" + run.mark);
    arguments.erase(arguments.begin());
    std::string errors;
    ASSERT_EQ(test::RunProgramProcess(ZELKOR_SD4FT_GRID_RUN, arguments, m_dir.File("errors.txt"), errors), 0)
        << errors;
  }
  test::ErrorLogWatch watch;
  std::vector<GridPoolerJob> jobs;
  ASSERT_TRUE(GatherGridResults(request, Metabase(), *task, jobs)) << watch.NewText();
  const std::string ofTask = "TaskID = " + std::to_string(taskID);
  const int32_t hypotheses = Counted("tiHypothesis", "Count(*)", ofTask);
  const int32_t literals = Counted("tiLiteralI", "Count(*)", ofTask);
  const int32_t tests = Counted("taTask", "GenerationNrOfTests", ofTask);
  ASSERT_GT(hypotheses, 1);
  EXPECT_EQ(OrdsOutOfPlace(taskID), 0);

  // The first job that found something, its file as the worker wrote it.
  int32_t found = 0;
  std::string original;
  for (int32_t index = 1; index <= 3 && found == 0; ++index) {
    original = test::ReadFileText(GridJobResultPath(folder, index));
    if (original.find("tiLiteralI: 0\n") == std::string::npos)
      found = index;
  }
  ASSERT_NE(found, 0);
  const size_t literalDefinition = test::ColumnIndex<CDBFTLiteral>("LiteralDID");
  const size_t coefficientLiteral = test::ColumnIndex<CDBFTCoefficient>("LiteralIID");
  const size_t coefficientCategory = test::ColumnIndex<CDBFTCoefficient>("CategoryID");
  const size_t firstFreqA = test::ColumnIndex<CDBHypothesisDF>("FirstFreqA");
  // Another task's literal setting, and a category of an attribute that is
  // not the first coefficient's literal's.
  const CDBFTLiteralSettings* otherLiteral =
      static_cast<CQZFTCedentSettings*>(other->GetCedentSettingsArray(5).GetAt(0))->GetLiterals().GetLiteral(0)->GetLiteralRecord();
  const std::string coefficientLiteralID = test::FieldOf(original, "tiCoefficient: ", coefficientLiteral);
  const int32_t firstCategory = std::stoi(test::FieldOf(original, "tiCoefficient: ", coefficientCategory));
  const CDBCategory* category = FindDBRow<CDBCategory>(firstCategory, GetGlobalMetabaseTables());
  ASSERT_NE(category, nullptr);
  std::string foreignCategory;
  for (const CQZAttribute* attribute : {m_paid, m_code, m_district, m_client})
    if (attribute->GetRecord() != category->GetAttribute() && foreignCategory.empty())
      foreignCategory = std::to_string(attribute->Categories().GetCategory(0)->GetRecord()->GetID());
  const int32_t rows = m_paid->GetRecordCount();
  const struct {
    const char* name;
    std::string text;
    std::string reason;
  } cases[] = {
      {"another task's literal setting",
       test::WithField(original, "tiLiteralI: ", literalDefinition, std::to_string(otherLiteral->GetID())),
       "in its column 'LiteralDID' names the row " + std::to_string(otherLiteral->GetID()) +
           ", a setting of another task than the job's"},
      {"a category of another attribute", test::WithField(original, "tiCoefficient: ", coefficientCategory, foreignCategory),
       "in its column 'CategoryID' names the row " + foreignCategory + ", a category of another attribute than its literal's"},
      {"a negative count", test::WithField(original, "tiHypothesisDF: ", firstFreqA, "-5"),
       "in its column 'FirstFreqA' holds the count -5, which the data's " + std::to_string(rows) + " rows cannot hold"},
      {"a count past the data's rows", test::WithField(original, "tiHypothesisDF: ", firstFreqA, std::to_string(rows + 1)),
       "holds the count " + std::to_string(rows + 1)},
      {"the largest count", test::WithField(original, "tiHypothesisDF: ", firstFreqA, "2147483647"),
       "holds the count 2147483647"},
  };
  ASSERT_FALSE(coefficientLiteralID.empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(GridJobResultPath(folder, found), std::ios::trunc) << c.text;
    test::ErrorLogWatch errors;
    EXPECT_FALSE(GatherGridResults(request, Metabase(), *task, jobs));
    EXPECT_NE(errors.NewText().find("The job " + std::to_string(found) + " failed: its result file"),
              std::string::npos);
    EXPECT_NE(errors.NewText().find(c.reason), std::string::npos) << errors.NewText();
    EXPECT_EQ(Counted("tiHypothesis", "Count(*)", ofTask), hypotheses);
    EXPECT_EQ(Counted("tiLiteralI", "Count(*)", ofTask), literals);
    EXPECT_EQ(Counted("taTask", "GenerationNrOfTests", ofTask), tests);
    EXPECT_EQ(Counted("taTask", "TaskGenerationStatus", ofTask), kTaskSolved);
    EXPECT_EQ(OrdsOutOfPlace(taskID), 0);
  }
  std::ofstream(GridJobResultPath(folder, found), std::ios::trunc) << original;
  EXPECT_TRUE(GatherGridResults(request, Metabase(), *task, jobs)) << "the files as the workers wrote them";
  EXPECT_EQ(Counted("tiHypothesis", "Count(*)", ofTask), hypotheses);
}

// A prepare that is refused leaves its folder as it was: the earlier run's
// files stay, and no description or cache of the refused run is left,
// whether the division lacks its size or the data cannot be read.
TEST_P(SD4ftGridRunTest, ARefusedPrepareLeavesTheFolderAsItWas) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDF* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  const std::string folder = m_dir.Path().string();
  const auto folderFiles = [&folder] {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      files[entry.path().filename().string()] = test::ReadFileText(entry.path().string());
    return files;
  };
  for (const char* name : {"TaskDescription.txt", "BitStringCache.bin", "GridRun.txt", "TaskResult-1.txt"})
    std::ofstream(m_dir.File(name)) << "an earlier run's " << name << "\n";
  const std::map<std::string, std::string> earlier = folderFiles();
  GridPoolerRequest withoutSize = test::SetDifferenceRequest(ZELKOR_SD4FT_GRID_RUN, folder, 3, 10);
  withoutSize.taskSubArraySize = -1;
  const struct {
    const char* what;
    std::function<bool()> spoil;
    GridPoolerRequest request;
    const char* reason;
  } cases[] = {
      {"a division without its size", [] { return true; }, withoutSize,
       "the TaskSubMode 0 is given without its TaskSubArraySize"},
      {"data that cannot be read",
       [this] {
         // The cards the attributes' categories were made with go, so that
         // prepare reads the data again.
         for (CQZAttribute* attribute : {m_paid, m_code, m_district, m_client})
           attribute->ReleaseBitStrings();
         return m_data->Execute("DROP VIEW clientloans") && m_data->Execute("DROP TABLE loans");
       },
       test::SetDifferenceRequest(ZELKOR_SD4FT_GRID_RUN, folder, 1, 10), "cannot be built"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.spoil());
    test::ErrorLogWatch errors;
    GridRunRecord run;
    EXPECT_FALSE(PrepareGridFolder(c.request, Metabase(), *task, run));
    EXPECT_NE(errors.NewText().find(c.reason), std::string::npos) << errors.NewText();
    EXPECT_EQ(folderFiles(), earlier);
  }
}

// A worker whose description holds no task of its procedure says so in
// its job log under its procedure's code: SDKLGridRun as "DKGridRun".
TEST_P(SD4ftGridRunTest, AJobWithoutItsTaskNamesItsProcedure) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDF* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  std::vector<GridPoolerJob> ran;
  test::ErrorLogWatch errors;
  EXPECT_FALSE(RunGridPooler(test::SetDifferenceRequest(ZELKOR_SDKL_GRID_RUN, m_dir.Path().string(), 1, 10),
                             Metabase(), *task, ran));
  ASSERT_EQ(ran.size(), 1u);
  ASSERT_FALSE(ran[0].result.m_log.empty());
  EXPECT_TRUE(ran[0].result.m_log[0].starts_with("DKGridRun::OnNewDocument() - No task to run ("))
      << testing::PrintToString(ran[0].result.m_log);
}

// The section headers of a result file, in order, each followed by a blank.
std::string SectionHeaders(const std::string& text) {
  std::string headers;
  std::string table;
  int32_t count = 0;
  for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    const std::string line = text.substr(at, text.find('\n', at) - at);
    if (line.starts_with('[') || (ParseSectionHeader(line, table, count) && !line.starts_with('#')))
      headers += (line.starts_with('[') ? line : table) + " ";
  }
  return headers;
}

// HypothesesCountMax ends the run when the stored count reaches it: a
// limit of 1, and of 0 (no "no limit"), at the first stored hypothesis.
TEST_P(SD4ftGridRunTest, TheHypothesisLimitEndsTheRun) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  for (const int32_t limit : {1, 0}) {
    SCOPED_TRACE(limit);
    CQZTaskDF* task = MakeTask(1, false);
    ASSERT_NE(task, nullptr);
    task->GetTaskRecord()->SetHypothesesCountMax(limit);
    ASSERT_TRUE(task->Save());
    GridPoolerRequest request;
    request.workerProgram = ZELKOR_SD4FT_GRID_RUN;
    request.folder = m_dir.Path().string();
    std::vector<GridPoolerJob> ran;
    test::ErrorLogWatch errors;
    ASSERT_TRUE(RunGridPooler(request, Metabase(), *task, ran)) << errors.NewText();
    const std::string ofTask = "TaskID = " + std::to_string(task->GetTaskRecord()->GetID());
    EXPECT_EQ(Counted("tiHypothesis", "Count(*)", ofTask), 1);
    // The job's stop reaches the task row: interrupted, with the job's
    // message.
    EXPECT_EQ(Counted("taTask", "TaskGenerationStatus", ofTask), kTaskInterrupted);
    EXPECT_FALSE(task->GetTaskRecord()->GetGenerationMsg().empty());
    EXPECT_EQ(Counted("taTask", "Count(*)", ofTask + " AND GenerationMsg = '" +
                                               task->GetTaskRecord()->GetGenerationMsg() + "'"),
              1);
    EXPECT_NE(task->GetTaskRecord()->GetGenerationMsg().find("Too many hypotheses found!"), std::string::npos);
    // The message travelled as a line of the job's log; the file holds the
    // status block and the 22 result tables, no task row.
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].result.GenerationMessages(), std::vector<std::string>{task->GetTaskRecord()->GetGenerationMsg()});
    std::string expected;
    for (const std::string_view table : GetTableCatalog().resultSections)
      expected += std::string(table) + " ";
    EXPECT_EQ(SectionHeaders(test::ReadFileText(ran[0].resultPath)), "[SubInfo] [SubLog] " + expected);
  }
}

// Three jobs sharing a run keep the limit as one job's run does, though
// each job stops at its own count: the first hypothesis in job order is
// kept and the task is marked interrupted with the limit's message.
TEST_P(SD4ftGridRunTest, SeveralJobsKeepTheHypothesisLimitOfTheRun) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDF* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  task->GetTaskRecord()->SetHypothesesCountMax(1);
  ASSERT_TRUE(task->Save());
  const int32_t taskID = task->GetTaskRecord()->GetID();
  const std::string ofTask = "TaskID = " + std::to_string(taskID);
  for (const int32_t jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    std::vector<GridPoolerJob> ran;
    test::ErrorLogWatch errors;
    ASSERT_TRUE(RunGridPooler(test::SetDifferenceRequest(ZELKOR_SD4FT_GRID_RUN, m_dir.Path().string(), jobs, 10),
                              Metabase(), *task, ran))
        << errors.NewText();
    int32_t found = 0;
    for (const GridPoolerJob& job : ran) {
      const std::string text = test::ReadFileText(job.resultPath);
      found += std::atoi(text.c_str() + text.find("tiHypothesis: ") + 14);
    }
    EXPECT_EQ(Counted("tiHypothesis", "Count(*)", ofTask), 1);
    EXPECT_EQ(OrdsOutOfPlace(taskID), 0);
    EXPECT_EQ(Counted("taTask", "TaskGenerationStatus", ofTask), kTaskInterrupted);
    EXPECT_NE(task->GetTaskRecord()->GetGenerationMsg().find("Too many hypotheses found!"), std::string::npos);
    if (jobs == 3) {
      EXPECT_GT(found, 1) << "the jobs found more than the limit between them";
    }
  }
}

// The procedure's checks refuse a task with their message; the job ends
// with the check status and the message in its log.
TEST_P(SD4ftGridRunTest, TheChecksRefuseWithTheirMessage) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  auto removeLiterals = [](CQZTaskDF& task, int32_t type) { return test::EmptyFirstPartialCedent(task, type); };
  struct Case {
    const char* message;
    int32_t construction;
    bool strict;
    std::function<bool(CQZTaskDF&)> spoil;
  };
  const Case cases[] = {
      {"There must be at least one literal either in the first or the second set!", 1, false,
       [&](CQZTaskDF& task) { return removeLiterals(task, 5) && removeLiterals(task, 6); }},
      {"There must be at least one literal in the first set and minimal length cannot be zero!", 1, false,
       [&](CQZTaskDF& task) { return removeLiterals(task, 5); }},
      {"There must be at least one literal in succedent and minimal length cannot be zero!", 1, false,
       [&](CQZTaskDF& task) { return removeLiterals(task, 3); }},
      {"The second set must be empty in the sets construction mode of 'Set1 versus not Set1'.", 3, false,
       [&](CQZTaskDF& task) { return AddTaskLiteral(task, 6, m_code); }},
      {"Combination of the Sets construction mode of 'Set1 versus Set1 and Set2' and enabled option 'Sets must "
       "differ in all rows' is not allowed.",
       2, true, [](CQZTaskDF&) { return true; }},
      {"Statistical quantifiers must have value of absolute units only!", 1, false,
       [](CQZTaskDF& task) { return AddQuantifier(task, 28, 1, 5, 10, 2) != nullptr; }},
      {"Mode of 'DiffVal' is compatible with absolute threshold units only, while there is '%Cond' set!", 1, false,
       [](CQZTaskDF& task) { return AddQuantifier(task, 20, 5, 5, 10, 1) != nullptr; }},
      {"There is already another quantifier with the Primary IM settings ('a (BASE)')!", 1, false,
       [](CQZTaskDF& task) {
         for (int32_t i = 0; i < task.GetQuantifiers().GetSize(); ++i)
           task.GetQuantifiers().GetSetting(i)->GetQuantifierRecord()->SetPrimaryIM(true);
         return true;
       }},
      // Lengths that admit no cedent: the run would find nothing without
      // a word.
      {"Maximal length of the partial cedent Antecedent '", 1, false,
       [](CQZTaskDF& task) {
         auto* antecedent = static_cast<CQZFTCedentSettings*>(task.GetCedentSettingsArray(2).GetAt(0));
         antecedent->GetCedentRecord()->SetLengths(1, 0);
         return antecedent->Save();
       }},
      {"Maximal length of Antecedent must be greater or equal to minimal length", 1, false,
       [](CQZTaskDF& task) {
         CQZFTCedentBagSettings* bag = task.GetCedentBag(2);
         bag->GetBagRecord()->SetLengths(1, 0);
         return bag->Save();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CQZTaskDF* task = MakeTask(c.construction, c.strict);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(c.spoil(*task));
    test::ExpectCheckRefuses<CDFTaskDF>(*task, c.message);
  }

  // Through the pooler: status -4, the message in the job log.
  for (const Case* pooled : {&cases[0], &cases[8]}) {
    CQZTaskDF* task = MakeTask(1, false);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(pooled->spoil(*task) && task->Save());
    test::ExpectPooledCheckRefuses(ZELKOR_SD4FT_GRID_RUN, m_dir.Path().string(), Metabase(), *task, pooled->message);
  }
}

// One run writes the loops' trace lines between its first and last line,
// the store time into the time log, and adds its time to the task row.
TEST_P(SD4ftGridRunTest, TheRunTracesItsLoopsAndCountsItsTime) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDF* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  {
    test::InProcessSetRun run(m_dir.Path(), Context(), 1);
    CDFTaskDF procedure(task);
    ASSERT_TRUE(procedure.LoadSettings());
    ASSERT_TRUE(test::InProcessSetRun::Run(procedure));
  }
  const CDBTask* row = task->GetTaskRecord();
  EXPECT_FALSE(row->IsGenerationInterrupted());
  EXPECT_GT(row->GetGenerationNrOfTests(), 0);
  EXPECT_GT(row->GetGenerationTotalTime(), 0);
  const std::string trace = test::ReadFileText(m_dir.Path() / "_Generovani.log");
  const size_t first = trace.find(" - Zacatek generovani DF-Dredger\n");
  const size_t last = trace.rfind(" - Konec generovani DF-Dredger\n");
  ASSERT_NE(first, std::string::npos) << trace;
  ASSERT_NE(last, std::string::npos) << trace;
  // The task has no condition: its one empty cedent; the antecedent may
  // be empty too.
  for (const char* line :
       {"\n\tPodminka: (empty)\n\n", "\n\tFirstSet: paid", "\n\tSecondSet: code", "\n\t\tAntecedent: (empty)\n\n",
        "\n\t\tAntecedent: district", "\n\t\t\tSukcedent: clientid"}) {
    const size_t at = trace.find(line);
    EXPECT_TRUE(at != std::string::npos && first < at && at < last) << line;
  }
  const std::string timeLog = test::ReadFileText(m_dir.Path() / "_TimeLog.dat");
  EXPECT_NE(timeLog.find("* ODBC Time: 00:00:00."), std::string::npos) << timeLog;
}

// The time limit and a user break stop the run early: it still answers
// true, leaves GenerationInterrupted set and has verified fewer
// candidates than a whole run.
TEST_P(SD4ftGridRunTest, TheTimeLimitAndAUserBreakStopTheRun) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  test::ExpectTimeLimitAndBreakStopTheRun<CDFTaskDF>(m_dir.Path(), [this] { return MakeTask(1, false); });
}

ZELKOR_ON_BOTH_DRIVERS(SD4ftGridRunTest);

} // namespace
} // namespace zelkor
