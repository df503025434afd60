// Hypotheses of the KL, CF, SDKL and SDCF procedures over a real metabase:
// their result rows and frequency rows written, linked, loaded back and
// deleted with their task's results.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "schema/results/HypothesisFrequencies.h"
#include "schema/tasks/KLCFTables.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::KLCFMetabase;
using test::TestDriver;

// The cells of each frequency list as (row, col, frequency) in list order.
using Cells = std::vector<std::vector<int32_t>>;

// Flattens a list into plain values so that whole tables compare with one equality. Starting from
// 0, each ID must exceed the one before it, so the first must be positive and a repeated ID fails
// too.
template <class Frequency>
Cells CellsOf(const DBChildList<Frequency>& frequencies) {
  Cells cells;
  int32_t previousID = 0;
  for (const Frequency* frequency : frequencies) {
    EXPECT_GT(frequency->GetID(), previousID) << "listed in key order";
    previousID = frequency->GetID();
    // The branch is chosen at compile time: a frequency type without GetRow has a single row of
    // cells, reported as row 0, and so shares the three-column form.
    if constexpr (requires { frequency->GetRow(); })
      cells.push_back({frequency->GetRow(), frequency->GetCol(), frequency->GetFrequency()});
    else
      cells.push_back({0, frequency->GetCol(), frequency->GetFrequency()});
  }
  return cells;
}

// Half-way values round away from zero.
constexpr double kKLValues[] = {4.5, 4.49, 0, -2.5, 7, 1};
// Six values fill three rows of two, row by row: 4.5 becomes 5, 4.49 becomes 4, and -2.5 at index
// 3 lands in row 1, column 1 as -3.
const Cells kKLCells = {{0, 0, 5}, {0, 1, 4}, {1, 0, 0}, {1, 1, -3}, {2, 0, 7}, {2, 1, 1}};
constexpr double kCFValues[] = {1, 2.5, 0, 3};
// Rounding halves to even would turn 2.5 into 2, so the expected 3 tells the two rules apart.
const Cells kCFCells = {{0, 0, 1}, {0, 1, 3}, {0, 2, 0}, {0, 3, 3}};
constexpr double kDKFirst[] = {1, 2, 3, 4};
constexpr double kDKSecond[] = {5, 6, 7, 8.5};
const Cells kDKFirstCells = {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 4}};
// Only the last value of the second set needs rounding, 8.5 to 9; the others differ from the first
// set so that swapped sets would show.
const Cells kDKSecondCells = {{0, 0, 5}, {0, 1, 6}, {1, 0, 7}, {1, 1, 9}};
constexpr double kDCFirst[] = {0.5, 1.5};
constexpr double kDCSecond[] = {2, 3};
// Here 0.5 becomes 1 and 1.5 becomes 2.
const Cells kDCFirstCells = {{0, 0, 1}, {0, 1, 2}};
const Cells kDCSecondCells = {{0, 0, 2}, {0, 1, 3}};

// The tests share one build step and one set of expectations, and pass task IDs between them so
// that the same checks work on rows just added and on rows loaded again.
class KLCFResults : public KLCFMetabase {
protected:
  // One task per procedure, each with one hypothesis and its table.
  struct Tasks {
    int32_t kl = 0, cf = 0, dk = 0, dc = 0;
  };

