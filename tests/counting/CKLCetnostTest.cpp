/*
 * Checks a K x L contingency table class: its cell storage, its sums and extremes over ranges, and
 * the association and entropy measures computed from it. Most tests fill a table through TableOf
 * and compare results with values small enough to work out by hand; one instead compares two
 * measures with each other over pseudo-random tables. Two conventions run through the
 * expectations. Sums and extremes of nothing are 0 while an undefined measure is NaN, and a
 * negative range bound is a percentage of the table's dimension.
 */
#include "counting/CKLCetnost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace zelkor {
namespace {

// The column count comes from the first row, so at least one row must be given, and later rows
// should be no longer than the first.
CKLCetnost TableOf(const std::vector<std::vector<double>>& rows) {
  CKLCetnost table(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows[0].size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows[i].size(); ++j) {
      table.SetCellValue(static_cast<int32_t>(i), static_cast<int32_t>(j), rows[i][j]);
    }
  }
  return table;
}

TEST(CKLCetnostTest, UnsizedAndAllZeroTables) {
  const CKLCetnost unsized;
  EXPECT_EQ(unsized.GetK(), -1);
  EXPECT_EQ(unsized.GetValue(0), 0.0);
  EXPECT_EQ(unsized.GetValue(2), 0.0);
  const CKLCetnost zero(3, 4);
  EXPECT_EQ(zero.GetValue(0), 0.0);
  // With a total of 0, the measures from chi-square (3) to Cramer's V (13) have nothing to divide
  // by and must report NaN. The trace names the failing one.
  for (int32_t id = 3; id <= 13; ++id) {
    SCOPED_TRACE(CKLCetnost::GetValueName(id));
    EXPECT_TRUE(std::isnan(zero.GetValue(id)));
  }
  // Pattern measures need a pattern; ids beyond the list give 0.
  const CKLCetnost table = TableOf({{1, 2}, {3, 4}});
  EXPECT_TRUE(std::isnan(table.GetValue(14)));
  EXPECT_TRUE(std::isnan(table.GetValue(16)));
  EXPECT_EQ(table.GetValue(17), 0.0);
  EXPECT_EQ(table.GetValue(-1), 0.0);
}

