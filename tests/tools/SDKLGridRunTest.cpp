// SDKLGridRun started by the pooler on a small SDKL task over the loans:
// the hypotheses it stores, with both K x L tables, the set cedents and the
// weight, are those of a brute-force reference that tries every first set,
// second set and ordered pair of distinct attributes and counts the cells
// row by row; with one job and with three jobs over a divided task, for
// each set construction. The checks and the runs that store nothing go
// through the same job loop in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AnalysedColumns.h"
#include "ResultFileText.h"
#include "SetDifferenceGridRun.h"
#include "WorkerCheckExpectations.h"
#include "core/files/AppLog.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/ObjectOwnership.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CardPools.h"
#include "model/description/CQZCategory.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/description/CDBCategory.h"
#include "schema/results/CDBHypothesisDK.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBTask.h"
#include "support/ErrorLogWatch.h"
#include "support/FaultLoop.h"
#include "support/ProgramProcess.h"
#include "support/TempDir.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTaskDK.h"
#include "tasks/CQZTaskMC.h"
#include "tools/GridPooler.h"
#include "workers/common/CSubTaskTools.h"
#include "workers/common/GridJobLoop.h"
#include "workers/common/SGridJobResult.h"
#include "workers/sdkl/CDKTaskDK.h"
#include "workers/sdkl/DKTableCounter.h"
#include "workers/sdkl/SDKLGridRunDescriptor.h"

namespace zelkor {
namespace {

using SDKLChoice = test::SetChoice;

// A hypothesis of the reference: the sets, the two literal settings, the
// cells of both tables row by row and the weight (the primary IM's sum of
// absolute differences).
struct SDKLExpected {
  int32_t firstSet, secondSet;
  const CQZKLLiteralSettings* row;
  const CQZKLLiteralSettings* column;
  int32_t k, l;
  std::vector<int32_t> first, second;
  int32_t weight;
};

class SDKLGridRunTest : public test::SetDifferenceLoansTest {
protected:
  static std::vector<SDKLChoice> Choices(CQZAttribute* attribute, const CKartaVlastnosti* all) {
    return test::SetChoices(attribute, all);
  }

  // The task: first set paid, second set code (may be empty; none for the
  // complement), no condition; rows district and clientid, columns
  // clientid and code, so that the pair clientid x clientid is skipped.
  // Quantifiers: the sum of absolute differences at least 2 (the primary
  // IM) and some cell of the second table at least 1.
  CQZTaskDK* MakeTask(int32_t construction, bool strict) {
    if (m_loans == nullptr && !MakeAttributes())
      return nullptr;
    auto made = std::make_unique<CQZTaskDK>("Loans " + std::to_string(++m_tasks),
                                            Root().TaskGroups().GetDefaultGroup(), m_loans);
    CQZTaskDK* task = AddAndHandOver(std::move(made));
    if (task == nullptr)
      return nullptr;
    CDBTaskDK* procedure = task->GetProcedureRecord();
    procedure->SetSDConstructionType(FindDBRow<CDBSDConstructionType>(construction, GetGlobalMetabaseTables()));
    procedure->SetStrictDisjunction(strict);
    m_construction = construction;
    m_strict = strict;
    if (!AddTaskLiteral(*task, 5, m_paid) || (construction != 3 && !AddTaskLiteral(*task, 6, m_code)))
      return nullptr;
    auto* second = static_cast<CQZFTCedentSettings*>(task->GetCedentSettingsArray(6).GetAt(0));
    second->GetCedentRecord()->SetLengths(0, 1);
    if (!second->Save())
      return nullptr;
    if (AddAttribute(task->GetRowCedents(), m_district) == nullptr ||
        AddAttribute(task->GetRowCedents(), m_client) == nullptr ||
        AddAttribute(task->GetColumnCedents(), m_client) == nullptr ||
        AddAttribute(task->GetColumnCedents(), m_code) == nullptr)
      return nullptr;
    CDBDKQuantifierSettings* sum = task->GetQuantifiers().GetSetting(0)->GetQuantifierRecord();
    sum->SetValuePar(2);
    sum->SetPrimaryIM(true, false);
    if (AddQuantifier(*task, 7, 2, 5, 1, 4) == nullptr || !task->Save() || !procedure->Save())
      return nullptr;
    return task;
  }
  static CQZKLLiteralSettings* AddAttribute(CSortQZKLCedentSettingsOrderArray& list, CQZAttribute* attribute) {
    auto literal = std::make_unique<CQZKLLiteralSettings>(list.GetCedent(0), attribute, -1);
    return AddAndHandOver(std::move(literal));
  }
  static CQZDKQuantifierSettings* AddQuantifier(CQZTaskDK& task, int32_t type, int32_t mode, int32_t relation,
                                                double value, int32_t units) {
    return test::AddSetQuantifier<CQZDKQuantifierSettings, CDBDKQuantifierType, CDBDKQuantifierValueType>(task, type, mode, relation, value, units);
  }

