// The seven table-based hypothesis classes over a real metabase: each is
// added with its detail and frequency rows, loads back equal and leaves no
// row after Remove; the checks a load makes of the rows; the template tags
// and loops of each class.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../model/ObjectModelFixture.h"
#include "LoansMatrix.h"
#include "core/process/LoadOptions.h"
#include "core/values/Numbers.h"
#include "hypotheses/CQZFTCedentPart.h"
#include "hypotheses/CQZHypothesisAF.h"
#include "hypotheses/CQZHypothesisCF.h"
#include "hypotheses/CQZHypothesisDC.h"
#include "hypotheses/CQZHypothesisDF.h"
#include "hypotheses/CQZHypothesisDK.h"
#include "hypotheses/CQZHypothesisFT.h"
#include "hypotheses/CQZHypothesisKL.h"
#include "hypotheses/IndexedTag.h"
#include "model/CQZMetabase.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/results/CDBFTCedent.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBCFQuantifierSettings.h"
#include "schema/tasks/CDBKLQuantifierSettings.h"
#include "schema/tasks/CDBTask.h"
#include "support/ErrorLogWatch.h"
#include "support/FaultLoop.h"
#include "support/ListedObjects.h"
#include "tasks/CQZTask4ft.h"
#include "tasks/CQZTaskCF.h"
#include "tasks/CQZTaskKL.h"

namespace zelkor {
namespace {

// The procedure types of the tasks and the rows their hypotheses write.
struct KindsTestKind {
  // Shown as the trace of a failing case; it also picks out "CF" and "DC", whose row order the
  // round-trip test does not check.
  const char* name;
  int32_t subType;
  // Null where the test counts no separate detail rows. For FT the four frequencies are read from
  // the tiHypothesis row itself, as the check of FreqA shows.
  const char* detailTable;
  const char* frequencyTable;
  // Rows one hypothesis of AddOneOfEachKind writes, zero cells included: KL 3 x 2 = 6, CF 3
  // columns, DK two sets of 3 x 2 = 12, DC two sets of 4 = 8. Changing a table size there means
  // changing the number here.
  int32_t frequencyRows;
  // The data columns CollectAttributes gives: those of the table's
  // attributes (the cedents hold no literal here).
  int32_t columns;
};
// The order must be that of AddOneOfEachKind: the round-trip test pairs made[i] with entry i and
// also uses fixed positions, such as taskIDs[5] for DC and taskIDs[6] for AF.
const KindsTestKind kKindsTestKinds[] = {
    {"FT", 1, nullptr, nullptr, 0, 0},
    {"KL", 6, "tiHypothesisKL", "tiKLFrequencyI", 6, 2},
    {"CF", 7, "tiHypothesisCF", "tiCFFrequencyI", 3, 1},
    {"DK", 8, "tiHypothesisDK", "tiDKFrequencyI", 12, 2},
    {"DF", 9, "tiHypothesisDF", nullptr, 0, 0},
    {"DC", 10, "tiHypothesisDC", "tiDCFrequencyI", 8, 1},
    {"AF", 11, "tiHypothesisAF", nullptr, 0, 0},
};

// Fixture that builds tasks, attribute settings and hypotheses over the loans model. Objects are
// made in a unique_ptr, handed to the list that is to own them, and used from then on through the
// raw pointer that comes back.
class HypothesisKindsTest : public test::LoansModelTest {
protected:
  // The ASSERT needs a function returning void, hence the split from LoadModelAnswer. A failure
  // here leaves only this helper; the calling test goes on to its next line.
  void LoadModel() { ASSERT_TRUE(LoadModelAnswer()); }
  bool LoadModelAnswer() {
    // The options are a shared object read as current, so they are set before LoadData at each
    // load. The result flags cover all seven procedures, since the tests look for hypotheses after
    // a load.
    LoadOptions& options = LoadOptions::Current();
    options.MainData = options.TaskDescription = options.SourceData = options.Interpretation = true;
    options.FTResult = options.KLResult = options.CFResult = options.DKResult = options.DCResult = options.DFResult =
        options.AFResult = true;
    return Root().LoadData();
  }
  CQZDataTable* Matrix() { return static_cast<CQZDataTable*>(Root().DataTables().FindByID(1)); }