// Bounds run from row, from column, to row, to column, zero-based and inclusive. A negative one is
// a percentage of the row or column count, truncated and then held to the last index: of 3 rows,
// -100 gives 3 and so 2, and -25 of 4 columns gives 1.
TEST(CKLCetnostTest, RangeNormalization) {
  const CKLCetnost table(3, 4);
  const struct {
    int32_t in[4];
    int32_t out[4];
  } cases[] = {
      {{0, 0, -100, -100}, {0, 0, 2, 3}},
      {{0, 0, -50, -50}, {0, 0, 1, 2}}, // trunc(1.5) = 1, trunc(2) = 2
      {{-50, -25, -100, -100}, {1, 1, 2, 3}},
      {{0, 0, -50, 3}, {0, 0, -50, 3}}, // only one upper bound negative: unchanged
      {{1, 1, 2, 2}, {1, 1, 2, 2}},
  };
  for (const auto& c : cases) {
    int32_t bounds[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    table.NormalizeRange(bounds[0], bounds[1], bounds[2], bounds[3]);
    EXPECT_EQ(std::vector<int32_t>(bounds, bounds + 4), std::vector<int32_t>(c.out, c.out + 4));
  }
}

// Positive bounds past the edge are cut, so 1, 1, 9, 9 leaves the cells 5 and 6 with sum 11. A
// range that starts past the edge holds no cell and gives 0, for minimum and maximum too.
TEST(CKLCetnostTest, RangesOutsideTheTableAreCutOrEmpty) {
  const CKLCetnost table = TableOf({{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(table.SumInRange(0, 0, -100, -100), 21.0);
  EXPECT_EQ(table.SumInRange(1, 1, 9, 9), 11.0);
  EXPECT_EQ(table.SumInRange(0, 0, -50, 2), 0.0); // a bound stays negative: empty
  EXPECT_EQ(table.MinInRange(5, 5, 7, 7), 0.0);
  EXPECT_EQ(table.MaxInRange(2, 0, 3, 2), 0.0);
  EXPECT_EQ(table.MinInRange(0, 1, 1, 2), 2.0);
  EXPECT_EQ(table.RowSum(1), 15.0);
  EXPECT_EQ(table.RowSum(-100), 15.0);
  // Half of 3 columns is 1.5, truncated to index 1, whose cells are 2 and 5.
  EXPECT_EQ(table.ColSum(-50), 7.0);
  EXPECT_EQ(table.RowSum(7), 0.0);
  EXPECT_EQ(table.RowSumRange(0, 1, 2), 5.0);
  EXPECT_EQ(table.ColSumRange(2, 0, 0), 3.0);
  EXPECT_EQ(table.GetCellValue(2, 0), 0.0);
}

TEST(CKLCetnostTest, DegenerateShapes) {
  const CKLCetnost table = TableOf({{5, 1, 0}, {2, 2, 9}});
  // Cramer's V divides by the smaller dimension less one, which is 0 for a single row or column.
  EXPECT_TRUE(std::isnan(table.CramerVInRange(0, 0, 0, 2))); // one row high
  EXPECT_TRUE(std::isnan(table.CramerVInRange(0, 1, 1, 1))); // one column wide
  const CKLCetnost oneRow = TableOf({{3, 0, 7, 2}});
  // A single row tells nothing about the column, so H(C|R) stays at the full column entropy.
  EXPECT_DOUBLE_EQ(oneRow.CondEntropy(), oneRow.ColEntropy());
  const CKLCetnost antiDiagonal = TableOf({{0, 10}, {10, 0}});
  // All 100 pairs that differ in both row and column are discordant, which gives -1. The argument
  // true asks for the absolute value.
  EXPECT_DOUBLE_EQ(antiDiagonal.TauB(false), -1.0);
  EXPECT_DOUBLE_EQ(antiDiagonal.TauB(true), 1.0);
  EXPECT_DOUBLE_EQ(antiDiagonal.MutualInfo(), 1.0);
}

// Over whole counts both measures are defined exactly when at least two
// columns hold something, and then they agree.
TEST(CKLCetnostTest, AsymmetricInformationEqualsInformationDependence) {
  // The fixed seed gives the same sequence of tables in each run, so a failing trial number can be
  // reproduced.
  std::mt19937 random(7);
  int defined = 0;
  int undefined = 0;
  for (int trial = 0; trial < 60; ++trial) {
    const int32_t k = 1 + static_cast<int32_t>(random() % 5);
    const int32_t l = 2 + static_cast<int32_t>(random() % 5);
    // Every fifth table puts everything into one column, or leaves it empty.
    const int32_t onlyColumn = trial % 5 == 0 ? static_cast<int32_t>(random() % (l + 1)) : -1;
    CKLCetnost table(k, l);
    std::vector<double> columnSums(l, 0.0);
    for (int32_t i = 0; i < k; ++i) {
      for (int32_t j = 0; j < l; ++j) {
        // onlyColumn is drawn from 0 to l inclusive. The value l matches no column and leaves the
        // table empty. -1 means no restriction.
        const bool kept = onlyColumn == -1 || onlyColumn == j;
        const double value = kept && random() % 3 != 0 ? static_cast<double>(random() % 1000) : 0.0;
        table.SetCellValue(i, j, value);
        columnSums[j] += value;
      }
    }
    SCOPED_TRACE(trial);
    // The branch follows the columns actually filled, not the trial number, because random zeros
    // can also leave fewer than two columns with content.
    const auto filledColumns = std::count_if(columnSums.begin(), columnSums.end(), [](double sum) { return sum > 0; });
    const double id = table.InfoDependence();
    const double aic = table.AsymInfoCoef();
    if (filledColumns >= 2) {
      ++defined;
      ASSERT_FALSE(std::isnan(id));
      ASSERT_FALSE(std::isnan(aic));
      EXPECT_NEAR(aic, id, 1e-12);
    } else {
      ++undefined;
      EXPECT_TRUE(std::isnan(id));
      EXPECT_TRUE(std::isnan(aic));
    }
  }
  // Without these two checks the test could pass with one of the branches never entered.
  EXPECT_GT(defined, 0);
  EXPECT_GT(undefined, 0);
}

// The coefficient's denominator is n ln 2 times the column entropy, so it scales with n while the
// entropy does not. Comparing both with 0 under a fixed tolerance therefore makes a large n
// undefined for one measure and a small n for the other.
TEST(CKLCetnostTest, AsymmetricInformationAndDependenceUndefinedApart) {
  // Column entropy about 2.5e-6 bits: "equal to 0" for the dependence, while
  // the coefficient's denominator n ln n - sum c ln c is about 17.
  const CKLCetnost nearlyOneColumn = TableOf({{9999999, 0}, {0, 1}});
  EXPECT_TRUE(std::isnan(nearlyOneColumn.InfoDependence()));
  EXPECT_DOUBLE_EQ(nearlyOneColumn.AsymInfoCoef(), 1.0);
  // A relative table with n = 6e-6: entropies defined (one bit each) while the
  // coefficient's denominator (about 4e-6) counts as 0.
  const CKLCetnost tiny = TableOf({{3e-6, 0}, {0, 3e-6}});
  EXPECT_DOUBLE_EQ(tiny.InfoDependence(), 1.0);
  EXPECT_TRUE(std::isnan(tiny.AsymInfoCoef()));
}

TEST(CKLCetnostTest, PatternDifferences) {
  const CKLCetnost table = TableOf({{5, 1}, {2, 8}});
  const CKLCetnost pattern = TableOf({{3, 1}, {6, 8}});
  // The cell differences are taken as absolute values: 2, 0, 4 and 0. Signed ones would sum to -2.
  EXPECT_EQ(table.PatternDiffSumInRange(0, 0, -100, -100, pattern), 6.0);
  EXPECT_EQ(table.PatternDiffMinInRange(0, 0, -100, -100, pattern), 0.0);
  EXPECT_EQ(table.PatternDiffMaxInRange(0, 0, -100, -100, pattern), 4.0);
  EXPECT_EQ(table.PatternDiffMinInRange(1, 0, 1, 0, pattern), 4.0);
  // The pattern must have the table's dimensions, even when the range would fit inside both.
  EXPECT_TRUE(std::isnan(table.PatternDiffSumInRange(0, 0, 1, 1, CKLCetnost(3, 2))));
}

TEST(CKLCetnostTest, SizingCopyingAndRelativeTables) {
  CKLCetnost table = TableOf({{5, 5}, {0, 0}, {1, 3}});
  // Resizing to the current dimensions keeps the cells, while the change to 2 x 2 further down
  // empties them.
  table.SetSize(3, 2);
  EXPECT_EQ(table.GetSum(), 14.0);
  const CKLCetnost rows = table.MakeRowRelative();
  EXPECT_EQ(rows.GetCellValue(0, 0), 50.0);
  // Row 1 sums to 0, and its percentages are set to 0 instead of dividing by that sum.
  EXPECT_EQ(rows.GetCellValue(1, 1), 0.0);
  EXPECT_EQ(rows.GetCellValue(2, 1), 75.0);
  // Column 1 holds 5, 0 and 3, so the last cell is 3 of 8.
  EXPECT_DOUBLE_EQ(table.MakeColRelative().GetCellValue(2, 1), 37.5);
  EXPECT_DOUBLE_EQ(table.MakeRelative(28).GetCellValue(2, 1), 3 * 100.0 / 28);
  EXPECT_EQ(table.MakeRelative(0).GetSum(), 0.0);
  CKLCetnost copy;
  EXPECT_TRUE(copy.CopyFrom(table));
  EXPECT_TRUE(copy.IsEqual(table));
  copy.SetCellValue(0, 0, 5.0000001); // equal within the tolerance
  EXPECT_TRUE(copy.IsEqual(table));
  copy.SetCellValue(0, 0, 6);
  EXPECT_EQ(copy.GetSum(), 15.0); // a write invalidates the cached total
  EXPECT_FALSE(copy.IsEqual(table));
  copy.Clear();
  EXPECT_EQ(copy.GetSum(), 0.0);
  table.SetSize(2, 2);
  EXPECT_EQ(table.GetSum(), 0.0);
  EXPECT_EQ(CKLCetnost::GetValueName(8), "H(C|R)");
  EXPECT_EQ(CKLCetnost::GetValueDescription(13), "Cramer's V coefficient of association of nominal atributes");
}

} // namespace
} // namespace zelkor