  // The literal settings of a list in order.
  static std::vector<CQZKLLiteralSettings*> Literals(CSortQZKLCedentSettingsOrderArray& list) {
    std::vector<CQZKLLiteralSettings*> literals;
    for (int32_t i = 0; i < list.GetSize(); ++i)
      for (int32_t j = 0; j < list.GetCedent(i)->GetLiterals().GetSize(); ++j)
        literals.push_back(list.GetCedent(i)->GetLiterals().GetLiteral(j));
    return literals;
  }

  // Every combination, its cells counted row by row, the quantifiers
  // tested directly. `tests` counts the candidates that reach them.
  std::vector<SDKLExpected> Reference(CQZTaskDK& task, int32_t rows, int64_t& tests) {
    std::vector<SDKLExpected> found;
    tests = 0;
    for (const SDKLChoice& first : Choices(m_paid, nullptr))
      for (const SDKLChoice& second : Choices(m_construction == 3 ? nullptr : m_code, m_allRowsCard.get())) {
        if (Skipped(rows, first, second))
          continue;
        for (CQZKLLiteralSettings* row : Literals(task.GetRowCedents()))
          for (CQZKLLiteralSettings* column : Literals(task.GetColumnCedents())) {
            if (row->GetAttribute() == column->GetAttribute())
              continue;
            ++tests;
            Try(rows, first, second, row, column, found);
          }
      }
    return found;
  }
  // The second set is empty, or the sets may not be compared.
  bool Skipped(int32_t rows, const SDKLChoice& first, const SDKLChoice& second) const {
    int32_t secondRows = 0, shared = 0, sameRows = 0;
    for (int32_t row = 0; row < rows; ++row) {
      const bool inFirst = first.card->IsSet(row);
      const bool inSecond = second.card->IsSet(row);
      secondRows += inSecond ? 1 : 0;
      shared += inFirst && inSecond ? 1 : 0;
      sameRows += inFirst == inSecond ? 1 : 0;
    }
    if (secondRows == 0)
      return true;
    if (m_strict)
      return m_construction == 1 ? shared > 0 : m_construction == 2;
    return m_construction == 2 ? shared == first.card->Count() : sameRows == rows;
  }
  static int32_t CategoryOf(const CQZAttribute& attribute, int32_t row) {
    for (int32_t i = 0; i < attribute.GetCategoryCount(); ++i)
      if (attribute.Categories().GetCategory(i)->GetKarta()->IsSet(row))
        return i;
    return -1;
  }
  // The cells of both tables within the condition, counted row by row, and
  // the sum of their absolute differences.
  SDKLExpected Cells(int32_t rows, const SDKLChoice& first, const SDKLChoice& second, CQZKLLiteralSettings* row,
                     CQZKLLiteralSettings* column, const CKartaVlastnosti& condition) const {
    const CQZAttribute& rowAttribute = *row->GetAttribute();
    const CQZAttribute& columnAttribute = *column->GetAttribute();
    SDKLExpected h{first.categoryID, second.categoryID, row, column, rowAttribute.GetCategoryCount(),
                   columnAttribute.GetCategoryCount(), {}, {}, 0};
    h.first.assign(static_cast<size_t>(h.k * h.l), 0);
    h.second.assign(static_cast<size_t>(h.k * h.l), 0);
    for (int32_t r = 0; r < rows; ++r) {
      const int32_t i = CategoryOf(rowAttribute, r);
      const int32_t j = CategoryOf(columnAttribute, r);
      if (i < 0 || j < 0 || !condition.IsSet(r))
        continue;
      const bool inFirst = first.card->IsSet(r);
      const bool inSecond = second.card->IsSet(r);
      const bool base2 = m_construction == 3 ? !inFirst : m_construction == 2 ? inSecond && inFirst : inSecond;
      const auto cell = static_cast<size_t>(i * h.l + j);
      h.first[cell] += inFirst ? 1 : 0;
      h.second[cell] += base2 ? 1 : 0;
    }
    for (size_t cell = 0; cell < h.first.size(); ++cell)
      h.weight += std::abs(h.first[cell] - h.second[cell]);
    return h;
  }
  void Try(int32_t rows, const SDKLChoice& first, const SDKLChoice& second, CQZKLLiteralSettings* row,
           CQZKLLiteralSettings* column, std::vector<SDKLExpected>& found) const {
    const SDKLExpected h = Cells(rows, first, second, row, column, *m_allRowsCard);
    bool someSecond = false;
    for (const int32_t cell : h.second)
      someSecond = someSecond || cell >= 1;
    if (h.weight >= 2 && someSecond)
      found.push_back(h);
  }
  static bool SameCells(const CDKCetnost& pair, const SDKLExpected& h) {
    if (pair.GetK() != h.k || pair.GetL() != h.l)
      return false;
    for (int32_t cell = 0; cell < h.k * h.l; ++cell)
      if (pair.First().GetCellValue(cell / h.l, cell % h.l) != h.first[static_cast<size_t>(cell)] ||
          pair.Second().GetCellValue(cell / h.l, cell % h.l) != h.second[static_cast<size_t>(cell)])
        return false;
    return true;
  }

