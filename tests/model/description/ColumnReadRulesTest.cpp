/*
 * Checks the rules applied while a column is read: when a list of values must stop, which
 * histogram bucket a number falls in, how counters behave at their limits, and how averages and
 * deviations are formed. Most rules are plain functions, tried by tables in which each row is one
 * call with its expected answer. StatisticsSums is the exception: it gathers numbers through Add
 * and is then asked for its results with a row count supplied by the caller.
 */
#include "model/description/ColumnReadRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelkor {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ColumnReadRules, ValueListsStopAtTheirMaximum) {
  // Reaching the asked maximum gives StopTooMany, reaching the ceiling below it gives FailTooMany:
  // 10 of 10 stops, but 20000 of 1000000 fails. A negative maximum does not mean unlimited; with
  // -5 a list of one entry already stops.
  const struct {
    bool limited;
    int32_t size, maximum, ceiling;
    ListLimit expected;
  } kCases[] = {
      {true, 999, 1000, kColumnListValuesMax, ListLimit::Go},
      {true, 1000, 1000, kColumnListValuesMax, ListLimit::StopTooMany},
      {false, 1000, 1000, kColumnListValuesMax, ListLimit::Go},
      // 300000 asked is cut to 250000, where the list fails.
      {true, 249999, 300000, kColumnListValuesMax, ListLimit::Go},
      {true, 250000, 300000, kColumnListValuesMax, ListLimit::FailTooMany},
      // GROUP BY lists: the ceiling is 20000.
      {true, 19999, 1000000, kColumnDistinctValuesMax, ListLimit::Go},
      {true, 20000, 1000000, kColumnDistinctValuesMax, ListLimit::FailTooMany},
      {true, 10, 10, kColumnDistinctValuesMax, ListLimit::StopTooMany},
      {true, 1, -5, kColumnDistinctValuesMax, ListLimit::StopTooMany},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.limited << " " << c.size << "/" << c.maximum << " of " << c.ceiling);
    EXPECT_EQ(CheckListLimit(c.limited, c.size, c.maximum, c.ceiling), c.expected);
  }
}

TEST(ColumnReadRules, DistinctListsStopOrKeepCountingForTheHistogram) {
  // A histogram needs every row, so with one wanted a full list answers KeepCounting where it
  // would otherwise stop or be dropped. In an unlimited list a maximum of 1000 is no bar at 1000
  // entries.
  const struct {
    bool limited;
    int32_t size, maximum;
    bool histogram;
    DistinctLimit expected;
  } kCases[] = {
      {true, 999, 1000, false, DistinctLimit::Go},
      {true, 1000, 1000, false, DistinctLimit::StopTooMany},
      {true, 1000, 1000, true, DistinctLimit::KeepCounting},
      {true, 20000, 20000, false, DistinctLimit::DropListTooMany},
      {true, 20000, 20000, true, DistinctLimit::KeepCounting},
      // Unlimited lists grow past 20000 up to the cut maximum.
      {false, 20000, 250000, false, DistinctLimit::Go},
      {false, 250000, 250000, false, DistinctLimit::DropListTooMany},
      {false, 1000, 1000, false, DistinctLimit::Go},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.limited << " " << c.size << "/" << c.maximum << " " << c.histogram);
    EXPECT_EQ(CheckDistinctLimit(c.limited, c.size, c.maximum, c.histogram), c.expected);
  }
}

TEST(ColumnReadRules, HistogramBucketsCoverTheRangeAndSkipTheRest) {
  // The finite results fit (x - min) * (buckets - 1) / (max - min), cut to an integer: 49.9 in
  // 0..99 gives 49, and the maximum lands exactly in the last bucket. -0.1 would also be cut to 0,
  // so values below the minimum need their own test. From -1.5e308 to 1.7e308 the span itself
  // overflows a double, which leaves no bucket.
  const struct {
    double x, min, max;
    int32_t buckets;
    int32_t expected; // -1: no bucket
  } kCases[] = {
      {0, 0, 99, 100, 0},          {99, 0, 99, 100, 99},
      {49.9, 0, 99, 100, 49},      {-0.1, 0, 99, 100, -1},
      {99.5, 0, 99, 100, 99},      {100, 0, 99, 100, -1},
      {kNaN, 0, 99, 100, -1},      {kInf, 0, 99, 100, -1},
      {-kInf, 0, 99, 100, -1},     {5, 5, 5, 100, -1},
      {5, kNaN, 10, 100, -1},      {1.5e308, -1.5e308, 1.7e308, 100, -1},
      {0, -1e300, 1e300, 100, 49}, {1e300, -1e300, 1e300, 100, 99},
      {3, 0, 10, 0, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x << " in " << c.min << ".." << c.max << " / " << c.buckets);
    int32_t bucket = -1;
    const bool found = HistogramBucket(c.x, c.min, c.max, c.buckets, bucket);
    EXPECT_EQ(found, c.expected >= 0);
    if (found) {
      EXPECT_EQ(bucket, c.expected);
    }
  }
}

