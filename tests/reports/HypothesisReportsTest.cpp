// The reports and summary lines of Ac4ft, SD4ft, SDCF and SDKL hypotheses
// over a fresh metabase, compared with golden texts; the cedent writer and
// the grid and table writers on hand-made cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ReportModelFixture.h"
#include "core/process/LoadOptions.h"
#include "hypotheses/CQZFTLiteral.h"
#include "hypotheses/CQZHypothesisAF.h"
#include "hypotheses/CQZHypothesisDC.h"
#include "hypotheses/CQZHypothesisDF.h"
#include "hypotheses/CQZHypothesisDK.h"
#include "model/CQZMetabase.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "reports/KLTableWriters.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTaskDF.h"
#include "support/TempDir.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTaskAF.h"
#include "tasks/CQZTaskDC.h"
#include "tasks/CQZTaskDF.h"
#include "tasks/CQZTaskDK.h"

namespace zelkor {
namespace {

using namespace test;

// Drives hypotheses from creation to printed text. Four tests build a task with literal settings,
// store hypotheses through Keep, call Reload and print what comes back, so a golden text covers
// storing, loading and writing together. Only the task's ID and the hypothesis number carry over
// the reload; the objects are looked up again through Loaded. The SDCF and SDKL tests then hand
// the loaded hypothesis tables it was not stored with, to check shares and sizes that do not fit.
// The last test needs no hypothesis and calls the cell table writer directly.
class HypothesisReportsTest : public test::ReportModelTest {};

TEST_P(HypothesisReportsTest, SD4ftReportsMatchTheirGoldenTexts) {
  // SetUp returns before inserting the matrix and loading the model when the fixture is not ready,
  // so the test has to stop here, before it adds a task to that model.
  ASSERT_TRUE(Ready());
  auto* task = AddTask<CQZTaskDF>("Regions");
  ASSERT_NE(task, nullptr);
  // Taken as a plain number because Reload starts a new process: the task and settings pointers of
  // this part are not used after it.
  const int32_t taskID = task->GetTaskRecord()->GetID();
  CQZFTLiteralSettings* grade = Setting(*task, CedentType::Antecedent, kReportGrade);
  CQZFTLiteralSettings* region = Setting(*task, CedentType::Antecedent, kReportRegion);
  CQZFTLiteralSettings* sex = Setting(*task, CedentType::Antecedent, kReportSex);
  CQZFTLiteralSettings* succedent = Setting(*task, CedentType::Succedent, kReportSex);
  // Both sets restrict the same attribute, but each cedent type needs a setting of its own, since
  // Setting ties the literal to the first partial cedent of that type.
  CQZFTLiteralSettings* first = Setting(*task, CedentType::FirstSet, kReportGrade);
  CQZFTLiteralSettings* second = Setting(*task, CedentType::SecondSet, kReportGrade);
  CQZFTLiteralSettings* condition = Setting(*task, CedentType::Condition, kReportRegion);
  // Three literals in the default partial cedent: it is named. Grades 3-6
  // of an ordered attribute are one interval; six long names wrap at 80.
  ASSERT_NE(Keep(std::make_unique<CQZHypothesisDF>(task, CDFCetnost(FTCetnostPair({40, 10, 20, 30}, {10, 30, 25, 35})), 1),
                 {{HypothesisPosition::Antecedent,
                   {{grade, {2, 3, 4, 5}}, {region, {0, 1, 2, 3, 4, 5}, true}, {sex, {0}}}},
                  {HypothesisPosition::Succedent, {{succedent, {1}}}},
                  {HypothesisPosition::FirstSet, {{first, {0, 1, 2}}}},
                  {HypothesisPosition::SecondSet, {{second, {2, 4, 5}}}},
                  {HypothesisPosition::Condition, {{condition, {5}}}}}),
            nullptr);
  // Two literals: no name line; a literal without categories: no line;
  // no condition; an all-zero second table.
  ASSERT_NE(Keep(std::make_unique<CQZHypothesisDF>(task, CDFCetnost(FTCetnostPair({5, 0, 0, 5}, {0, 0, 0, 0})), 2),
                 {{HypothesisPosition::Antecedent, {{grade, {9}}, {sex, {1}}}},
                  {HypothesisPosition::Succedent, {{succedent, {0}}}},
                  {HypothesisPosition::FirstSet, {{first, {}}}}}),
            nullptr);
  // Everything to be printed must be stored before this call; the reports below come from the
  // objects loaded afterwards.
  Reload();
  const std::string report = ReportText(Loaded<CQZHypothesisDF>(taskID, 1));
  ExpectGolden(report, "sd4ft-condition.txt");
  // The count is the tabs of the last line less two, so 67 values mean 69 tabs. It relies on the
  // summary line being last and on the width of 4000: if the line wrapped, only its tail would be
  // counted.
  EXPECT_EQ(SummaryValueCount(report), 67u);

  // The summary line by each construction type.
  const auto* plain = Loaded<CQZHypothesisDF>(taskID, 2);
  // ReportText turns a null hypothesis into a text that fails the comparison, but here the methods
  // are called directly, so a failed lookup must end the test.
  ASSERT_NE(plain, nullptr);
  COutputASCII output(4000);
  plain->WriteReport(output);
  // The type is set on the loaded task that holds this hypothesis, after the report has been
  // written. The golden text is therefore one report, under the type the task was loaded with,
  // followed by three summary lines for types 1, 2 and 3.
  for (int32_t type = 1; type <= 3; ++type) {
    LoadedTask<CQZTaskDF>(taskID)->GetProcedureRecord()->SetSdConstructionType(FindDBSDConstructionType(type));
    plain->WriteSummaryLine(output);
  }
  ExpectGolden(Joined(output), "sd4ft-plain.txt");
}

TEST_P(HypothesisReportsTest, Ac4ftReportsMatchTheirGoldenTexts) {
  ASSERT_TRUE(Ready());
  auto* task = AddTask<CQZTaskAF>("Actions");
  ASSERT_NE(task, nullptr);
  const int32_t taskID = task->GetTaskRecord()->GetID();
  CQZFTLiteralSettings* stable = Setting(*task, CedentType::Antecedent, kReportSex);
  // One setting of the variable antecedent serves both states: the first hypothesis below takes G1
  // to G3 from it before the action and G8 to G10 after it.
  CQZFTLiteralSettings* action = Setting(*task, CedentType::AntecedentVar, kReportGrade);
  CQZFTLiteralSettings* succedent = Setting(*task, CedentType::Succedent, kReportRegion);
  CQZFTLiteralSettings* condition = Setting(*task, CedentType::Condition, kReportSex);
  // The first rows give confidences 8/10 = 0.8 and 5/10 = 0.5, so the difference is 0.3 and the
  // ratio 1.6. Both hypotheses share the pair, which leaves their cedents and numbers as the only
  // differences between the two reports.
  const CAFCetnost pair(FTCetnostPair({8, 2, 5, 5}, {5, 5, 2, 8}));
  // The third member of a ReportLiteral is the negation, so the condition is a negated literal on
  // "f". The succedent takes five of the six regions, leaving out index 1.
  ASSERT_NE(Keep(std::make_unique<CQZHypothesisAF>(task, pair, 1),
                 {{HypothesisPosition::Antecedent, {{stable, {0}}}},
                  {HypothesisPosition::AntecedentBefore, {{action, {0, 1, 2}}}},
                  {HypothesisPosition::AntecedentAfter, {{action, {7, 8, 9}}}},
                  {HypothesisPosition::Succedent, {{succedent, {0, 2, 3, 4, 5}}}},
                  {HypothesisPosition::Condition, {{condition, {1}, true}}}}),
            nullptr);
  // No before or after literals: the variable cedents show "(empty)".
  ASSERT_NE(Keep(std::make_unique<CQZHypothesisAF>(task, pair, 2),
                 {{HypothesisPosition::Antecedent, {{stable, {1}}}},
                  {HypothesisPosition::Succedent, {{succedent, {1}}}}}),
            nullptr);
  Reload();
  const std::string report = ReportText(Loaded<CQZHypothesisAF>(taskID, 1));
  ExpectGolden(report, "ac4ft-condition.txt");
  EXPECT_EQ(SummaryValueCount(report), 67u);
  ExpectGolden(ReportText(Loaded<CQZHypothesisAF>(taskID, 2)), "ac4ft-plain.txt");
}

TEST_P(HypothesisReportsTest, SDCFReportsMatchTheirGoldenTextsAndDropTablesOfAChangedAttribute) {
  ASSERT_TRUE(Ready());
  auto* task = AddTask<CQZTaskDC>("Histograms");
  ASSERT_NE(task, nullptr);
  const int32_t taskID = task->GetTaskRecord()->GetID();
  auto* histogram = TableSetting<CQZCFLiteralSettings>(task->GetCedents().GetCedent(0), kReportSex);
  CQZFTLiteralSettings* first = Setting(*task, CedentType::FirstSet, kReportGrade);
  CQZFTLiteralSettings* second = Setting(*task, CedentType::SecondSet, kReportGrade);
  CQZFTLiteralSettings* condition = Setting(*task, CedentType::Condition, kReportRegion);
  // A second set of 5 and 0: ratio 0 where it is 0; a relative difference
  // that is not a whole number.
  CDCCetnost pair;
  pair.SetSize(2);
  // The first index is the set and the second the category: m has 30 against 5, a ratio of 6, and
  // f has 10 against 0.
  const double values[2][2] = {{30, 10}, {5, 0}};
  for (int32_t i = 0; i < 2; ++i) {
    pair.First().SetValueAt(i, values[0][i]);
    pair.Second().SetValueAt(i, values[1][i]);
  }
  // The 0 in the second array is the attribute version the hypothesis is stored under. It matches
  // the attribute, so this hypothesis writes its tables, also in the cases at the end of the test.
  ASSERT_NE(Keep(std::make_unique<CQZHypothesisDC>(task, 1, std::array{histogram}, std::array{0}, pair),
                 {{HypothesisPosition::FirstSet, {{first, {0}}}},
                  {HypothesisPosition::SecondSet, {{second, {1}}}},
                  {HypothesisPosition::Condition, {{condition, {0, 1}}}}}),
            nullptr);
  // Stored under another version of the attribute: the sections keep
  // their titles, without table lines.
  ASSERT_NE(Keep(std::make_unique<CQZHypothesisDC>(task, 2, std::array{histogram}, std::array{7}, pair),
                 {{HypothesisPosition::FirstSet, {{first, {0}}}}}),
            nullptr);
  Reload();
  const std::string report = ReportText(Loaded<CQZHypothesisDC>(taskID, 1));
  ExpectGolden(report, "sdcf-condition.txt");
  EXPECT_EQ(SummaryValueCount(report), 33u);
  ExpectGolden(ReportText(Loaded<CQZHypothesisDC>(taskID, 2)), "sdcf-changed.txt");

  // Frequencies rounded, shares of the unrounded values; a histogram of
  // another size than the attribute's categories is left out like that of
  // a changed attribute, never read past the categories.
  struct Case {
    std::vector<double> values;
    // The exact lines the writer must produce; an empty list means that not even the heading is
    // written.
    std::vector<std::string> lines;
  };
  const std::string heading = "\tCategory\tFrequency\t% of Sum\t% of Max";
  // In the first case the sum is 13, so 12.6 gives 96.9 and 0.4 gives 3.1 percent, and 0.4 of the
  // maximum 12.6 is 3.2. Shares taken from the rounded 13 and 0 would be 100.0 and 0.0 instead.
  // With two zeros both divisors are 0, hence "N/A". Three values do not fit the two categories of
  // Sex.
  const Case cases[] = {
      {{12.6, 0.4}, {"Contingency table", heading, "\tm\t13\t96.9\t100.0", "\tf\t0\t3.1\t3.2"}},
      {{0, 0}, {"Contingency table", heading, "\tm\t0\tN/A\tN/A", "\tf\t0\tN/A\tN/A"}},
      {{1, 2, 3}, {}},
  };
  // Hypothesis 1 is used because its version matches; with hypothesis 2 the table would be left
  // out whatever its size.
  const auto* loaded = Loaded<CQZHypothesisDC>(taskID, 1);
  ASSERT_NE(loaded, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values.size());
    COutputASCII output(200);
    loaded->WriteFrequencyTable(output, CCFCetnost(c.values));
    EXPECT_EQ(output.GetLines(), c.lines);
  }
}

TEST_P(HypothesisReportsTest, SDKLReportsMatchTheirGoldenTextsAndKeepRowSumsOfAChangedColumn) {
  ASSERT_TRUE(Ready());
  auto* task = AddTask<CQZTaskDK>("Tables");
  ASSERT_NE(task, nullptr);
  const int32_t taskID = task->GetTaskRecord()->GetID();
  auto* row = TableSetting<CQZKLLiteralSettings>(task->GetRowCedents().GetCedent(0), kReportSex);
  auto* col = TableSetting<CQZKLLiteralSettings>(task->GetColumnCedents().GetCedent(0), kReportRegion);
  CQZFTLiteralSettings* first = Setting(*task, CedentType::FirstSet, kReportGrade);
  CQZFTLiteralSettings* second = Setting(*task, CedentType::SecondSet, kReportGrade);
  CQZFTLiteralSettings* condition = Setting(*task, CedentType::Condition, kReportSex);
  // The first set's last column is empty: "N/A" of its column sum.
  CDKCetnost pair;
  pair.SetSize(2, 6);
  // Cells are numbered row by row, so cell / 6 is the row and cell % 6 the column. The first table
  // becomes 1 2 3 4 5 0 and 7 8 9 10 11 0, the second runs from 12 down to 1.
  for (int32_t cell = 0; cell < 12; ++cell) {
    pair.First().SetCellValue(cell / 6, cell % 6, cell % 6 == 5 ? 0 : cell + 1);
    pair.Second().SetCellValue(cell / 6, cell % 6, 12 - cell);
  }
  ASSERT_NE(Keep(std::make_unique<CQZHypothesisDK>(task, row, col, 0, 0, pair, 1),
                 {{HypothesisPosition::FirstSet, {{first, {0, 1, 2}}}},
                  {HypothesisPosition::SecondSet, {{second, {3}}}},
                  {HypothesisPosition::Condition, {{condition, {0}}}}}),
            nullptr);
  // The two numbers before the pair are the row and column versions. The row's 0 still matches and
  // only the column's 3 does not, so the row sums can still be named.
  ASSERT_NE(Keep(std::make_unique<CQZHypothesisDK>(task, row, col, 0, 3, pair, 2),
                 {{HypothesisPosition::FirstSet, {{first, {0}}}}}),
            nullptr);
  Reload();
  const std::string report = ReportText(Loaded<CQZHypothesisDK>(taskID, 1));
  ExpectGolden(report, "sdkl-condition.txt");
  EXPECT_EQ(SummaryValueCount(report), 43u);
  ExpectGolden(ReportText(Loaded<CQZHypothesisDK>(taskID, 2)), "sdkl-column-changed.txt");

  // A table with more columns than the column attribute has categories:
  // only the row sums are written.
  const auto* loaded = Loaded<CQZHypothesisDK>(taskID, 1);
  ASSERT_NE(loaded, nullptr);
  CKLCetnost wide(2, 7);
  // The only filled cell lies in the seventh column, for which Region has no category. Row f still
  // adds up to 4 and 100.0 percent, which shows that the row sums cover the whole table.
  wide.SetCellValue(1, 6, 4);
  // One output takes all three calls, so the comparison also proves that the first two write
  // nothing, headings included.
  COutputASCII output(200);
  loaded->WriteCellTable(output, wide);
  loaded->WriteColSumTable(output, wide);
  loaded->WriteRowSumTable(output, wide);
  EXPECT_EQ(output.GetLines(), (std::vector<std::string>{"\tContingency table -- row sum", "\tRow\tFrequency\t% of Sum",
                                                         "\tm\t0\t0.0", "\tf\t4\t100.0"}));
}

TEST_P(HypothesisReportsTest, TableWritersPrintCellsRowByRowAndSharesOfZeroAsNotAvailable) {
  ASSERT_TRUE(Ready());
  // Nothing is stored in this test, so the axes take their attributes straight from the model
  // SetUp loaded: Sex for the two rows and Size for the three columns.
  const KLTableAxes axes{Attribute(kReportSex), Attribute(kReportSize), true, true};
  struct Case {
    const char* what;
    std::vector<double> cells; // 2 x 3, row by row
    std::vector<std::string> lines;
  };
  // In the first case the sum is 5 and the maximum 2.5, so the cell of 1 is 20.0 and 40.0 percent,
  // 20.0 of its row's 5 and 100.0 of its column's 1. Row f adds up to 0 and gets "N/A" there,
  // while its column sums are not 0 and give 0.0. The cell 2.5 is printed unrounded, unlike the
  // SDCF frequencies.
  const Case cases[] = {
      {"a half in a cell, a row of zeros",
       {1, 2.5, 1.5, 0, 0, 0},
       {"\tm\tS\t1\t20.0\t40.0\t20.0\t100.0", "\tm\tM\t2.5\t50.0\t100.0\t50.0\t100.0",
        "\tm\tL\t1.5\t30.0\t60.0\t30.0\t100.0", "\tf\tS\t0\t0.0\t0.0\tN/A\t0.0",
        "\tf\tM\t0\t0.0\t0.0\tN/A\t0.0", "\tf\tL\t0\t0.0\t0.0\tN/A\t0.0"}},
      {"a table of zeros",
       {0, 0, 0, 0, 0, 0},
       {"\tm\tS\t0\tN/A\tN/A\tN/A\tN/A", "\tm\tM\t0\tN/A\tN/A\tN/A\tN/A", "\tm\tL\t0\tN/A\tN/A\tN/A\tN/A",
        "\tf\tS\t0\tN/A\tN/A\tN/A\tN/A", "\tf\tM\t0\tN/A\tN/A\tN/A\tN/A", "\tf\tL\t0\tN/A\tN/A\tN/A\tN/A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CKLCetnost table(2, 3);
    for (int32_t cell = 0; cell < 6; ++cell)
      table.SetCellValue(cell / 3, cell % 3, c.cells[cell]);
    COutputASCII output(200);
    WriteKLCellTable(output, table, axes);
    // The two heading lines are the same in both cases, so the cases list only the cell lines.
    std::vector<std::string> expected{"\tContingency table",
                                      "\tRow\tCol\tFrequency\t% of Sum\t% of Max\t% of RowSum\t% of ColSum"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(output.GetLines(), expected);
  }
}

// TEST_P only defines test patterns; they run for the parameters a suite is instantiated with, so
// a new parameterised suite needs a line like this one.
ZELKOR_ON_BOTH_DRIVERS(HypothesisReportsTest);

} // namespace
} // namespace zelkor