  // The stored hypotheses of the task matching the expected one exactly.
  int32_t Stored(int32_t taskID, const SDKLExpected& h) {
    std::string cells;
    for (int32_t cell = 0; cell < h.k * h.l; ++cell)
      for (auto [set, value] : {std::pair{5, h.first[static_cast<size_t>(cell)]},
                                std::pair{6, h.second[static_cast<size_t>(cell)]}})
        cells += std::string(cells.empty() ? "" : " OR ") + "(f.CedentTypeID = " + std::to_string(set) +
                 " AND f.Row = " + std::to_string(cell / h.l) + " AND f.Col = " + std::to_string(cell % h.l) +
                 " AND f.Frequency = " + std::to_string(value) + ")";
    std::string where = "TaskID = " + std::to_string(taskID) + " AND ABS(Weight - " + std::to_string(h.weight) +
                        ") < 0.001";
    where += " AND HypothesisID IN (SELECT d.HypothesisID FROM tiHypothesisDK d WHERE d.Rows = " +
             std::to_string(h.k) + " AND d.Cols = " + std::to_string(h.l) +
             " AND d.KLLiteralDRowID = " + std::to_string(h.row->GetRecord()->GetID()) +
             " AND d.KLLiteralDColID = " + std::to_string(h.column->GetRecord()->GetID()) + " AND " +
             std::to_string(2 * h.k * h.l) +
             " = (SELECT Count(*) FROM tiDKFrequencyI f WHERE f.HypothesisDKID = d.HypothesisDKID AND (" + cells +
             ")))";
    for (auto [type, category] : {std::pair{5, h.firstSet}, std::pair{6, h.secondSet}})
      where += " AND " + test::StoredCedentIs(type, category);
    where += " AND 0 = (SELECT Count(*) FROM tiLiteralI l WHERE l.HypothesisID = tiHypothesis.HypothesisID AND "
             "l.CedentTypeID = 4)";
    return Counted("tiHypothesis", "Count(*)", where);
  }
  std::vector<GridPoolerJob> RunPooler(CQZTaskDK& task, int32_t jobs, bool& run) {
    // Three jobs share the sub-tasks of all six length settings (the
    // three bags and their partial cedents): the second set's lengths 0
    // and 1, one job left without a sub-task.
    const GridPoolerRequest request = test::SetDifferenceRequest(ZELKOR_SDKL_GRID_RUN, m_dir.Path().string(), jobs, 6);
    std::vector<GridPoolerJob> ran;
    run = RunGridPooler(request, Metabase(), task, ran);
    return ran;
  }

  void RunAndCompare(int32_t construction, bool strict) {
    ASSERT_TRUE(Ready());
    LoadWithCatalog();
    CQZTaskDK* task = MakeTask(construction, strict);
    ASSERT_NE(task, nullptr);
    // Above the limit of interactive runs; a grid worker takes it.
    task->GetTaskRecord()->SetHypothesesCountMax(60000);
    ASSERT_TRUE(task->Save());
    const int32_t taskID = task->GetTaskRecord()->GetID();
    const int32_t rows = PrepareReference(taskID);
    ASSERT_GT(rows, 0);
    int64_t tests = 0;
    const std::vector<SDKLExpected> expected = Reference(*task, rows, tests);
    ASSERT_FALSE(expected.empty());
    for (const int32_t jobs : {1, 3}) {
      SCOPED_TRACE(testing::Message() << "construction " << construction << ", jobs " << jobs);
      test::ErrorLogWatch errors;
      bool run = false;
      const std::vector<GridPoolerJob> ran = RunPooler(*task, jobs, run);
      uint64_t verifications = 0;
      for (const GridPoolerJob& job : ran) {
        EXPECT_TRUE(job.stored && job.result.m_status == 0)
            << job.jobID << ": " << testing::PrintToString(job.result.m_log);
        verifications += job.result.m_verifications;
      }
      ASSERT_TRUE(run) << errors.NewText();
      EXPECT_EQ(verifications, static_cast<uint64_t>(tests));
      EXPECT_EQ(Counted("tiHypothesis", "Count(*)", "TaskID = " + std::to_string(taskID)),
                static_cast<int32_t>(expected.size()));
      for (const SDKLExpected& h : expected)
        EXPECT_EQ(Stored(taskID, h), 1) << "first set " << h.firstSet << ", second set " << h.secondSet << ", "
                                        << h.row->GetAttribute()->GetName() << " x "
                                        << h.column->GetAttribute()->GetName();
    }
    ReleaseReference();
  }