TEST(ColumnReadRules, CountsSaturate) {
  EXPECT_EQ(SaturatedCount(int64_t{1} << 40), std::numeric_limits<uint32_t>::max());
  EXPECT_EQ(SaturatedCount(-3), 0u);
  // Plain unsigned addition would wrap here to 3, turning a huge count into a tiny one.
  uint32_t count = std::numeric_limits<uint32_t>::max() - 1;
  AddToCount(count, 5);
  EXPECT_EQ(count, std::numeric_limits<uint32_t>::max());
  int32_t bucket = std::numeric_limits<int32_t>::max();
  AddToBucket(bucket, 1);
  EXPECT_EQ(bucket, std::numeric_limits<int32_t>::max());
}

TEST(ColumnReadRules, StatisticsOfSqlAggregatesAndOfComputedRows) {
  // 1, 2, 3: AVG(0.1*x*x) = 14/30, times 10 the mean of squares.
  EXPECT_DOUBLE_EQ(VariabilityFromMeans(14.0 / 30 * 10, 2, 1, 3), std::sqrt(14.0 / 3 - 4));
  // An undefined mean of squares gives -1, an infinite one NaN, so the two outcomes stay
  // distinguishable.
  EXPECT_EQ(VariabilityFromMeans(kNaN, 2, 1, 3), -1);
  EXPECT_EQ(VariabilityFromMeans(25, 5, 5, 5.0000001), 0);
  // 3.9999999 - 2 * 2 is slightly negative, and its square root would be NaN.
  EXPECT_EQ(VariabilityFromMeans(3.9999999, 2, 1, 3), 0); // rounded means never give a NaN
  // 1e308, 1, 2: the squares are beyond the doubles, so is their deviation;
  // NaN is stored as NULL, never as a deviation of 0.
  const double kHuge = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::isnan(VariabilityFromMeans(kHuge, (1e308 + 3) / 3, 1, 1e308)));
  EXPECT_TRUE(std::isnan(VariabilityFromMeans(kHuge, kHuge, 1, 1e308)));
  // Equal minimum and maximum settle the answer as 0 even though the mean of squares is infinite.
  EXPECT_EQ(VariabilityFromMeans(kHuge, 1e308, 1e308, 1e308), 0);

  // The NaN is skipped, so the sum is 6 over three numbers and Average(3) is 2.
  StatisticsSums numbers;
  for (double x : {1.0, kNaN, 2.0, 3.0})
    numbers.Add(x);
  EXPECT_EQ(numbers.Count(), 3);
  EXPECT_EQ(numbers.Min(), 1);
  EXPECT_EQ(numbers.Max(), 3);
  EXPECT_DOUBLE_EQ(numbers.Average(3), 2);
  EXPECT_DOUBLE_EQ(numbers.Variability(3, true), std::sqrt(14.0 / 3 - 4));
  StatisticsSums huge;
  for (double x : {1e308, 1.0, 2.0})
    huge.Add(x);
  EXPECT_TRUE(std::isnan(huge.Variability(3, true)));

  // With no number added, Min and Max keep their starting values, Min above Max, and a row count
  // of 0 must not lead to a division by zero.
  StatisticsSums allNull;
  EXPECT_EQ(allNull.Min(), 999999999);
  EXPECT_EQ(allNull.Max(), -999999999);
  EXPECT_EQ(allNull.Average(4), 0);
  EXPECT_EQ(allNull.Variability(4, true), 0);
  EXPECT_EQ(allNull.Average(0), 0);
  EXPECT_EQ(allNull.Variability(0, false), 0);

  EXPECT_EQ(BooleanAverage(3, 4), 0.75);
  EXPECT_EQ(BooleanAverage(0, 0), 0);
}

} // namespace
} // namespace zelkor