  // A new task of the class, registered (the root owns it), its row given
  // the procedure type.
  template <class Task>
  Task* AddTask(int32_t subType) {
    // The name comes from the procedure type alone, as "T8" for 8, so two tasks of one type in a
    // test would share a name.
    return test::AddLoansTask<Task>(Root(), "T" + std::to_string(subType), subType);
  }
  // A literal on the attribute in the cedent of the task's list.
  template <class Literal, class Cedent>
  Literal* AddLiteral(Cedent* cedent, int32_t attribute) {
    auto literal = std::make_unique<Literal>(cedent, Attribute(attribute), -1);
    return test::AddListed(std::move(literal));
  }
  // Each call adds another literal to the task's row cedent, so a test that needs the same setting
  // twice must keep the pointer. Attribute 1 is the Age1 of the expected texts; attribute 2, used
  // for the columns, is Sex.
  CQZKLLiteralSettings* RowLiteral(CQZTaskKL& task) {
    return AddLiteral<CQZKLLiteralSettings>(task.GetRowCedents().GetCedent(0), 1);
  }
  CQZKLLiteralSettings* ColLiteral(CQZTaskKL& task) {
    return AddLiteral<CQZKLLiteralSettings>(task.GetColumnCedents().GetCedent(0), 2);
  }
  CQZCFLiteralSettings* HistogramLiteral(CQZTaskCF& task) {
    return AddLiteral<CQZCFLiteralSettings>(task.GetCedents().GetCedent(0), 1);
  }

  // A hypothesis of each kind on its own task, added and valid.
  std::vector<CQZHypothesis*> AddOneOfEachKind() {
    std::vector<CQZHypothesis*> made;
    // The weight is set before Add so that it goes out with the row; the test expects 0.5 back
    // after the reload. The valid mark is set only once the row exists. What is kept is the answer
    // of HandOverIfRegistered, which the caller checks for null.
    auto keep = [&](std::unique_ptr<CQZHypothesis> hypothesis) {
      hypothesis->GetHypothesisRecord()->SetWeight(0.5);
      EXPECT_TRUE(hypothesis->Add());
      EXPECT_TRUE(hypothesis->GetHypothesisRecord()->SetValid(true));
      made.push_back(HandOverIfRegistered(std::move(hypothesis)));
    };
    auto ft = std::make_unique<CQZHypothesisFT>(AddTask<CQZTask4ft>(1), 1);
    // With a = 10 and d = 2 the description ends in "FT 102", the two numbers written without a
    // space.
    ft->GetTable() = CFTCetnost(10, 5, 3, 2);
    keep(std::move(ft));

    CQZTaskKL* kl = AddTask<CQZTaskKL>(6);
    CKLCetnost table(3, 2);
    // Cells are numbered by row: cell 5 is row 5 / 2 = 2, column 5 % 2 = 1. The values 1 to 6 add
    // up to the 21.0 of the description, and being distinct they let the test find exactly one row
    // with Frequency 6.
    for (int32_t cell = 0; cell < 6; ++cell)
      table.SetCellValue(cell / 2, cell % 2, cell + 1);
    keep(std::make_unique<CQZHypothesisKL>(kl, 1, std::array{RowLiteral(*kl), ColLiteral(*kl)}, std::array{4, 5},
                                           table));

    CQZTaskCF* cf = AddTask<CQZTaskCF>(7);
    keep(std::make_unique<CQZHypothesisCF>(cf, 1, std::array{HistogramLiteral(*cf)}, std::array{3},
                                           CCFCetnost(std::vector<double>{1, 2, 8})));

    CQZTaskKL* dk = AddTask<CQZTaskKL>(8);
    CDKCetnost pair;
    pair.SetSize(3, 2);
    // The first set holds 0 to 5, sum 15, and the second 10 down to 5, so its cell (2, 1) is 5 and
    // the description ends in "DK 15.0 5.0". Cell (0, 0) of the first set is zero, yet 12 rows are
    // expected: zero cells are stored too.
    for (int32_t cell = 0; cell < 6; ++cell) {
      pair.First().SetCellValue(cell / 2, cell % 2, cell);
      pair.Second().SetCellValue(cell / 2, cell % 2, 10 - cell);
    }
    keep(std::make_unique<CQZHypothesisDK>(dk, RowLiteral(*dk), ColLiteral(*dk), 1, 2, pair, 1));

    keep(std::make_unique<CQZHypothesisDF>(AddTask<CQZTask4ft>(9),
                                           CDFCetnost(FTCetnostPair({1, 2, 3, 4}, {5, 6, 7, 8})), 1));

    CQZTaskCF* dc = AddTask<CQZTaskCF>(10);
    CDCCetnost histograms;
    histograms.SetSize(4);
    // The first histogram is 1, 2, 3, 4 and the second 0, 2, 4, 6. They differ, so a load that
    // swapped the sets would change the described value, the second one's column 3, which is 6.
    for (int32_t col = 0; col < 4; ++col) {
      histograms.First().SetValueAt(col, col + 1);
      histograms.Second().SetValueAt(col, 2 * col);
    }
    keep(std::make_unique<CQZHypothesisDC>(dc, 1, std::array{HistogramLiteral(*dc)}, std::array{0}, histograms));

    // Before and after differ in every cell, so a mix-up shows: b before is 5 and ends the
    // description, a after is 12 and is looked up in AfterFreqA.
    keep(std::make_unique<CQZHypothesisAF>(AddTask<CQZTask4ft>(11),
                                           CAFCetnost(FTCetnostPair({10, 5, 3, 2}, {12, 3, 4, 1})), 1));
    return made;
  }