  // The task's job run in this process, once, as the worker's loop runs it.
  static SGridJobResult RunHere(CQZTaskDK& task) {
    CDKTaskDK procedure(&task);
    SGridJobResult result;
    if (!procedure.LoadSettings())
      return result;
    RunGridJob(GridJobParameters{}, procedure, &MakeLengthDivider, result);
    return result;
  }
  int32_t HypothesesOf(const CQZTaskDK& task) {
    return Counted("tiHypothesis", "Count(*)", "TaskID = " + std::to_string(task.GetTaskRecord()->GetID()));
  }

};

TEST_P(SDKLGridRunTest, FirstVersusSecondSet) { RunAndCompare(1, false); }
TEST_P(SDKLGridRunTest, FirstVersusFirstAndSecondSet) { RunAndCompare(2, false); }
// Strict disjunction does not keep the complement from its first set.
TEST_P(SDKLGridRunTest, FirstSetVersusItsComplement) { RunAndCompare(3, true); }

// The tables of every candidate, counted card by card and with the hoisted
// counter, are those counted row by row, within every condition (all rows
// or a district), for each construction.
TEST_P(SDKLGridRunTest, BothCountingFormsGiveTheRowByRowTables) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDK* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  const int32_t rows = PrepareReference(task->GetTaskRecord()->GetID());
  CardPools& pools = *Context().Cards();
  DKTableCounter counter(pools);
  CDKCetnost cardByCard;
  CDKCetnost hoisted;
  int32_t compared = 0;
  for (const int32_t construction : {1, 2, 3}) {
    m_construction = construction;
    for (const SDKLChoice& condition : Choices(m_district, m_allRowsCard.get()))
      for (const SDKLChoice& first : Choices(m_paid, nullptr))
        for (const SDKLChoice& second : Choices(m_code, m_allRowsCard.get())) {
          counter.BeginSets(*condition.card, *first.card, *second.card, construction);
          for (CQZKLLiteralSettings* row : Literals(task->GetRowCedents())) {
            counter.BeginRowAttribute(*row->GetAttribute());
            for (CQZKLLiteralSettings* column : Literals(task->GetColumnCedents())) {
              const SDKLExpected expected = Cells(rows, first, second, row, column, *condition.card);
              FillDKTables(cardByCard, *row->GetAttribute(), *column->GetAttribute(), *first.card, *second.card,
                           *condition.card, construction, pools);
              counter.Fill(*column->GetAttribute(), hoisted);
              ++compared;
              ASSERT_TRUE(SameCells(cardByCard, expected) && SameCells(hoisted, expected))
                  << "construction " << construction << ", condition " << condition.categoryID << ", sets "
                  << first.categoryID << "/" << second.categoryID << ", " << row->GetAttribute()->GetName() << " x "
                  << column->GetAttribute()->GetName();
            }
          }
        }
  }
  EXPECT_GT(compared, 0);
  ReleaseReference();
}

// A worker whose description holds no task of its procedure says so in
// its job log under its procedure's code: SD4ftGridRun as "DFGridRun".
TEST_P(SDKLGridRunTest, AJobWithoutItsTaskNamesItsProcedure) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDK* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  std::vector<GridPoolerJob> ran;
  test::ErrorLogWatch errors;
  EXPECT_FALSE(RunGridPooler(test::SetDifferenceRequest(ZELKOR_SD4FT_GRID_RUN, m_dir.Path().string(), 1, 10),
                             Metabase(), *task, ran));
  ASSERT_EQ(ran.size(), 1u);
  ASSERT_FALSE(ran[0].result.m_log.empty());
  EXPECT_TRUE(ran[0].result.m_log[0].starts_with("DFGridRun::OnNewDocument() - No task to run ("))
      << testing::PrintToString(ran[0].result.m_log);
}

// HypothesesCountMax ends the run at the first stored hypothesis, and the
// job reports the run as interrupted.
TEST_P(SDKLGridRunTest, TheHypothesisLimitEndsTheRun) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDK* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  task->GetTaskRecord()->SetHypothesesCountMax(1);
  ASSERT_TRUE(task->Save());
  test::ErrorLogWatch errors;
  bool run = false;
  const std::vector<GridPoolerJob> ran = RunPooler(*task, 1, run);
  ASSERT_TRUE(run) << errors.NewText();
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0].result.m_interrupted, 1);
  EXPECT_EQ(HypothesesOf(*task), 1);
}

