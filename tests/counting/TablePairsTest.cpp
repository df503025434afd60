/*
 * Checks the classes that hold two tables of the same kind (four-fold, histogram or K x L) and
 * compare them. A source type passed to the Eval methods selects the first table, the second, a
 * table of their cell differences, or a difference or ratio of the two results. Histogram and K x
 * L pairs are sized first and then filled through First() and Second(). The tests also fix where
 * an empty table, an empty range or an unknown source type gives 0, -1 or NaN, which differs
 * between the pair classes.
 */
#include "counting/CAFCetnost.h"
#include "counting/CDCCetnost.h"
#include "counting/CDFCetnost.h"
#include "counting/CDKCetnost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zelkor {
namespace {

using SD = SDQuantifierSourceType;
using AC = ACQuantifierSourceType;

// An ID no source-type row has.
constexpr SDQuantifierSourceType kUnknownSource = static_cast<SDQuantifierSourceType>(9);

TEST(TablePairsTest, SumRatiosOfSetSizes) {
  const CDFCetnost pair(CFTCetnost(40, 30, 20, 60), CFTCetnost(10, 20, 30, 40)); // n = 150 and 100
  EXPECT_DOUBLE_EQ(pair.EvalSum(SD::ValRation), 1.5);
  // The larger of the ratio and its inverse, so it stays at 1.5 when the tables are swapped, while
  // the plain ratio becomes 100 / 150.
  EXPECT_DOUBLE_EQ(pair.EvalSum(SD::ValRatioMax), 1.5);
  const CDFCetnost swapped(pair.Second(), pair.First());
  EXPECT_DOUBLE_EQ(swapped.EvalSum(SD::ValRation), 100.0 / 150);
  EXPECT_DOUBLE_EQ(swapped.EvalSum(SD::ValRatioMax), 1.5);
  EXPECT_EQ(pair.EvalSum(SD::ValDiff), 50.0);
  EXPECT_EQ(pair.EvalSum(SD::ValDiffAbs), 50.0);
  EXPECT_EQ(swapped.EvalSum(SD::ValDiff), -50.0);
  EXPECT_EQ(pair.EvalSum(SD::FirstSet), 150.0);
  EXPECT_EQ(pair.EvalSum(SD::SecondSet), 100.0);
  // DiffAbs sums the absolute cell differences to 70, while ValDiff above subtracts the totals and
  // gives 50.
  EXPECT_EQ(pair.EvalSum(SD::DiffAbs), 30.0 + 10 + 10 + 20);
  EXPECT_EQ(pair.EvalMax(SD::FirstSet), 60.0);
  EXPECT_EQ(pair.EvalMin(SD::SecondSet), 10.0);
  // The action-rule pair knows only the tables for its integer measures.
  const CAFCetnost action(pair);
  // The same call on the four-fold pair above gives 50, so the two classes cannot be exchanged for
  // sums and extremes.
  EXPECT_TRUE(std::isnan(action.EvalSum(AC::ValDiff)));
  EXPECT_TRUE(std::isnan(action.EvalMax(AC::ValRatio)));
  EXPECT_EQ(action.EvalSum(AC::After), 100.0);
  EXPECT_EQ(action.EvalMin(AC::DiffAbs), 10.0);
}

TEST(TablePairsTest, EmptySecondTable) {
  const CDFCetnost pair(CFTCetnost(40, 30, 20, 60), CFTCetnost());
  // A ratio of sums with divisor 0 is reported as 0, whereas the action pair's confidence over an
  // empty table is undefined and gives NaN.
  EXPECT_EQ(pair.EvalSum(SD::ValRation), 0.0);
  EXPECT_EQ(pair.EvalSum(SD::ValRatioMax), 0.0);
  const CAFCetnost action(pair);
  EXPECT_TRUE(std::isnan(action.EvalConfidence(AC::ValRatio)));
  EXPECT_TRUE(std::isnan(action.EvalConfidence(AC::ValRatioMax)));
  EXPECT_TRUE(std::isnan(action.EvalConfidence(AC::ValDiff)));
  // Every relative difference is 100 for the four-fold pair ...
  const CFTCetnost relative = pair.BuildDeltaRelTable();
  EXPECT_TRUE(relative.IsEqual(CFTCetnost(100, 100, 100, 100)));
  // Index 2 addresses the margins, here the grand total, and the rule for an empty table covers
  // them too.
  EXPECT_EQ(pair.GetPercentDifference(2, 2), 100);
  // ... and 1 for the histogram and K x L pairs.
  CDCCetnost histograms;
  // The size has to be set before cells are written. The second histogram stays at zero
  // throughout.
  histograms.SetSize(3);
  histograms.First().SetValueAt(0, 5);
  EXPECT_EQ(histograms.GetPercentDifference(0), 1.0);
  // Each of the 3 categories counts 1, including the two that are empty in both histograms.
  EXPECT_EQ(histograms.BuildDeltaRelTable().GetSum(), 3.0);
  CDKCetnost tables;
  tables.SetSize(2, 2);
  tables.First().SetCellValue(1, 1, 5);
  EXPECT_EQ(tables.GetPercentDifference(0, 1), 1.0);
  EXPECT_EQ(tables.BuildDeltaRelTable().GetSum(), 4.0);
}

TEST(TablePairsTest, FourFoldDifferenceTablesAndSourceCells) {
  // Totals 200 and 100; a: 0.4 - 0.3 = 10 %, b: 0.125 - 0.25 = -12.5 % rounds
  // half away from zero to -13, d: -0.5 % (just beyond in doubles) to -1.
  const CDFCetnost pair(CFTCetnost(80, 25, 46, 49), CFTCetnost(30, 25, 20, 25));
  EXPECT_EQ(pair.GetPercentDifference(0, 0), 10);
  EXPECT_EQ(pair.GetPercentDifference(0, 1), -13);
  // The margin's difference is -2.5 %, again rounded half away from zero.
  EXPECT_EQ(pair.GetPercentDifference(0, 2), -3); // r: 0.525 - 0.55
  // This table keeps the signs, and the next one holds the absolute values of the same rounded
  // percentages.
  EXPECT_TRUE(pair.BuildDeltaRelTable().IsEqual(CFTCetnost(10, -13, 3, -1)));
  EXPECT_TRUE(pair.GetAbsDifferenceTable().IsEqual(CFTCetnost(10, 13, 3, 1)));
  EXPECT_TRUE(pair.BuildDeltaAbsTable().IsEqual(CFTCetnost(50, 0, 26, 24)));
  const struct {
    SDQuantifierSourceType source;
    int32_t row;
    int32_t column;
    int32_t expected;
  } cases[] = {
      {SD::FirstSet, 0, 0, 80}, {SD::SecondSet, 1, 1, 25}, {SD::DiffAbs, 2, 2, 100},
      {SD::DiffRel, 0, 1, 13},  {SD::ValDiff, 0, 0, 0},    {kUnknownSource, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pair.GetSourceCell(c.source, c.row, c.column), c.expected);
  }
}

TEST(TablePairsTest, DependenceMeasuresByValue) {
  // First lift 1.5 (above 0.5), second lift 0.5 (above 0).
  const CDFCetnost pair(CFTCetnost(30, 10, 20, 40), CFTCetnost(5, 15, 45, 35));
  // The value above average stops at 0, so the second table contributes 0 and not -0.5. Division
  // by it is reported as 0.
  EXPECT_EQ(pair.EvalAboveAverage(SD::ValRation), 0.0);
  EXPECT_EQ(pair.EvalAboveAverage(SD::ValRatioMax), 0.0);
  EXPECT_DOUBLE_EQ(pair.EvalAboveAverage(SD::ValDiff), 0.5);
  EXPECT_DOUBLE_EQ(pair.EvalBelowAverage(SD::ValDiffAbs), 0.5);
  // The average difference keeps its sign: 0.5 / -0.5 = -1.
  EXPECT_DOUBLE_EQ(pair.EvalAverageDifference(SD::ValRation), -1.0);
  EXPECT_DOUBLE_EQ(pair.EvalAbsAverageDifference(SD::SecondSet), 0.5);
  // Both agreeing cells count: (30 + 40) / 100. The second table gives (5 + 35) / 100 = 0.4.
  EXPECT_DOUBLE_EQ(pair.EvalEConfidence(SD::FirstSet), 0.7);
  // Larger ratio: m1/m2 = 0.7/0.4 >= 1 kept; the other way round inverted.
  const CDFCetnost swapped(pair.Second(), pair.First());
  EXPECT_DOUBLE_EQ(swapped.EvalEConfidence(SD::ValRatioMax), 0.7 / 0.4);
  const CAFCetnost action(pair);
  EXPECT_DOUBLE_EQ(action.EvalConfidence(AC::Before), 0.75);
  // The double-sided confidence leaves out only the cell d: 5 / (5 + 15 + 45).
  EXPECT_DOUBLE_EQ(action.EvalDConfidence(AC::After), 5.0 / 65);
  EXPECT_DOUBLE_EQ(action.EvalBelowAverage(AC::After), 0.5);
  EXPECT_DOUBLE_EQ(action.EvalAboveAverage(AC::ValRatioMax), 0.0); // m2 = 0
}

// A source type outside the list is no error. Four-fold pairs answer NaN, while histogram and K x
// L pairs answer 0 for sums and NaN for statistical measures.
TEST(TablePairsTest, UnknownSourceTypes) {
  const CDFCetnost ff(CFTCetnost(1, 2, 3, 4), CFTCetnost(4, 3, 2, 1));
  EXPECT_TRUE(std::isnan(ff.EvalSum(kUnknownSource)));
  EXPECT_TRUE(std::isnan(CAFCetnost(ff).EvalConfidence(kUnknownSource)));
  CDCCetnost histograms;
  histograms.SetSize(2);
  // The tables get some content, so the results below come from the source type and not from empty
  // data.
  histograms.First().SetValueAt(0, 3);
  histograms.Second().SetValueAt(1, 3);
  EXPECT_EQ(histograms.EvalSum(kUnknownSource, 0, -100), 0.0);
  EXPECT_TRUE(std::isnan(histograms.EvalNominalVariation(kUnknownSource)));
  CDKCetnost tables;
  tables.SetSize(2, 2);
  tables.First().SetCellValue(0, 0, 1);
  EXPECT_EQ(tables.EvalSum(kUnknownSource, 0, 0, -100, -100), 0.0);
  EXPECT_TRUE(std::isnan(tables.EvalChiSq(kUnknownSource, 0, 0, -100, -100)));
}

TEST(TablePairsTest, HistogramPairSourceValues) {
  CDCCetnost pair;
  pair.SetSize(4);
  const double first[] = {10, 30, 0, 60};  // total 100
  const double second[] = {20, 10, 0, 20}; // total 50
  for (int32_t i = 0; i < 4; ++i) {
    pair.First().SetValueAt(i, first[i]);
    pair.Second().SetValueAt(i, second[i]);
  }
  // Shares of the table totals are compared, 10 % against 40 %, and here the result is signed and
  // not rounded.
  EXPECT_DOUBLE_EQ(pair.GetPercentDifference(0), -30.0);
  EXPECT_DOUBLE_EQ(pair.EvalSum(SD::FirstSet, 0, -100), 100.0);
  EXPECT_DOUBLE_EQ(pair.EvalSum(SD::DiffAbs, 1, 3), 20 + 0 + 40);
  // In sums and extremes the relative differences enter as absolute values.
  EXPECT_DOUBLE_EQ(pair.EvalSum(SD::DiffRel, 0, -100), 30 + 10 + 0 + 20);
  EXPECT_DOUBLE_EQ(pair.EvalSum(SD::ValRation, 0, -100), 0.5 + 3 + 0 + 3); // 0/0 counts 0
  // Sums go over single categories, and the difference of two results has no value per category,
  // so it gives 0.
  EXPECT_EQ(pair.EvalSum(SD::ValDiff, 0, -100), 0.0);
  // -1 cannot be a frequency, so it sets an empty range apart from a real minimum of 0.
  EXPECT_EQ(pair.EvalMin(SD::FirstSet, 5, 7), -1.0); // empty range
  EXPECT_EQ(pair.EvalMin(SD::DiffAbs, 0, 1), 10.0);
  EXPECT_DOUBLE_EQ(pair.EvalMax(SD::DiffRel, 0, -50), 30.0);
  EXPECT_EQ(pair.GetMaxFrequency(), 60.0);
  EXPECT_EQ(pair.GetRatio(2), 0.0);
  // The variation ratio is 1 less the largest share: 1 - 60 / 100 against 1 - 20 / 50.
  EXPECT_DOUBLE_EQ(pair.EvalVariationRatio(SD::ValDiff), 0.4 - 0.6);
  // A local attribute that gives the four categories the values 1 to 4.
  const class : public CategoryNumericValues {
  public:
    int32_t GetCategoryCount() const override { return 4; }
    bool HasNumericCategories() const override { return true; }
    double GetCategoryNumericValue(int32_t index) const override { return index + 1.0; }
  } values;
  // Means 0.1 + 0.6 + 2.4 = 3.1 and 0.4 + 0.4 + 1.6 = 2.4.
  EXPECT_NEAR(pair.EvalArithmeticAverage(SD::ValDiff, &values), 3.1 - 2.4, 1e-12);
  // DiffAbs does not compare two means. It takes one mean over the histogram of differences 10,
  // 20, 0 and 40, whose total is 70.
  EXPECT_DOUBLE_EQ(pair.EvalArithmeticAverage(SD::DiffAbs, &values), (10 + 40 + 160) / 70.0);
  // Without an attribute there are no numeric values to average, so the result is NaN.
  EXPECT_TRUE(std::isnan(pair.EvalStandardDeviation(SD::FirstSet, nullptr)));
}

TEST(TablePairsTest, KLPairRangesAndMeasures) {
  CDKCetnost pair;
  pair.SetSize(2, 3);
  const double first[2][3] = {{10, 0, 30}, {20, 40, 0}}; // total 100
  const double second[2][3] = {{5, 5, 0}, {0, 10, 30}};  // total 50
  for (int32_t i = 0; i < 2; ++i) {
    for (int32_t j = 0; j < 3; ++j) {
      pair.First().SetCellValue(i, j, first[i][j]);
      pair.Second().SetCellValue(i, j, second[i][j]);
    }
  }
  int32_t bounds[4] = {0, -50, -100, -100};
  // Half of 3 columns truncates to 1, and the two -100 bounds become the last row 1 and the last
  // column 2.
  pair.NormalizeRanges(bounds[0], bounds[1], bounds[2], bounds[3]);
  EXPECT_EQ(std::vector<int32_t>(bounds, bounds + 4), (std::vector<int32_t>{0, 1, 1, 2}));
  // A single bound is resolved against the 3 columns. The 2 rows would give 1.
  EXPECT_EQ(pair.ResolveRangeBound(-100), 2);
  EXPECT_DOUBLE_EQ(pair.EvalSum(SD::SecondSet, 0, -50, -100, -100), 45.0);
  EXPECT_DOUBLE_EQ(pair.EvalSum(SD::DiffAbs, 1, 0, 1, 2), 20 + 30 + 30);
  // The largest gap is in cell (1, 2), where 0 % stands against 60 %. Its sign is dropped for the
  // maximum.
  EXPECT_DOUBLE_EQ(pair.EvalMax(SD::DiffRel, 0, 0, -100, -100), 60.0);
  // Cell (0, 0) gives 10 / 5 = 2 and cell (0, 1) gives 0 / 5 = 0.
  EXPECT_DOUBLE_EQ(pair.EvalMin(SD::ValRation, 0, 0, 0, 1), 0.0);
  EXPECT_EQ(pair.EvalMin(SD::FirstSet, 0, 0, -50, 2), -1.0); // one bound left negative: empty
  EXPECT_DOUBLE_EQ(pair.GetSourceCell(SD::ValRation, 0, 0), 2.0);
  const double chi1 = pair.First().ChiSq();
  const double chi2 = pair.Second().ChiSq();
  // For ValDiff the measure is computed on both tables and the results are subtracted.
  EXPECT_DOUBLE_EQ(pair.EvalChiSq(SD::ValDiff, 0, 0, -100, -100), chi1 - chi2);
  EXPECT_DOUBLE_EQ(pair.EvalCramerV(SD::FirstSet, 0, 0, 1, 1), pair.First().CramerVInRange(0, 0, 1, 1));
  // For DiffAbs the difference table is built first and the measure is taken once from it.
  EXPECT_DOUBLE_EQ(pair.EvalFncR(SD::DiffAbs, 0, 0, -100, -100), pair.BuildDeltaAbsTable().FncR());
  EXPECT_DOUBLE_EQ(pair.EvalMutualInformation(SD::DiffAbs, 0, 0, -100, -100), pair.BuildDeltaAbsTable().MutualInfo());
  // Signed relative differences have negative cells: no entropy of them.
  EXPECT_TRUE(std::isnan(pair.EvalConditionalEntropy(SD::DiffRel, 0, 0, -100, -100)));
  EXPECT_DOUBLE_EQ(pair.EvalKendall(SD::ValDiffAbs, 0, 0, -100, -100, true),
                   std::fabs(pair.First().TauB(true) - pair.Second().TauB(true)));
  // The Kendall ratio takes a second value within DoublesEqual of 0 as 0; a
  // second table with tau-b about 2.5e-7 shows it (the chi-square ratio, exact, divides).
  CDKCetnost nearlyIndependent;
  nearlyIndependent.SetSize(2, 2);
  // Tau-b is 0.5 here, so a real division by 2.5e-7 would give about 2 million instead of the
  // expected 0.
  const double firstCells[2][2] = {{30, 10}, {10, 30}};
  const double secondCells[2][2] = {{1000001, 1000000}, {1000000, 1000000}};
  for (int32_t i = 0; i < 2; ++i) {
    for (int32_t j = 0; j < 2; ++j) {
      nearlyIndependent.First().SetCellValue(i, j, firstCells[i][j]);
      nearlyIndependent.Second().SetCellValue(i, j, secondCells[i][j]);
    }
  }
  // Shows that the second value is small but not exactly 0, so the 0 below comes from the
  // tolerance.
  EXPECT_GT(nearlyIndependent.Second().TauB(false), 0.0);
  EXPECT_EQ(nearlyIndependent.EvalKendall(SD::ValRation, 0, 0, -100, -100, false), 0.0);
  // Chi-square is 20 in the first table and about 2.5e-7 in the second, a ratio near 8e7.
  EXPECT_GT(nearlyIndependent.EvalChiSq(SD::ValRation, 0, 0, -100, -100), 1e6);
  pair.Clear();
  // Clearing empties the cells but keeps the dimensions, and the copy below takes over the 3
  // columns.
  EXPECT_EQ(pair.First().GetSum() + pair.Second().GetSum(), 0.0);
  const CDKCetnost copy(pair);
  EXPECT_EQ(copy.GetL(), 3);
}

} // namespace
} // namespace zelkor