  // The loaded task of the row. The set-difference and action procedures
  // have no task class yet: their rows get the class whose cedents the
  // test's hypotheses use, linked here (the root owns it).
  CQZTaskTop* LoadedTask(int32_t id, int32_t subType) {
    // A task the load already built is returned as it is, or as null if it is no CQZTaskTop. Only
    // a task not found here is built from its row below.
    for (CDBWrap* task : Root().Tasks())
      if (task->GetRecord()->GetID() == id)
        return dynamic_cast<CQZTaskTop*>(task);
    CDBTask* row = CDBTask::FindDB(id);
    if (row == nullptr)
      return nullptr;
    // The class has to be the one AddOneOfEachKind used for the type: 8 gets CQZTaskKL, 10 gets
    // CQZTaskCF, and the last branch serves 9 and 11, which were made as CQZTask4ft.
    std::unique_ptr<CQZTaskTop> task;
    if (subType == 8)
      task = std::make_unique<CQZTaskKL>(row);
    else if (subType == 10)
      task = std::make_unique<CQZTaskCF>(row);
    else
      task = std::make_unique<CQZTask4ft>(row);
    // Linking comes before the hand-over, while the task is still held here. The caller then
    // expects the task's list to contain its one hypothesis.
    EXPECT_TRUE(task->LinkAfterLoad());
    return HandOverIfRegistered(std::move(task));
  }
};

// What a hypothesis shows of itself: its class, text, JSON, length and
// table.
std::string KindsTestDescribe(const CQZHypothesis& hypothesis) {
  // The test compares this text from before the restart with the text after the load, so it must
  // hold values only, no addresses or IDs of the run. Each class adds one or two numbers of its
  // table, enough to tell a wrong set or cell; an object of no listed class ends in "base".
  std::string text =
      hypothesis.GetText() + " | " + hypothesis.GetJson() + " | " + std::to_string(hypothesis.GetLength()) + " | ";
  if (const auto* ft = dynamic_cast<const CQZHypothesisFT*>(&hypothesis))
    return text + "FT " + std::to_string(ft->GetTable().a) + std::to_string(ft->GetTable().d);
  if (const auto* kl = dynamic_cast<const CQZHypothesisKL*>(&hypothesis))
    return text + "KL " + FormatDouble(kl->GetTable().GetSum(), 1);
  if (const auto* cf = dynamic_cast<const CQZHypothesisCF*>(&hypothesis))
    return text + "CF " + FormatDouble(cf->GetTable().GetSum(), 1);
  if (const auto* dk = dynamic_cast<const CQZHypothesisDK*>(&hypothesis))
    return text + "DK " + FormatDouble(dk->GetTable().First().GetSum(), 1) + " " +
           FormatDouble(dk->GetTable().Second().GetCellValue(2, 1), 1);
  if (const auto* dc = dynamic_cast<const CQZHypothesisDC*>(&hypothesis))
    return text + "DC " + FormatDouble(dc->GetTable().Second().GetValueAt(3), 1);
  if (const auto* df = dynamic_cast<const CQZHypothesisDF*>(&hypothesis))
    return text + "DF " + std::to_string(df->GetPair().Second().d);
  if (const auto* af = dynamic_cast<const CQZHypothesisAF*>(&hypothesis))
    return text + "AF " + std::to_string(af->GetPair().First().b);
  return text + "base";
}

// Two phases. The first adds one hypothesis of each kind, counts its rows and notes its
// description and task ID. After StartProcess the second loads the metabase again, compares,
// removes each hypothesis and counts its rows down to zero. Only the noted strings and IDs, and
// the size of made, cross the restart; the pointers in made are not followed after it.
TEST_P(HypothesisKindsTest, EachKindIsStoredLoadedBackEqualAndRemovedWithItsRows) {
  ASSERT_TRUE(Ready());
  LoadModel();
  const std::vector<CQZHypothesis*> made = AddOneOfEachKind();
  // Both lists are walked with one index below, so a difference in length has to stop the test
  // here.
  ASSERT_EQ(made.size(), std::size(kKindsTestKinds));
  std::vector<std::string> described;
  std::vector<int32_t> taskIDs;
  for (size_t i = 0; i < made.size(); ++i) {
    const KindsTestKind& kind = kKindsTestKinds[i];
    SCOPED_TRACE(kind.name);
    ASSERT_NE(made[i], nullptr);
    described.push_back(KindsTestDescribe(*made[i]));
    taskIDs.push_back(made[i]->GetTask()->GetTaskRecord()->GetID());
    const std::string ofTask = "TaskID = " + std::to_string(taskIDs.back());
    if (kind.detailTable != nullptr) {
      EXPECT_EQ(Count(kind.detailTable, ofTask), 1);
    }
    if (kind.frequencyTable != nullptr) {
      EXPECT_EQ(Count(kind.frequencyTable, ofTask), kind.frequencyRows);
    }
  }
  // Full texts are spelled out for the first three kinds. The length before the last bar is 0 for
  // the FT rule without literals and 2 for the KL and CF hypotheses.
  EXPECT_EQ(described[0], "(empty) >÷< (empty) | {\"Antecedent\":[],\"Succedent\":[]} | 0 | FT 102");
  EXPECT_EQ(described[1], "Age1  ×  Sex: frequencies | {\"AttributeRow\":\"Age1\",\"AttributeCol\":\"Sex\"} | 2 | "
                          "KL 21.0");
  EXPECT_EQ(described[2], "Age1: frequencies | {\"Attribute\":\"Age1\"} | 2 | CF 11.0");
  EXPECT_EQ(Count("tiKLFrequencyI", "TaskID = " + std::to_string(taskIDs[1]) + " AND Frequency = 6"), 1);
  // Columns are stored counting from zero: the histogram 1, 2, 8 has its 8 in Col 2.
  EXPECT_EQ(Count("tiCFFrequencyI", "TaskID = " + std::to_string(taskIDs[2]) + " AND Col = 2 AND Frequency = 8"), 1);
  EXPECT_EQ(Stored("tiHypothesis", "FreqA", "TaskID = " + std::to_string(taskIDs[0])), 10);
  EXPECT_EQ(Stored("tiHypothesisAF", "AfterFreqA", "TaskID = " + std::to_string(taskIDs[6])), 12);
  // The two histograms share the table and differ by cedent type. Type 6 marks the second set, as
  // in the DK order check below, and takes 4 of the 8 rows.
  EXPECT_EQ(Count("tiDCFrequencyI", "TaskID = " + std::to_string(taskIDs[5]) + " AND CedentTypeID = 6"), 4);

  StartProcess();
  // Started before the load, so the check at the end covers loading, linking and removing
  // together.
  test::ErrorLogWatch log;
  LoadModel();
  for (size_t i = 0; i < made.size(); ++i) {
    const KindsTestKind& kind = kKindsTestKinds[i];
    SCOPED_TRACE(kind.name);
    CQZTaskTop* task = LoadedTask(taskIDs[i], kind.subType);
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->GetHypotheses().GetSize(), 1);
    CQZHypothesis* loaded = task->GetHypotheses().GetHypothesis(0);
    EXPECT_EQ(KindsTestDescribe(*loaded), described[i]);
    EXPECT_DOUBLE_EQ(loaded->GetWeight(), 0.5);
    // Only KL and DK get past this test: FT, DF and AF have no frequency table, CF and DC are left
    // out by name. The names are compared as std::string because == on two char pointers would
    // compare addresses.
    if (kind.frequencyTable != nullptr && std::string(kind.name) != "CF" && std::string(kind.name) != "DC") {
      // Rows in the order they were written: by row, then column.
      std::string order;
      // Each cell adds its row and column and a space, so a 3 x 2 table reads "00 01 10 11 20 21
      // ". For DK the cedent type comes first, and the whole of set 5 precedes set 6.
      const auto* kl = dynamic_cast<CQZHypothesisKL*>(loaded);
      if (kl != nullptr)
        for (const CDBKLFrequencyI* cell : kl->GetDetailRecord()->Frequencies())
          order += std::to_string(cell->GetRow()) + std::to_string(cell->GetCol()) + " ";
      const auto* dk = dynamic_cast<CQZHypothesisDK*>(loaded);
      if (dk != nullptr)
        for (size_t set = 0; set < 2; ++set)
          for (const CDBDKFrequencyI* cell : dk->GetDetailRecord()->Frequencies(set))
            order += std::to_string(cell->GetCedentType()->GetID()) + ":" + std::to_string(cell->GetRow()) +
                     std::to_string(cell->GetCol()) + " ";
      EXPECT_EQ(order,
                kl != nullptr ? "00 01 10 11 20 21 " : "5:00 5:01 5:10 5:11 5:20 5:21 6:00 6:01 6:10 6:11 6:20 6:21 ");
    }
    EXPECT_TRUE(loaded->IsEqual(*loaded));
    Borrowing<CSortQZDataColumnNameArray> columns; // the matrix's columns
    // Asked twice into the same array on purpose: the second call must succeed and add nothing.
    // For KL the size stays 2, not 4.
    EXPECT_TRUE(loaded->CollectAttributes(columns));
    EXPECT_TRUE(loaded->CollectAttributes(columns));
    EXPECT_EQ(columns.GetSize(), kind.columns) << "each column once";
    // This destroys the object, so loaded must not be used below. The counts go by the task ID
    // noted before the restart.
    ASSERT_TRUE(RemoveAndDestroy(loaded));
    const std::string ofTask = "TaskID = " + std::to_string(taskIDs[i]);
    EXPECT_EQ(Count("tiHypothesis", ofTask), 0);
    if (kind.detailTable != nullptr) {
      EXPECT_EQ(Count(kind.detailTable, ofTask), 0);
    }
    if (kind.frequencyTable != nullptr) {
      EXPECT_EQ(Count(kind.frequencyTable, ofTask), 0);
    }
  }
  EXPECT_EQ(log.NewText(), "");
}

// A load refuses a detail row it cannot rebuild the table from, naming the
// row; a KL row without its detail row is skipped silently.
TEST_P(HypothesisKindsTest, ALoadChecksTheDetailAndFrequencyRows) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskKL* kl = AddTask<CQZTaskKL>(6);
  ASSERT_NE(kl, nullptr);
  // No cell is set, so the sum shown is 0.0. The cell rows exist all the same: the "cell outside"
  // case moves the one at row 1, column 1.
  CKLCetnost table(2, 2);
  auto hypothesis =
      std::make_unique<CQZHypothesisKL>(kl, 1, std::array{RowLiteral(*kl), ColLiteral(*kl)}, std::array{0, 0}, table);
  const CQZHypothesisKL* listed = AddAndHandOver(std::move(hypothesis));
  ASSERT_NE(listed, nullptr);
  ASSERT_TRUE(listed->GetHypothesisRecord()->SetValid(true));
  const int32_t taskID = kl->GetTaskRecord()->GetID();
  const std::string task = std::to_string(taskID);
  // A second hypothesis row for the same task, without a tiHypothesisKL row. It stays through all
  // cases; the intact one shows that the list still has size 1 and the log is empty.
  Execute("INSERT INTO tiHypothesis (HypothesisID, TaskID, Ord, DBObjectValid) VALUES (900, " + task + ", 2, 1)");
  struct Case {
    const char* name;
    const char* sql;
    const char* logged;
  };
  // Each case after the first spoils one thing in the stored rows. The table has 2 columns,
  // numbered 0 and 1, so Col = 2 lies just outside. The last case gives the column the setting ID
  // of the row. It has to stay last, because the statements at the end of the loop do not put that
  // ID back.
  const Case cases[] = {
      {"intact", nullptr, nullptr},
      {"negative size", "UPDATE tiHypothesisKL SET Rows = -1", "has a negative table size"},
      {"cell outside", "UPDATE tiKLFrequencyI SET Col = 2 WHERE Row = 1 AND Col = 1", "outside its table"},
      {"setting gone", "UPDATE tiHypothesisKL SET KLLiteralDColID = KLLiteralDRowID",
       "names an attribute setting its task does not have"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.sql != nullptr)
      Execute(c.sql);
    StartProcess();
    test::ErrorLogWatch log;
    // One bad row makes the whole load answer false; a case without an expected log text is the
    // one that must load.
    EXPECT_EQ(LoadModelAnswer(), c.logged == nullptr);
    const std::string text = log.NewText();
    CQZTaskTop* loaded = nullptr;
    for (CDBWrap* candidate : Root().Tasks())
      if (candidate->GetRecord()->GetID() == taskID)
        loaded = dynamic_cast<CQZTaskTop*>(candidate);
    if (c.logged == nullptr) {
      EXPECT_EQ(text, "") << "the row without a detail row makes no object";
      ASSERT_NE(loaded, nullptr);
      ASSERT_EQ(loaded->GetHypotheses().GetSize(), 1);
      EXPECT_EQ(KindsTestDescribe(*loaded->GetHypotheses().GetHypothesis(0)),
                "Age1  ×  Sex: frequencies | {\"AttributeRow\":\"Age1\",\"AttributeCol\":\"Sex\"} | 2 | KL 0.0");
      // Nothing was changed for the intact case, so there is nothing to restore.
      continue;
    }
    EXPECT_NE(text.find("The tiHypothesisKL hypothesis 1 "), std::string::npos) << text;
    EXPECT_NE(text.find(c.logged), std::string::npos) << text;
    // Restore the row for the next case.
    Execute("UPDATE tiHypothesisKL SET Rows = 2");
    // Both repairs run after every refused case. For a case that changed the other table this one
    // matches no row, since with 2 columns only the moved cell can have Col 2.
    Execute("UPDATE tiKLFrequencyI SET Col = 1 WHERE Row = 1 AND Col = 2");
  }
}