// The runs that compare nothing: a row and a column list of the same one
// attribute makes no test; the joined construction under strict
// disjunction stores nothing and says why in the job log.
TEST_P(SDKLGridRunTest, RunsThatCompareNothing) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDK* same = MakeTask(1, false);
  ASSERT_NE(same, nullptr);
  for (CSortQZKLCedentSettingsOrderArray* list : {&same->GetRowCedents(), &same->GetColumnCedents()})
    for (CQZKLLiteralSettings* literal : Literals(*list))
      if (literal->GetAttribute() != m_client) {
        ASSERT_TRUE(RemoveAndDestroy(literal));
      }
  SGridJobResult result = RunHere(*same);
  EXPECT_EQ(result.m_status, 0) << testing::PrintToString(result.m_log);
  EXPECT_EQ(result.m_verifications, 0u);
  EXPECT_EQ(same->GetTaskRecord()->GetGenerationNrOfTests(), 0);
  EXPECT_EQ(HypothesesOf(*same), 0);

  CQZTaskDK* joined = MakeTask(2, true);
  ASSERT_NE(joined, nullptr);
  result = RunHere(*joined);
  EXPECT_EQ(result.m_status, 0) << testing::PrintToString(result.m_log);
  EXPECT_EQ(HypothesesOf(*joined), 0);
  ASSERT_EQ(result.m_log.size(), 1u);
  EXPECT_NE(result.m_log[0].find("no hypothesis can be stored"), std::string::npos) << result.m_log[0];
}

// The worker divides by lengths only (TaskSubMode 0 and 1): a job of
// TaskSubMode 3 runs no sub-task and ends with the divider status.
TEST_P(SDKLGridRunTest, TaskSubModeThreeRunsNoSubTask) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDK* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  const GridWorkerDescriptor& worker = SDKLGridRunDescriptor();
  EXPECT_EQ(worker.taskSubType, 8);
  EXPECT_EQ(worker.moduleNumber, 60);
  for (const int32_t mode : {0, 1, 3})
    EXPECT_EQ(worker.makeDivider(task, mode) != nullptr, mode != 3) << mode;
  CDKTaskDK procedure(task);
  ASSERT_TRUE(procedure.LoadSettings());
  SGridJobResult result;
  RunGridJob(GridJobParameters{2, 3, 2, 1, 1, 0}, procedure, worker.makeDivider, result);
  EXPECT_EQ(result.m_status, -3);
  EXPECT_EQ(result.m_verifications, 0u);
  EXPECT_EQ(HypothesesOf(*task), 0);
}

// A division the jobs cannot run is refused before any job starts, saying
// what would: this task's six length settings take a TaskSubArraySize of 1
// to 6, and TaskSubMode 0 needs one. A job started with such a division
// all the same fails at its first sub-task and says why on stderr.
TEST_P(SDKLGridRunTest, ADivisionTheJobsCannotRunIsRefusedBeforeAnyJob) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDK* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  const struct {
    int32_t jobs, size;
    const char* message;
  } cases[] = {
      {1, -1, "the TaskSubMode 0 is given without its TaskSubArraySize; a TaskSubArraySize of 1 to 6 would work"},
      {3, -1, "the TaskSubMode 0 is given without its TaskSubArraySize; a TaskSubArraySize of 1 to 6 would work"},
      {3, 7, "the TaskSubMode 0 divides this task by 6 settings, not 7; a TaskSubArraySize of 1 to 6 would work"},
      {4, 10, "the TaskSubMode 0 divides this task by 6 settings, not 10; a TaskSubArraySize of 1 to 6 would work"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jobs << " jobs, size " << c.size);
    GridPoolerRequest request = test::SetDifferenceRequest(ZELKOR_SDKL_GRID_RUN, m_dir.Path().string(), c.jobs, c.size);
    request.taskSubMode = 0;
    test::ErrorLogWatch errors;
    std::vector<GridPoolerJob> ran;
    EXPECT_FALSE(RunGridPooler(request, Metabase(), *task, ran));
    EXPECT_TRUE(ran.empty()) << "no job started";
    EXPECT_NE(errors.NewText().find(c.message), std::string::npos) << errors.NewText();
    GridRunRecord run;
    EXPECT_FALSE(PrepareGridFolder(request, Metabase(), *task, run));
    EXPECT_NE(errors.NewText().find(c.message), std::string::npos) << errors.NewText();
    EXPECT_EQ(HypothesesOf(*task), 0);
  }
  // The worker given size 7 all the same.
  GridPoolerRequest request = test::SetDifferenceRequest(ZELKOR_SDKL_GRID_RUN, m_dir.Path().string(), 1, 6);
  request.taskSubMode = 0;
  request.taskSubArraySize = 6;
  GridRunRecord run;
  ASSERT_TRUE(PrepareGridFolder(request, Metabase(), *task, run));
  request.taskSubArraySize = 7;
  std::vector<std::string> arguments =
      GridWorkerArguments(request, task->GetTaskRecord()->GetID(), run.taskSubCount, 1,
                          GridPoolerInputFiles(request), GridJobResultPath(m_dir.Path().string(), 1), 0);
  arguments.resize(12);
  arguments.erase(arguments.begin());
  std::string stderrText;
  EXPECT_EQ(test::RunProgramProcess(ZELKOR_SDKL_GRID_RUN, arguments, m_dir.File("errors.txt"), stderrText), 1);
  EXPECT_NE(stderrText.find("SDKLGridRun: failed with status -3: The sub-task cannot be fixed: the TaskSubMode 0 "
                            "divides this task by 6 settings, not 7; a TaskSubArraySize of 1 to 6 would work"),
            std::string::npos)
      << stderrText;
}