  // A failed ASSERT returns from this method only, so each caller must check HasFatalFailure
  // before it goes on. The IDs are assigned at the very end and stay 0 if the build stops early.
  void BuildHypotheses(Tasks& tasks) {
    CDBAttribute* age = AddAttribute("Age");
    CDBAttribute* weight = AddAttribute("Weight");
    ASSERT_NE(weight, nullptr);

    CDBTask* kl = AddProcedureTask<CDBTaskKL>("KL");
    ASSERT_NE(kl, nullptr);
    CDBKLLiteralSettings* rowLiteral = AddKLLiteral(AddKLCedent(kl, test::kKLRowType, "Rows"), age);
    CDBKLLiteralSettings* colLiteral = AddKLLiteral(AddKLCedent(kl, test::kKLColType, "Cols"), weight);
    ASSERT_NE(colLiteral, nullptr);
    // The sizes 3 and 2 must multiply to the six values passed below, and the differing last
    // arguments 7 and 8 keep the row and column versions distinguishable.
    auto* klRow = AddNewRow(std::make_unique<CDBHypothesisKL>(CDBHypothesisKL::NewID(), AddHypothesis(kl), 3, 2,
                                                              rowLiteral, colLiteral, 7, 8));
    ASSERT_NE(klRow, nullptr);
    // The cells come after their result row because they are attached to it and measured against
    // its sizes.
    ASSERT_TRUE(AddKLFrequencies(*klRow, kKLValues));

    CDBTask* cf = AddProcedureTask<CDBTaskCF>("CF");
    ASSERT_NE(cf, nullptr);
    CDBCFLiteralSettings* cfLiteral = AddCFLiteral(AddCFCedent(cf, test::kCFAttributeType, "Attributes"), age);
    auto* cfRow =
        AddNewRow(std::make_unique<CDBHypothesisCF>(CDBHypothesisCF::NewID(), AddHypothesis(cf), 4, cfLiteral, 9));
    ASSERT_NE(cfRow, nullptr);
    ASSERT_TRUE(AddCFFrequencies(*cfRow, kCFValues));

    CDBTask* dk = AddProcedureTask<CDBTaskDK>("SDKL");
    ASSERT_NE(dk, nullptr);
    CDBKLLiteralSettings* dkRowLiteral = AddKLLiteral(AddKLCedent(dk, test::kKLRowType, "Rows"), age);
    CDBKLLiteralSettings* dkColLiteral = AddKLLiteral(AddKLCedent(dk, test::kKLColType, "Cols"), weight);
    auto* dkRow = AddNewRow(std::make_unique<CDBHypothesisDK>(CDBHypothesisDK::NewID(), AddHypothesis(dk), 2, 2,
                                                              dkRowLiteral, dkColLiteral, 1, 2));
    ASSERT_NE(dkRow, nullptr);
    // Both sets go in with one call, and each must fill the 2 by 2 table with four values.
    ASSERT_TRUE(AddDKFrequencies(*dkRow, kDKFirst, kDKSecond));

    CDBTask* dc = AddProcedureTask<CDBTaskDC>("SDCF");
    ASSERT_NE(dc, nullptr);
    CDBCFLiteralSettings* dcLiteral = AddCFLiteral(AddCFCedent(dc, test::kCFAttributeType, "Attributes"), weight);
    auto* dcRow =
        AddNewRow(std::make_unique<CDBHypothesisDC>(CDBHypothesisDC::NewID(), AddHypothesis(dc), 2, dcLiteral, 3));
    ASSERT_NE(dcRow, nullptr);
    ASSERT_TRUE(AddDCFrequencies(*dcRow, kDCFirst, kDCSecond));

    tasks = {kl->GetID(), cf->GetID(), dk->GetID(), dc->GetID()};
  }

  // Gives null when the task is unknown or has no hypothesis or several, so a stray extra one
  // fails the caller's null check instead of going unnoticed.
  CDBHypothesis* OnlyHypothesisOf(int32_t taskID) {
    CDBTask* task = m_tables->tasks.FindRow(taskID);
    return task == nullptr || task->Hypotheses().GetSize() != 1 ? nullptr : task->Hypotheses().GetAt(0);
  }
  // The cast is unchecked, so the caller must name the Row class that belongs to the given kind.
  template <class Row>
  Row* ResultRowOf(int32_t taskID, HypothesisResult kind) {
    CDBHypothesis* hypothesis = OnlyHypothesisOf(taskID);
    return hypothesis == nullptr ? nullptr : static_cast<Row*>(hypothesis->GetResultRow(kind));
  }
  // Counts rows in the database, not in memory, so it sees what the inserts and deletes really
  // did.
  int32_t CountOfTask(const std::string& table, int32_t taskID) {
    return Stored(table, "COUNT(*)", "TaskID = " + std::to_string(taskID));
  }