// A refused insert anywhere in an SDKL hypothesis's Add: its Remove then
// leaves no row of it behind.
TEST_P(HypothesisKindsTest, AFailedAddLeavesNothingAfterRemove) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTaskKL* task = AddTask<CQZTaskKL>(8);
  ASSERT_NE(task, nullptr);
  // Made once, outside the operation, so that every run of the loop uses the same two settings and
  // repeats only the hypothesis.
  const std::array<CQZKLLiteralSettings*, 2> settings{RowLiteral(*task), ColLiteral(*task)};
  CDKCetnost pair;
  pair.SetSize(2, 2);
  pair.First().SetCellValue(1, 1, 4);
  const char* const tables[] = {"tiHypothesis", "tiHypothesisDK", "tiDKFrequencyI"};
  test::FaultLoopSteps steps;
  // Nothing to prepare: each run ends with the hypothesis removed, which the check confirms by
  // finding the three tables empty.
  steps.arrange = [] {};
  // One attempt to add. A hypothesis that was added is left for the check to count and remove. One
  // that failed but is already in the task's list is removed here; one that failed before it was
  // listed leaves the list empty, and there is nothing to remove.
  steps.operation = [&] {
    auto hypothesis = std::make_unique<CQZHypothesisDK>(task, settings[0], settings[1], 0, 0, pair, 1);
    const bool added = hypothesis->Add();
    // Read back through the task's list below.
    static_cast<void>(HandOverIfRegistered(std::move(hypothesis)));
    CQZHypothesis* made = task->GetHypotheses().IsEmpty() ? nullptr : task->GetHypotheses().GetHypothesis(0);
    if (added || made == nullptr)
      return added;
    EXPECT_TRUE(RemoveAndDestroy(made));
    return false;
  };
  // After a successful run the two 2 x 2 sets must have given 8 rows. The counts have no task
  // condition, so they hold only while no other hypothesis is in the metabase.
  steps.check = [&](bool answered, bool) {
    if (answered) {
      EXPECT_EQ(Count("tiDKFrequencyI"), 8);
      CQZHypothesis* made = task->GetHypotheses().GetHypothesis(0);
      ASSERT_TRUE(RemoveAndDestroy(made));
    }
    for (const char* table : tables)
      EXPECT_EQ(Count(table), 0) << table;
  };
  // One row in tiHypothesis, one in tiHypothesisDK and 8 cells make 10 inserts. The expected 11
  // fits one run for each refused insert and a last one that succeeds. A change in the number of
  // rows written changes this figure.
  EXPECT_EQ(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Insert, steps),
            11);
}