// A job's file whose K x L table names what the loader would refuse
// stores nothing: a row attribute that is one of the task's column
// attributes, a cell outside its table's size. The task keeps its results.
TEST_P(SDKLGridRunTest, AFileWhoseTablesTheLoaderWouldRefuseStoresNothing) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDK* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  bool run = false;
  const std::vector<GridPoolerJob> ran = RunPooler(*task, 1, run);
  ASSERT_TRUE(run);
  const int32_t hypotheses = HypothesesOf(*task);
  ASSERT_GT(hypotheses, 0);
  const std::string path = ran[0].resultPath;
  const std::string original = test::ReadFileText(path);
  const std::string columnAttribute = std::to_string(Literals(task->GetColumnCedents())[0]->GetRecord()->GetID());
  const std::string rows = test::FieldOf(original, "tiHypothesisDK: ", test::ColumnIndex<CDBHypothesisDK>("Rows"));
  const struct {
    const char* name;
    std::string text;
    std::string reason;
  } cases[] = {
      {"a column attribute as the row attribute",
       test::WithField(original, "tiHypothesisDK: ", test::ColumnIndex<CDBHypothesisDK>("KLLiteralDRowID"),
                       columnAttribute),
       "names the row " + columnAttribute + ", which is no row attribute of the job's task"},
      {"a cell past the table's rows",
       test::WithField(original, "tiDKFrequencyI: ", test::ColumnIndex<CDBDKFrequencyI>("Row"), rows),
       "in its column 'Row' holds " + rows + ", outside its table of " + rows},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::trunc) << c.text;
    std::vector<GridPoolerJob> jobs = {GridJobOfFolder(m_dir.Path().string(), 1)};
    test::ErrorLogWatch errors;
    EXPECT_FALSE(StoreGridResults(Metabase(), *task, jobs));
    EXPECT_NE(errors.NewText().find(c.reason), std::string::npos) << errors.NewText();
    EXPECT_EQ(HypothesesOf(*task), hypotheses);
  }
}