  // Each hypothesis holds its result row, which holds its cells in the
  // order they were written, and names its literal definitions.
  void ExpectTables(const Tasks& tasks) {
    auto* kl = ResultRowOf<CDBHypothesisKL>(tasks.kl, HypothesisResult::KL);
    ASSERT_NE(kl, nullptr);
    EXPECT_EQ(CellsOf(kl->Frequencies()), kKLCells);
    EXPECT_EQ(kl->GetRows(), 3);
    // The expected 8 is the column version; a swap with the row version would give 7.
    EXPECT_EQ(kl->GetQuantityColUpdateVer(), 8);
    ASSERT_NE(kl->GetRowLiteral(), nullptr);
    EXPECT_EQ(kl->GetRowLiteral()->GetQuantity()->GetName(), "Age");
    EXPECT_EQ(kl->GetColLiteral()->GetQuantity()->GetName(), "Weight");

    auto* cf = ResultRowOf<CDBHypothesisCF>(tasks.cf, HypothesisResult::CF);
    ASSERT_NE(cf, nullptr);
    EXPECT_EQ(CellsOf(cf->Frequencies()), kCFCells);
    EXPECT_EQ(cf->GetQuantityUpdateVer(), 9);
    ASSERT_NE(cf->GetLiteral(), nullptr);
    EXPECT_EQ(cf->GetLiteral()->GetQuantity()->GetName(), "Age");

    auto* dk = ResultRowOf<CDBHypothesisDK>(tasks.dk, HypothesisResult::DK);
    ASSERT_NE(dk, nullptr);
    EXPECT_EQ(CellsOf(dk->Frequencies(0)), kDKFirstCells);
    EXPECT_EQ(CellsOf(dk->Frequencies(1)), kDKSecondCells);
    // The cedent type stored in the cell is what assigns it to the second list.
    EXPECT_EQ(dk->Frequencies(1).GetAt(0)->GetCedentType()->GetID(), test::kSecondSetType);
    EXPECT_NE(dk->GetColLiteral(), nullptr);

    auto* dc = ResultRowOf<CDBHypothesisDC>(tasks.dc, HypothesisResult::DC);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(CellsOf(dc->Frequencies(0)), kDCFirstCells);
    EXPECT_EQ(CellsOf(dc->Frequencies(1)), kDCSecondCells);
    EXPECT_EQ(dc->GetLiteral()->GetQuantity()->GetName(), "Weight");

    // A frequency row belongs to the task of its hypothesis.
    CDBTask* klTask = m_tables->tasks.FindRow(tasks.kl);
    EXPECT_TRUE(kl->Frequencies().GetAt(0)->BelongsTo(klTask, true));
    EXPECT_FALSE(kl->Frequencies().GetAt(0)->BelongsTo(m_tables->tasks.FindRow(tasks.cf), true));
  }
};

TEST_P(KLCFResults, HypothesesOfEveryProcedureAreStoredAndLoadedWithTheirTables) {
  Tasks tasks;
  BuildHypotheses(tasks);
  ASSERT_FALSE(HasFatalFailure());
  // The first pass checks the links made while adding; the same call after the reload checks those
  // rebuilt from the database.
  ExpectTables(tasks);
  // Each insert wrote the task of its row.
  const struct {
    const char* table;
    int32_t task;
    int32_t rows;
  } kStored[] = {{"tiHypothesisKL", tasks.kl, 1}, {"tiKLFrequencyI", tasks.kl, 6}, {"tiHypothesisCF", tasks.cf, 1},
                 {"tiCFFrequencyI", tasks.cf, 4}, {"tiHypothesisDK", tasks.dk, 1}, {"tiDKFrequencyI", tasks.dk, 8},
                 {"tiHypothesisDC", tasks.dc, 1}, {"tiDCFrequencyI", tasks.dc, 4}};
  // Both sets of a procedure share one frequency table, so SDKL stores 2 times 4 = 8 rows and SDCF
  // 2 times 2 = 4.
  for (const auto& stored : kStored) {
    SCOPED_TRACE(stored.table);
    EXPECT_EQ(CountOfTask(stored.table, stored.task), stored.rows);
  }

  ASSERT_TRUE(ReloadAll());
  ExpectTables(tasks);
}

