/*
 * Checks the measures of a histogram of category counts, down to all-zero, one-category and
 * unsized histograms. Measures are reached by number through GetValue and GetCardinalValue or by
 * their own methods; the range methods read a negative last bound as a percentage of the category
 * count. Cardinal measures also need a numeric value for each category, supplied here by a small
 * stub.
 */
#include "counting/CCFCetnost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zelkor {
namespace {

// The flag says whether the values count as numbers. The index is used unchecked, so callers must
// stay below GetCategoryCount.
class Categories : public CategoryNumericValues {
public:
  Categories(std::vector<double> values, bool numeric = true) : m_values(std::move(values)), m_numeric(numeric) {}
  int32_t GetCategoryCount() const override { return static_cast<int32_t>(m_values.size()); }
  bool HasNumericCategories() const override { return m_numeric; }
  double GetCategoryNumericValue(int32_t index) const override { return m_values[index]; }

private:
  std::vector<double> m_values;
  bool m_numeric;
};

CCFCetnost HistogramOf(const std::vector<double>& values) { return CCFCetnost(values); }

TEST(CCFCetnostTest, AllZeroAndSingleCategoryHistograms) {
  const CCFCetnost zero(4);
  EXPECT_EQ(zero.GetValue(3), 0.0);
  EXPECT_EQ(zero.GetValue(4), 0.0);
  EXPECT_EQ(zero.GetValue(5), 0.0);
  EXPECT_EQ(zero.GetValue(6), 1.0); // the first category already reaches half of 0
  const Categories numeric({1, 2, 3, 4});
  EXPECT_TRUE(std::isnan(zero.CardinalAsymmetry(&numeric))); // 0 / 0
  EXPECT_EQ(zero.CardinalAverage(&numeric), 0.0);
  // Ids 4 and 5 divide by the category count less one, as VariationMeasures shows, which is 0
  // here; the answer has to be 0 and not NaN.
  const CCFCetnost single = HistogramOf({9});
  EXPECT_EQ(single.GetValue(4), 0.0);
  EXPECT_EQ(single.GetValue(5), 0.0);
  EXPECT_EQ(single.GetValue(7), 0.0);
  const CCFCetnost unsized;
  EXPECT_EQ(unsized.GetValue(0), 0.0);
  EXPECT_EQ(unsized.GetValue(1), 0.0);
  EXPECT_EQ(unsized.GetValue(7), 0.0);
}

TEST(CCFCetnostTest, StepCounts) {
  const CCFCetnost histogram = HistogramOf({1, 2, 3, 2, 3, 4});
  // Four rises: 1 to 2, 2 to 3 twice, 3 to 4. Id 10 gives the longest unbroken run of them, 2
  // steps; ids 9 and 11 do the same for the single fall.
  EXPECT_EQ(histogram.GetValue(8), 4.0);
  EXPECT_EQ(histogram.GetValue(10), 2.0);
  EXPECT_EQ(histogram.GetValue(9), 1.0);
  EXPECT_EQ(histogram.GetValue(11), 1.0);
  const CCFCetnost flat = HistogramOf({5, 5});
  // With a threshold of 0 equal neighbours reach it in both directions, so a flat pair is one step
  // up and one step down.
  EXPECT_EQ(flat.StepsUp(0, -100, 0, false), 1);
  EXPECT_EQ(flat.StepsDown(0, -100, 0, false), 1);
  const CCFCetnost relative = HistogramOf({100, 111, 100, 105, 0, 50, 100, 90});
  EXPECT_EQ(relative.StepsUpRelative(0, -100, 10, false), 2); // 100->111 and 50->100; 100->105 too small, 0->50 skipped
  EXPECT_EQ(relative.StepsDownRelative(0, -100, 0.1, false), 2); // 111->100 (9.9 %) misses; 105->0 and 100->90
  EXPECT_EQ(relative.StepsDownRelative(0, -100, 10, false), 0);
  EXPECT_EQ(relative.StepsUpRelative(0, -100, 10, true), 1); // the zero breaks the run 0->50->100
  EXPECT_EQ(relative.StepsUpRelative(3, 6, 10, true), 1);
}

TEST(CCFCetnostTest, RangesAndMedian) {
  const CCFCetnost histogram = HistogramOf({1, 2, 3, 4, 5});
  int32_t first = 0;
  int32_t last = -50;
  // A last bound of -50 means 50 percent of 5 categories, 2.5, cut to index 2, and the range
  // includes it: 1+2+3 = 6. At -100 the result 5 is past the end and becomes 4.
  histogram.NormalizeRange(first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 2); // trunc(2.5)
  EXPECT_EQ(histogram.SumInRange(0, -50), 6.0);
  EXPECT_EQ(histogram.SumInRange(2, 3), 7.0);
  EXPECT_EQ(histogram.SumInRange(-20, 3), 0.0); // a negative first bound alone: empty
  EXPECT_EQ(histogram.SumInRange(3, 9), 9.0);   // cut at the last category
  EXPECT_EQ(histogram.MinInRange(7, 9), 0.0);
  EXPECT_EQ(histogram.MinInRange(1, 3), 2.0);
  EXPECT_EQ(histogram.MaxInRange(0, -100), 5.0);
  EXPECT_EQ(histogram.NormalizeIndex(-100), 4);
  // The position counts from 1, so 4 is the fourth category; the relative form takes its index
  // from 0, hence 3 / 5.
  EXPECT_EQ(histogram.MedianIndex(0, 4), 4); // 1+2+3+4 = 10 >= 7.5
  EXPECT_DOUBLE_EQ(histogram.MedianRelative(0, 4), 3.0 / 5);
  EXPECT_EQ(histogram.GetValue(6), 4.0);
}

TEST(CCFCetnostTest, VariationMeasures) {
  const CCFCetnost histogram = HistogramOf({2, 6, 2});
  EXPECT_DOUBLE_EQ(histogram.GetValue(3), 1 - 6.0 / 10);
  EXPECT_DOUBLE_EQ(histogram.GetValue(4), (1 - (0.04 + 0.36 + 0.04)) * 3 / 2);
  // The shares 0.2, 0.6, 0.2 accumulate to 0.2, 0.8 and 1, and each running share is multiplied by
  // its complement; the divisor is 3 - 1.
  EXPECT_DOUBLE_EQ(histogram.GetValue(5), 4 * (0.2 * 0.8 + 0.8 * 0.2 + 0.0) / 2);
}

TEST(CCFCetnostTest, CardinalMeasuresGuardTheirInputs) {
  const CCFCetnost histogram = HistogramOf({1, 2});
  EXPECT_TRUE(std::isnan(histogram.CardinalAverage(nullptr)));
  const Categories text({1, 2}, false);
  EXPECT_TRUE(std::isnan(histogram.GetCardinalValue(0, &text)));
  const Categories otherCount({1, 2, 3});
  EXPECT_TRUE(std::isnan(histogram.CardinalVariance(&otherCount)));
  EXPECT_EQ(histogram.GetCardinalValue(6, &text), 0.0);
  // One value held by every row: E[v^2] - m^2 rounds below 0 here; the
  // variance is 0 and the deviation 0, never NaN.
  const Categories same({0.1, 0.1});
  EXPECT_EQ(histogram.CardinalVariance(&same), 0.0);
  EXPECT_EQ(histogram.CardinalStdDev(&same), 0.0);
  EXPECT_EQ(histogram.CardinalSkewness(&same), 0.0);
  // Geometric mean: an empty category of value 0 adds nothing; an occupied one gives 0.
  const Categories withZero({0, 4});
  EXPECT_DOUBLE_EQ(HistogramOf({0, 3}).GeometricAverage(&withZero), 4.0);
  EXPECT_EQ(HistogramOf({1, 3}).GeometricAverage(&withZero), 0.0);
}

TEST(CCFCetnostTest, RelativeHistogramsAndPatterns) {
  const CCFCetnost histogram = HistogramOf({1, 3, 0, 4});
  // The argument is the base: 4 of 8 is 50 percent. A base of 0 gives zeros instead of a division
  // by 0.
  EXPECT_EQ(histogram.MakeRelative(8).GetValueAt(3), 50.0);
  EXPECT_EQ(histogram.MakeRelative(0).GetSum(), 0.0);
  const CCFCetnost pattern = HistogramOf({2, 3, 1, 1});
  // The absolute differences by category are 1, 0, 1 and 3: sum 5, least 0, greatest 3. A pattern
  // of another length gives NaN.
  EXPECT_EQ(histogram.PatternDiffSumInRange(0, -100, pattern), 5.0);
  EXPECT_EQ(histogram.PatternDiffMinInRange(0, -100, pattern), 0.0);
  EXPECT_EQ(histogram.PatternDiffMaxInRange(0, -100, pattern), 3.0);
  EXPECT_TRUE(std::isnan(histogram.PatternDiffSumInRange(0, -100, HistogramOf({1}))));
  CCFCetnost sized(4);
  sized.SetValueAt(1, 7);
  // Setting the size it already has must keep the counts.
  sized.SetSize(4);
  EXPECT_EQ(sized.GetSum(), 7.0);
  sized.SetValueAt(9, 1); // outside: ignored
  EXPECT_EQ(sized.GetSum(), 7.0);
  EXPECT_TRUE(sized.IsEqual(HistogramOf({0, 7.0000001, 0, 0})));
  EXPECT_EQ(CCFCetnost::GetValueName(11), "StpsDnC");
  EXPECT_EQ(CCFCetnost::GetCardinalValueDescription(5), "Asymetry coeficient of cardinal values");
}

} // namespace
} // namespace zelkor