// The checks refuse a task with their message: the job ends with the
// check status and the message in its log.
TEST_P(SDKLGridRunTest, TheChecksRefuseWithTheirMessage) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  auto removeLiterals = [](CQZTaskDK& task, int32_t type) { return test::EmptyFirstPartialCedent(task, type); };
  auto removeAttributes = [](CSortQZKLCedentSettingsOrderArray& list) {
    for (CQZKLLiteralSettings* literal : Literals(list)) {
      if (!RemoveAndDestroy(literal))
        return false;
    }
    return true;
  };
  auto setRange = [](int32_t fromRow, int32_t fromCol, int32_t toRow, int32_t toCol) {
    return [=](CQZTaskDK& task) {
      task.GetQuantifiers().GetSetting(0)->GetQuantifierRecord()->SetRange(fromRow, fromCol, toRow, toCol);
      return true;
    };
  };
  struct Case {
    const char* message;
    int32_t construction;
    std::function<bool(CQZTaskDK&)> spoil;
  };
  // district has 6 categories, clientid and code 4 each.
  const Case cases[] = {
      {"There must be at least one literal either in the first or the second set!", 1,
       [&](CQZTaskDK& task) { return removeLiterals(task, 5) && removeLiterals(task, 6); }},
      {"There must be at least one literal in the first set and minimal length cannot be zero!", 1,
       [&](CQZTaskDK& task) { return removeLiterals(task, 5); }},
      {"There must be at least one literal in antecedent and succedent and the minimal length cannot be zero!", 1,
       [&](CQZTaskDK& task) { return removeAttributes(task.GetColumnCedents()); }},
      {"The second set must be empty in the sets construction mode of 'Set1 versus not Set1'.", 3,
       [&](CQZTaskDK& task) { return AddTaskLiteral(task, 6, m_code); }},
      {"Statistical quantifiers must have value of absolute units only!", 1,
       [](CQZTaskDK& task) { return AddQuantifier(task, 16, 1, 5, 10, 2) != nullptr; }},
      {"Mode of 'FreqDeltaAbs' is not available for the quantifier of type 'CRAMV'!", 1,
       [](CQZTaskDK& task) { return AddQuantifier(task, 16, 3, 5, 0.1, 4) != nullptr; }},
      {"Mode of 'DiffVal' is not available for the quantifier of type 'SOME'!", 1,
       [](CQZTaskDK& task) { return AddQuantifier(task, 7, 5, 5, 1, 4) != nullptr; }},
      {"Mode of 'DiffVal' is compatible with absolute threshold units only, while there is '%Cond' set!", 1,
       [](CQZTaskDK& task) { return AddQuantifier(task, 1, 5, 5, 10, 1) != nullptr; }},
      {"Quantifier SUM range of 50:1..50:100 %: FROM row is greater than TO row in the attribute district!", 1,
       setRange(-50, -1, -50, -100)},
      {"row exceeds number of categories in the attribute clientid!", 1, setRange(0, 0, 4, 0)},
      {"FROM column is greater than TO column in the attribute clientid!", 1, setRange(0, 2, 0, 1)},
      {"column exceeds number of categories in the attribute clientid!", 1, setRange(0, 0, 0, 4)},
      {"Quantifier 'FncR' cannot be as the primary IM!", 1,
       [](CQZTaskDK& task) {
         CQZDKQuantifierSettings* fncR = AddQuantifier(task, 10, 1, 5, 50, 4);
         if (fncR == nullptr)
           return false;
         fncR->GetQuantifierRecord()->SetPrimaryIM(true, false);
         return true;
       }},
      // Outside a grid worker the limit of interactive runs holds.
      {"maximal number of hypotheses is too high at 60000", 1,
       [](CQZTaskDK& task) {
         task.GetTaskRecord()->SetHypothesesCountMax(60000);
         return true;
       }},
      {"There is already another quantifier with the Primary IM settings ('SUM')!", 1,
       [](CQZTaskDK& task) {
         CQZDKQuantifierSettings* max = AddQuantifier(task, 5, 1, 5, 1, 4);
         if (max == nullptr)
           return false;
         max->GetQuantifierRecord()->SetPrimaryIM(true, false);
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CQZTaskDK* task = MakeTask(c.construction, false);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(c.spoil(*task));
    const SGridJobResult result = RunHere(*task);
    EXPECT_EQ(result.m_status, -4);
    EXPECT_NE(testing::PrintToString(result.m_log).find(c.message), std::string::npos)
        << testing::PrintToString(result.m_log);
  }

  // Through the pooler: status -4, the message in the job log.
  CQZTaskDK* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(cases[0].spoil(*task) && task->Save());
  test::ExpectPooledCheckRefuses(ZELKOR_SDKL_GRID_RUN, m_dir.Path().string(), Metabase(), *task, cases[0].message);
}

// A hypothesis whose rows cannot all be written is taken out again and not
// counted; the run goes on, and every hypothesis left is whole (its detail
// row, both tables' cells and its first set) and in the task's list.
TEST_P(SDKLGridRunTest, AHypothesisNotWhollyStoredIsTakenOut) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDK* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  const std::string ofTask = "TaskID = " + std::to_string(task->GetTaskRecord()->GetID());
  const std::string whole =
      "EXISTS (SELECT 1 FROM tiHypothesisDK d WHERE d.HypothesisID = tiHypothesis.HypothesisID AND 2 * d.Rows * "
      "d.Cols = (SELECT Count(*) FROM tiDKFrequencyI f WHERE f.HypothesisDKID = d.HypothesisDKID)) AND 1 = (SELECT "
      "Count(*) FROM tiLiteralI l WHERE l.HypothesisID = tiHypothesis.HypothesisID AND l.CedentTypeID = 5)";
  const SGridJobResult clean = RunHere(*task);
  ASSERT_EQ(clean.m_status, 0);
  const int32_t all = HypothesesOf(*task);
  ASSERT_GT(all, 0);
  test::FaultLoopSteps steps;
  steps.arrange = [] {};
  steps.operation = [&] { return RunHere(*task).m_status == 0; };
  steps.check = [&](bool answered, bool refused) {
    EXPECT_TRUE(answered);
    const int32_t stored = HypothesesOf(*task);
    EXPECT_EQ(Counted("tiHypothesis", "Count(*)", ofTask + " AND " + whole), stored);
    // The refused text is refused again where it comes again (a later
    // hypothesis on the freed keys), so one refusal may take out several.
    if (refused) {
      EXPECT_LT(stored, all);
    } else {
      EXPECT_EQ(stored, all);
    }
    EXPECT_EQ(static_cast<int32_t>(task->GetHypotheses().GetSize()), stored);
  };
  // Every 37th insert of the run refused in turn.
  steps.stride = 37;
  EXPECT_GT(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Insert, steps),
            1);
}