TEST_P(KLCFResults, CellsGoToTheListOfTheirSetAndAMisfitTableWritesNothing) {
  Tasks tasks;
  BuildHypotheses(tasks);
  ASSERT_FALSE(HasFatalFailure());
  auto* dk = ResultRowOf<CDBHypothesisDK>(tasks.dk, HypothesisResult::DK);
  ASSERT_NE(dk, nullptr);
  // Any cedent type but the second set's, or none, means the first set.
  for (const int32_t type : {test::kConditionType, 0}) {
    SCOPED_TRACE(type);
    CDBDKFrequencyI* cell = AddNewRow(std::make_unique<CDBDKFrequencyI>(dk, CedentType(type), 5, 5, 1));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(dk->Frequencies(0).Contains(cell));
    // Taking the cell out again keeps the first list at four cells, which the total of 8 further
    // down relies on.
    ASSERT_TRUE(cell->Remove());
    EXPECT_FALSE(dk->Frequencies(0).Contains(cell));
  }

  test::ErrorLogWatch log;
  auto* kl = ResultRowOf<CDBHypothesisKL>(tasks.kl, HypothesisResult::KL);
  ASSERT_NE(kl, nullptr);
  // Five values cannot fill 3 by 2.
  EXPECT_FALSE(AddKLFrequencies(*kl, std::span(kKLValues).first(5)));
  // The first set fits and only the second is one value short, yet neither may be written, so a
  // misfit in one set has to stop both.
  EXPECT_FALSE(AddDKFrequencies(*dk, kDKFirst, std::span(kDKSecond).first(3)));
  EXPECT_NE(log.NewText(), "");
  // The counts are those of the build, six and 4 + 4, so the refused calls left no partial table
  // behind.
  EXPECT_EQ(kl->Frequencies().GetSize(), 6u);
  EXPECT_EQ(dk->Frequencies(0).GetSize() + dk->Frequencies(1).GetSize(), 8u);

  // A result row leaves its hypothesis's reference alone once another row
  // took its place.
  CDBHypothesis* hypothesis = kl->GetHypothesis();
  // A hypothesis accepts a second row of the same kind, which takes over the slot; null literals
  // and a table without cells are allowed here.
  auto* second =
      AddNewRow(std::make_unique<CDBHypothesisKL>(CDBHypothesisKL::NewID(), hypothesis, 1, 1, nullptr, nullptr, 0, 0));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(hypothesis->GetResultRow(HypothesisResult::KL), second);
  ASSERT_TRUE(kl->Remove());
  EXPECT_EQ(hypothesis->GetResultRow(HypothesisResult::KL), second);
  // This row does hold the slot, so removing it clears the reference; the earlier row does not
  // come back.
  ASSERT_TRUE(second->Remove());
  EXPECT_EQ(hypothesis->GetResultRow(HypothesisResult::KL), nullptr);
}

TEST_P(KLCFResults, ATasksResultsAreDeletedByTaskAndProcedure) {
  Tasks tasks;
  BuildHypotheses(tasks);
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    TaskProcedure procedure;
    int32_t task;
    const char* hypotheses;
    const char* frequencies;
  } kDeletes[] = {{TaskProcedure::KL, tasks.kl, "tiHypothesisKL", "tiKLFrequencyI"},
                  {TaskProcedure::CF, tasks.cf, "tiHypothesisCF", "tiCFFrequencyI"},
                  {TaskProcedure::DK, tasks.dk, "tiHypothesisDK", "tiDKFrequencyI"},
                  {TaskProcedure::DC, tasks.dc, "tiHypothesisDC", "tiDCFrequencyI"}};
  // One hypothesis per task was built, so the count runs 3, 2, 1, 0 as the loop proceeds.
  int32_t hypothesesLeft = 4;
  for (const auto& d : kDeletes) {
    SCOPED_TRACE(d.hypotheses);
    ASSERT_TRUE(DeleteTaskResults(*m_db, d.task, d.procedure));
    // The result row and its cells are counted separately, since a delete that missed the cells
    // would leave them without a parent.
    EXPECT_EQ(CountOfTask(d.frequencies, d.task), 0);
    EXPECT_EQ(CountOfTask(d.hypotheses, d.task), 0);
    // The decrement is part of the expectation, which evaluates its arguments once, so it happens
    // exactly once per pass.
    EXPECT_EQ(Stored("tiHypothesis", "COUNT(*)", ""), --hypothesesLeft) << "the other tasks keep theirs";
  }
  EXPECT_EQ(Stored("tiKLFrequencyI", "COUNT(*)", "") + Stored("tiDCFrequencyI", "COUNT(*)", ""), 0);
  ASSERT_TRUE(ReloadAll());
  // The tasks themselves must still be found after the reload; only their hypotheses are gone.
  for (const auto& d : kDeletes)
    EXPECT_TRUE(m_tables->tasks.FindRow(d.task)->Hypotheses().IsEmpty());
  // The reloaded tables in memory are checked as well, one of result rows and one of cells, to
  // match the empty database.
  EXPECT_EQ(m_klcf->klHypotheses.GetSize() + m_klcf->dcFrequencies.GetSize(), 0u);
}

// A TEST_P suite runs nothing until it is instantiated, so the tests above depend on this line.
ZELKOR_ON_BOTH_DRIVERS(KLCFResults);

} // namespace
} // namespace zelkor