// Every class's tags and loops, as the export templates ask them.
TEST_P(HypothesisKindsTest, TagsAnswerTheirTablesLoopsAndBadTags) {
  ASSERT_TRUE(Ready());
  LoadModel();
  CQZTask4ft* ftTask = AddTask<CQZTask4ft>(1);
  CQZTaskCF* cfTask = AddTask<CQZTaskCF>(7);
  CQZTaskCF* otherCFTask = AddTask<CQZTaskCF>(10);
  ASSERT_NE(ftTask, nullptr);
  ASSERT_NE(cfTask, nullptr);
  ASSERT_NE(otherCFTask, nullptr);
  // None of the hypotheses in this test is added to the metabase: tags, loops, comparison and HTML
  // are answered from the objects in memory.
  CQZHypothesisFT empty(ftTask, 1);
  CQZHypothesisFT ft(ftTask, 2);
  ft.GetTable() = CFTCetnost(10, 5, 3, 2);
  CQZHypothesisFT noAntecedentRows(ftTask, 3);
  // a + b is 0 here, so the confidence a / (a + b) has no value and the tag is expected to give
  // "undef." instead of dividing.
  noAntecedentRows.GetTable() = CFTCetnost(0, 0, 3, 2);
  // A condition whose card cannot be built (a partial cedent of no task
  // setting): its measures have no value, not the value over all rows.
  CQZHypothesisFT failedCondition(ftTask, 4);
  // The same table as ft, so the same tag gives "10" there and "undef." here because of the
  // condition alone.
  failedCondition.GetTable() = ft.GetTable();
  CDBFTCedent conditionRow(1, failedCondition.GetHypothesisRecord(), nullptr, nullptr);
  auto condition = std::make_unique<CQZFTCedentPart>(&conditionRow, &failedCondition, nullptr);
  // The array owns the part after Add; this pointer is kept to take it out again at the end.
  CQZFTCedentPart* listedCondition = condition.get();
  Owning<CSortQZFTCedentPartOrderArray>& conditionParts = failedCondition.GetCedentParts(HypothesisPosition::Condition);
  ASSERT_GE(conditionParts.Add(condition), 0);
  // The 7.5 tests rounding: CFFrequencyI.Frequency#2 is expected as the whole number "8".
  const CCFCetnost histogram(std::vector<double>{1, 2, 7.5});
  CQZHypothesisCF cf(cfTask, 1, {HistogramLiteral(*cfTask)}, {0}, histogram);
  // Shares cf's setting, size and histogram, so that the later IsEqual can differ only through the
  // task.
  CQZHypothesisCF otherCF(otherCFTask, 1, {cf.GetSettings()[0]}, {0}, histogram);
  CQZHypothesisAF af(AddTask<CQZTask4ft>(11), CAFCetnost(FTCetnostPair({10, 5, 3, 2}, {12, 3, 4, 1})), 1);
  CQZHypothesisDF df(AddTask<CQZTask4ft>(9), CDFCetnost(FTCetnostPair({1, 2, 3, 4}, {5, 6, 7, 8})), 1);
  CQZTaskKL* dkTask = AddTask<CQZTaskKL>(8);
  CDKCetnost pair;
  pair.SetSize(1, 1);
  CQZHypothesisDK dk(dkTask, RowLiteral(*dkTask), ColLiteral(*dkTask), 0, 0, pair, 1);
  const std::string cfQuantifierID =
      std::to_string(cfTask->GetQuantifiers().GetSetting(0)->GetQuantifierRecord()->GetID());

  struct Case {
    CQZHypothesis* hypothesis;
    const char* tag;
    bool answered;
    // The expected answer or, where answered is false, the message, which comes back in the same
    // string and ends with the tag as it was asked.
    std::string text;
  };
  // Confidence is a / (a + b): 10 / 15 = 0.666667 for ft, 12 / 15 = 0.8 after the action. Support
  // is a over all four: 10 / 20 = 0.5 before it, 1 / 10 = 0.1 in the first set of df. Tag names
  // are accepted in lower case, but "freqa" after StateBefore is refused. Without a loop number
  // InterestMeasure.Value is an error for ft, while the CF tags asked that way answer for index 0.
  const Case cases[] = {
      {&empty, "QuantifierValueSupport", true, "0.000000"},
      {&ft, "quantifiervalueconfidence", true, "0.666667"},
      {&noAntecedentRows, "QuantifierValueConfidence", true, "undef."},
      {&ft, "InterestMeasure.Value", false, "Missing loop index number - InterestMeasure.Value"},
      {&ft, "InterestMeasure.Value#0", true, "10"},
      {&ft, "interestmeasure.value#0", true, "10"},
      {&ft, "InterestMeasure.Values#0", false, "Unknown param name - InterestMeasure.Values#0"},
      {&ft, "InterestMeasure.Val#0", false, "Unknown param name - InterestMeasure.Val#0"},
      {&failedCondition, "InterestMeasure.Value#0", true, "undef."},
      {&ft, "InterestMeasure.Value#2", false, "Loop index out of range - InterestMeasure.Value#2"},
      {&ft, "InterestMeasure.Value#-1", false, "Loop index out of range - InterestMeasure.Value#-1"},
      {&ft, "InterestMeasure.Foo#0", false, "Unknown param name - InterestMeasure.Foo#0"},
      {&ft, "QuantifierValue.Name#5", true, "n"},
      {&ft, "QuantifierValue.Value#6", true, "0.6666666667"},
      {&ft, "QuantifierValue.Value#0", true, "10"},
      {&ft, "QuantifierValue.Value#9", true, "0.5"},
      {&ft, "QuantifierValue.Value#21", true, "-0.2"},
      {&ft, "QuantifierValue.Foo#1", false, "Unknown param name - QuantifierValue.Foo#1"},
      {&ft, "QuantifierValue.Name#27", false, "Loop index out of range - QuantifierValue.Name#27"},
      {&cf, "CFFrequencyI.Frequency#2", true, "8"},
      {&cf, "CFFrequencyI.Column#2", true, "2"},
      {&cf, "CFFrequencyI.Category#1", true, "mid"},
      {&cf, "CFFrequencyI.Frequency", true, "1"},
      {&cf, "CFFrequencyI.Column#3", false, "Loop index out of range - CFFrequencyI.Column#3"},
      {&cf, "CFFrequencyI.Row#0", false, "Unknown param name - CFFrequencyI.Row#0"},
      {&cf, "QuantifierValue.Name#11", true, CCFCetnost::GetValueName(11)},
      {&cf, "QuantifierValue.Name#12", false, "Loop index out of range - QuantifierValue.Name#12"},
      {&cf, "InterestMeasure.CFQuantifierID#0", true, cfQuantifierID},
      {&cf, "InterestMeasure.CFQuantifierID", true, cfQuantifierID},
      {&cf, "InterestMeasure.Value#5", false, "Loop index out of range - InterestMeasure.Value#5"},
      {&cf, "InterestMeasure.Other#0", false, "Unknown param name - InterestMeasure.Other#0"},
      {&af, "StateBefore.FreqB", true, "5"},
      {&af, "StateAfter.FreqB", true, "3"},
      {&af, "StateAfter.QuantifierValueConfidence", true, "0.800000"},
      {&af, "StateBefore.QuantifierValueSupport", true, "0.500000"},
      {&af, "StateBefore.freqa", false, "Unknow frequency identifier - StateBefore.freqa"},
      {&af, "StateAfter.QuantifierValue.Name#6", true, "Conf"},
      {&af, "StateAfter.QuantifierValue.Value#0", true, "12.0000000000"},
      {&af, "InterestMeasure.Value#0", false, "Loop index out of range - InterestMeasure.Value#0"},
      {&af, "InterestMeasure.Bogus#0", false, "Unknown param name - InterestMeasure.Bogus#0"},
      {&af, "StateBefore.Name", true, " >÷< "},
      {&af, "Name", true, "(empty) >÷< (empty)"},
      {&df, "FirstSet.Name", true, "(empty) >÷< (empty)"},
      {&df, "SecondSet.FreqD", true, "8"},
      {&df, "FirstSet.QuantifierValueSupport", true, "0.100000"},
      // An SDKL hypothesis names the table on each set as SD4ft its rule
      // (the texts of sets with literals: HypothesisTextsTest).
      {&dk, "FirstSet.Name", true, "Age1  ×  Sex"},
      {&dk, "secondset.name", true, "Age1  ×  Sex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    std::string text;
    EXPECT_EQ(c.hypothesis->GetTagValue(text, c.tag), c.answered);
    EXPECT_EQ(text, c.text);
  }
  // The part points at conditionRow, which is declared after failedCondition and so is destroyed
  // before it. Left in the array, the part would outlive its row.
  conditionParts.Take(listedCondition).reset(); // before its row goes

  struct Loop {
    CQZHypothesis* hypothesis;
    const char* name;
    int32_t count;
  };
  // The counts are the first refused indexes of the cases above: 27 and 12 for QuantifierValue, 3
  // for CFFrequencyI, 2 for ft's InterestMeasure. For af that loop is empty, so even #0 is out of
  // range there.
  const Loop loops[] = {{&ft, "QuantifierValue", 27}, {&ft, "InterestMeasure", 2},
                        {&cf, "CFFrequencyI", 3},     {&cf, "QuantifierValue", 12},
                        {&cf, "InterestMeasure", 2},  {&af, "StateAfter.QuantifierValue", 27},
                        {&af, "InterestMeasure", 0},  {&df, "FirstSet.QuantifierValue", 27}};
  for (const Loop& loop : loops) {
    SCOPED_TRACE(loop.name);
    TagArray* array = nullptr;
    // The name is accepted while the pointer stays null: such a loop is run by number, with the
    // count asked separately.
    EXPECT_TRUE(loop.hypothesis->GetTagArray(array, loop.name));
    EXPECT_EQ(array, nullptr) << "a loop without an object array";
    EXPECT_EQ(loop.hypothesis->GetTagArrayCount(array, loop.name), loop.count);
  }

  // Equal histograms of tasks of different procedure types differ.
  EXPECT_TRUE(cf.IsEqual(cf));
  EXPECT_FALSE(cf.IsEqual(otherCF));
  // Same task, different frequencies: the table alone must make them unequal.
  EXPECT_FALSE(ft.IsEqual(empty));

  // The HTML form: every part in its colour, attribute names bold, the
  // signs encoded.
  CKLCetnost table(1, 1);
  CQZTaskKL* klTask = AddTask<CQZTaskKL>(6);
  ASSERT_NE(klTask, nullptr);
  CQZHypothesisKL kl(klTask, 1, {RowLiteral(*klTask), ColLiteral(*klTask)}, {0, 0}, table);
  // Unlike the plain text, the HTML carries no ": frequencies" at its end.
  EXPECT_EQ(kl.GetHtml(), "<font color=\"#000000\"><b>Age1</b></font><font color=\"#000000\">  &times;  </font>"
                          "<font color=\"#000000\"><b>Sex</b></font>");
  EXPECT_NE(ft.GetHtml().find("<font color=\"#000000\"> &gt;&divide;&lt; </font>"), std::string::npos) << ft.GetHtml();
}

// TEST_P only defines a test; without an instantiation of the suite its body does not run, and
// nothing else in the file provides one.
ZELKOR_ON_BOTH_DRIVERS(HypothesisKindsTest);

} // namespace
} // namespace zelkor