// With the trace switch on, the time log gets the run's scopes and the
// store time, and the generation trace log follows the generation: its
// first and last lines, every condition, set and attribute pair between
// them. The run adds its time to the task row.
TEST_P(SDKLGridRunTest, TheTraceLogFollowsTheRun) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZTaskDK* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  LogSettings& settings = AppLog::Process().Settings();
  const LogSettings saved = settings;
  std::vector<std::string> lines;
  settings.traceOn = true;
  settings.traceLogFolder = m_dir.Path().string();
  settings.traceLogHook = [&lines](std::string_view text) { lines.emplace_back(text); };
  const SGridJobResult result = RunHere(*task);
  settings = saved;
  EXPECT_EQ(result.m_status, 0);
  auto has = [&lines](const std::string& start) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; });
  };
  const std::string name = task->GetName();
  for (const std::string& start :
       {"> CDKTaskDK::CheckGenerovani - " + name, std::string("Quantifiers\n"), "> CDKTaskDK::InitGenerovani - " + name,
        "> CDKTaskDK::Generovani - " + name, "> CDKTaskDK::DoneGenerovani - " + name, std::string("* ODBC Time: ")})
    EXPECT_TRUE(has(start)) << start;
  const std::string trace = test::ReadFileText(m_dir.Path() / "_Generovani.log");
  const size_t first = trace.find(" - Zacatek generovani DK-Dredger\n");
  const size_t last = trace.rfind(" - Konec generovani DK-Dredger\n");
  ASSERT_NE(first, std::string::npos) << trace;
  ASSERT_NE(last, std::string::npos) << trace;
  for (const char* line : {"\n\tPodminka: ", "\n\tFirstSet: ", "\n\tSecondSet: ", "\n\t\tAntecedent: district\n\n",
                           "\n\t\t\tSuccedent: clientid\n\n", "\n\t\t\tSuccedent: code\n\n"}) {
    const size_t at = trace.find(line);
    EXPECT_TRUE(at != std::string::npos && first < at && at < last) << line;
  }
  // clientid is never its own column attribute.
  EXPECT_EQ(trace.find("\t\tAntecedent: clientid\n\n\t\t\tSuccedent: clientid\n"), std::string::npos);
  EXPECT_GT(task->GetTaskRecord()->GetGenerationTotalTime(), 0);
}

// The time limit and a user break stop the run early: it still answers
// true, leaves GenerationInterrupted set and has verified fewer
// candidates than a whole run.
TEST_P(SDKLGridRunTest, TheTimeLimitAndAUserBreakStopTheRun) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  test::ExpectTimeLimitAndBreakStopTheRun<CDKTaskDK>(m_dir.Path(), [this] { return MakeTask(1, false); });
}

// Among the wrappers of a metabase with a clustering task and an SDKL
// task, the clustering task's is a plain task wrapper and the SDKL task is
// the job's; it runs and stores its hypotheses.
TEST_P(SDKLGridRunTest, TheSDKLTaskBesideAClusteringTaskRuns) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  auto clustering = std::make_unique<CQZTaskMC>("A clustering", Root().TaskGroups().GetDefaultGroup(), nullptr);
  CQZTaskMC* mc = AddAndHandOver(std::move(clustering));
  ASSERT_NE(mc, nullptr);
  CQZTaskDK* task = MakeTask(1, false);
  ASSERT_NE(task, nullptr);
  CDKDatabase database(8, [](CQZTask* core, CDKDatabase* into) -> std::unique_ptr<CDKTask> {
    auto* dk = dynamic_cast<CQZTaskDK*>(core);
    return dk == nullptr ? nullptr : std::make_unique<CDKTaskDK>(dk, into);
  });
  ASSERT_TRUE(database.LoadData(false));
  auto* job = dynamic_cast<CDKTaskDK*>(database.GetJobTask());
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->GetCore(), task);
  for (CDKTask* wrapper : database.GetAllTasks()) {
    if (wrapper->GetCore() == mc) {
      EXPECT_EQ(dynamic_cast<CDKTaskDK*>(wrapper), nullptr);
    }
  }
  SGridJobResult result;
  RunGridJob(GridJobParameters{}, *job, &MakeLengthDivider, result);
  EXPECT_EQ(result.m_status, 0) << testing::PrintToString(result.m_log);
  EXPECT_GT(HypothesesOf(*task), 0);
}

ZELKOR_ON_BOTH_DRIVERS(SDKLGridRunTest);

} // namespace
} // namespace zelkor
