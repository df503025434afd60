// The reports and summary lines of CF and K x L hypotheses over a fresh
// metabase, compared with golden texts: the histogram table with its
// cumulative and per-category shares, an attribute changed after the
// hypothesis was stored, fractional and all-zero histograms.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ReportModelFixture.h"
#include "hypotheses/CQZHypothesisCF.h"
#include "hypotheses/CQZHypothesisKL.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZCategory.h"
#include "tasks/CQZTaskCF.h"
#include "tasks/CQZTaskKL.h"

namespace zelkor {
namespace {

using namespace test;

// Rows of the Score categories' cards: low 20, mid 10, high 40, top none.
constexpr int32_t kTableReportRows = 70;
constexpr std::array<std::pair<int32_t, int32_t>, 4> kTableReportScoreRows{{{0, 20}, {20, 30}, {30, 70}, {0, 0}}};

class TableReportsTest : public ReportModelTest {
protected:
  // The cards a program would build from the data; the report counts
  // their rows.
  void GiveScoreCards() {
    CQZAttribute* score = Attribute(kReportScore);
    CardPools& pools = *Context().Cards();
    for (size_t i = 0; i < kTableReportScoreRows.size(); ++i) {
      auto card = CKartaVlastnosti::Create(pools, CKartaVlastnosti::kKindBit, kTableReportRows, false);
      for (int32_t row = kTableReportScoreRows[i].first; row < kTableReportScoreRows[i].second; ++row)
        (void)card->Set(row);
      score->Categories().GetCategory(static_cast<int32_t>(i))->SetKarta(pools, std::move(card));
    }
    score->SetCardsReady(true);
  }
};

TEST_P(TableReportsTest, CFReportsMatchTheirGoldenTexts) {
  ASSERT_TRUE(Ready());
  auto* task = AddTask<CQZTaskCF>("Scores");
  ASSERT_NE(task, nullptr);
  const int32_t taskID = task->GetTaskRecord()->GetID();
  auto* score = TableSetting<CQZCFLiteralSettings>(task->GetCedents().GetCedent(0), kReportScore);
  CQZFTLiteralSettings* condition = Setting(*task, CedentType::Condition, kReportSex);
  const CCFCetnost example(std::vector<double>{5, 10, 10, 0});
  // Two categories share the largest value; the last category has no row.
  ASSERT_NE(Keep(std::make_unique<CQZHypothesisCF>(task, 1, std::array{score}, std::array{0}, example),
                 {{HypothesisPosition::Condition, {{condition, {1}}}}}),
            nullptr);
  // Stored under another version of the attribute.
  ASSERT_NE(Keep(std::make_unique<CQZHypothesisCF>(task, 2, std::array{score}, std::array{7}, example), {}), nullptr);
  // Every category is "most frequent" at 0.
  ASSERT_NE(Keep(std::make_unique<CQZHypothesisCF>(task, 3, std::array{score}, std::array{0},
                                                   CCFCetnost(std::vector<double>{0, 0, 0, 0})),
                 {}),
            nullptr);
  Reload();
  GiveScoreCards();
  const std::string report = ReportText(Loaded<CQZHypothesisCF>(taskID, 1));
  ExpectGolden(report, "cf-example.txt");
  EXPECT_EQ(SummaryValueCount(report), 18u);
  const std::string changed = ReportText(Loaded<CQZHypothesisCF>(taskID, 2));
  ExpectGolden(changed, "cf-changed.txt");
  EXPECT_EQ(SummaryValueCount(changed), 12u);
  ExpectGolden(ReportText(Loaded<CQZHypothesisCF>(taskID, 3)), "cf-zero.txt");

  // An aggregated histogram as the generation holds it (the stored rows
  // keep whole numbers): three decimals in the table, rounded among the
  // most frequent.
  const auto* loaded = Loaded<CQZHypothesisCF>(taskID, 1);
  ASSERT_NE(loaded, nullptr);
  const CQZHypothesisCF fractional(LoadedTask<CQZTaskCF>(taskID), 4, loaded->GetSettings(), std::array{0},
                                   CCFCetnost(std::vector<double>{2.5, 0.125, 7.33333, 1}));
  ExpectGolden(ReportText(&fractional), "cf-fractional.txt");

  // A histogram of another size than the attribute's categories is left
  // out like that of a changed attribute, never read past the categories.
  COutputASCII output(200);
  loaded->WriteFrequencyTable(output, CCFCetnost(std::vector<double>{1, 2, 3}));
  loaded->WriteFrequencyTable(output, CCFCetnost(std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(output.GetLines().empty());
}

TEST_P(TableReportsTest, CFTableWithoutCardsStopsAfterItsHeading) {
  ASSERT_TRUE(Ready());
  auto* task = AddTask<CQZTaskCF>("Scores");
  ASSERT_NE(task, nullptr);
  auto* score = TableSetting<CQZCFLiteralSettings>(task->GetCedents().GetCedent(0), kReportScore);
  const CQZHypothesisCF hypothesis(task, 1, std::array{score}, std::array{0}, CCFCetnost(std::vector<double>{1, 2, 3, 4}));
  // The matrix has no column to build the cards from.
  COutputASCII output(200);
  hypothesis.WriteFrequencyTable(output, hypothesis.GetTable());
  EXPECT_EQ(output.GetLines(),
            (std::vector<std::string>{"Frequency table",
                                      "\tCategory\tFrequency\t% Cummulative\t% of Sum\t% of Max\t% of Category"}));
}

TEST_P(TableReportsTest, KLReportMatchesItsGoldenText) {
  ASSERT_TRUE(Ready());
  auto* task = AddTask<CQZTaskKL>("Tables");
  ASSERT_NE(task, nullptr);
  const int32_t taskID = task->GetTaskRecord()->GetID();
  auto* row = TableSetting<CQZKLLiteralSettings>(task->GetRowCedents().GetCedent(0), kReportSex);
  auto* col = TableSetting<CQZKLLiteralSettings>(task->GetColumnCedents().GetCedent(0), kReportSize);
  CQZFTLiteralSettings* condition = Setting(*task, CedentType::Condition, kReportGrade);
  // The last column is empty: "N/A" of its column sum.
  CKLCetnost table(2, 3);
  const double cells[] = {4, 2, 0, 1, 3, 0};
  for (int32_t cell = 0; cell < 6; ++cell)
    table.SetCellValue(cell / 3, cell % 3, cells[cell]);
  ASSERT_NE(Keep(std::make_unique<CQZHypothesisKL>(task, 1, std::array{row, col}, std::array{0, 0}, table),
                 {{HypothesisPosition::Condition, {{condition, {0, 1, 2}}}}}),
            nullptr);
  Reload();
  const std::string report = ReportText(Loaded<CQZHypothesisKL>(taskID, 1));
  ExpectGolden(report, "kl-condition.txt");
  EXPECT_EQ(SummaryValueCount(report), 17u);
}

ZELKOR_ON_BOTH_DRIVERS(TableReportsTest);

} // namespace
} // namespace zelkor
