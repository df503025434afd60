#include "workers/mc/CMCPulcik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

// A table of n objects whose entry for objects a > b is a * 100 + b, so
// every entry tells which objects it belongs to.
CMCPulcik CodedTable(int32_t n) {
  CMCPulcik table;
  EXPECT_TRUE(table.Resize(n));
  for (int32_t a = 1; a < n; ++a) {
    for (int32_t b = 0; b < a; ++b)
      table.Set(a, b, a * 100 + b);
  }
  return table;
}

// The entries of the objects that remain, in their new order, by entry and
// by each object's distances.
void ExpectObjects(const CMCPulcik& table, const std::vector<int32_t>& objects) {
  ASSERT_EQ(table.GetRowCount(), static_cast<int32_t>(objects.size()));
  const auto coded = [&objects](size_t i, size_t j) {
    return std::max(objects[i], objects[j]) * 100 + std::min(objects[i], objects[j]);
  };
  for (size_t i = 1; i < objects.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      SCOPED_TRACE(testing::Message() << "entry " << i << "," << j);
      EXPECT_EQ(table.Get(static_cast<int32_t>(i), static_cast<int32_t>(j)), coded(i, j));
    }
  }
  std::vector<double> distances(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    table.GetDistancesOf(static_cast<int32_t>(i), distances.data());
    for (size_t j = 0; j < objects.size(); ++j) {
      if (j != i) {
        EXPECT_EQ(distances[j], coded(i, j)) << "distances of " << i << " to " << j;
      }
    }
  }
}

TEST(CMCPulcikTest, NewEntriesAreUndefinedAndSizesAreKept) {
  CMCPulcik table;
  EXPECT_EQ(table.GetRowCount(), -1);
  ASSERT_TRUE(table.Resize(4));
  EXPECT_EQ(table.GetRowCount(), 4);
  EXPECT_TRUE(std::isnan(table.Get(3, 2)));
  table.Set(3, 2, 1.5);
  ASSERT_TRUE(table.Resize(4)); // same size: entries stay
  EXPECT_EQ(table.GetDistance(2, 3), 1.5);
  ASSERT_TRUE(table.Resize(0));
  EXPECT_EQ(table.GetRowCount(), 0);
  int32_t i = 0;
  int32_t j = 0;
  EXPECT_FALSE(table.FindMinimum(i, j));
}

TEST(CMCPulcikTest, FindMinimumTakesTheFirstInRowOrder) {
  CMCPulcik table = CodedTable(4);
  int32_t i = -1;
  int32_t j = -1;
  for (int32_t a = 1; a < 4; ++a) {
    for (int32_t b = 0; b < a; ++b)
      table.Set(a, b, 7);
  }
  ASSERT_TRUE(table.FindMinimum(i, j));
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 0);
  table.Set(3, 0, 2);
  table.Set(3, 2, 2);
  table.Set(2, 1, 3);
  ASSERT_TRUE(table.FindMinimum(i, j));
  EXPECT_EQ(i, 3);
  EXPECT_EQ(j, 0);
}

// The plain search: the first entry in row-major order that is strictly
// smaller than all before it, from [1][0].
std::pair<int32_t, int32_t> ScanForMinimum(const CMCPulcik& table) {
  std::pair<int32_t, int32_t> best = {1, 0};
  for (int32_t i = 1; i < table.GetRowCount(); ++i) {
    for (int32_t j = 0; j < i; ++j) {
      if (table.Get(i, j) < table.Get(best.first, best.second))
        best = {i, j};
    }
  }
  return best;
}

TEST(CMCPulcikTest, FindMinimumAgreesWithThePlainSearchThroughMerges) {
  // Few distinct values make many ties; some entries stay undefined.
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> value(0, 6);
  const auto draw = [&] { return value(random) == 0 ? std::nan("") : value(random); };
  for (const int32_t n : {2, 3, 12, 40}) {
    SCOPED_TRACE(n);
    CMCPulcik table;
    ASSERT_TRUE(table.Resize(n));
    for (int32_t a = 1; a < n; ++a) {
      for (int32_t b = 0; b < a; ++b)
        table.Set(a, b, draw());
    }
    while (table.GetRowCount() >= 2) {
      int32_t i = -1;
      int32_t j = -1;
      ASSERT_TRUE(table.FindMinimum(i, j));
      ASSERT_EQ(std::make_pair(i, j), ScanForMinimum(table)) << "rows " << table.GetRowCount();
      const int32_t k = table.Merge(i, j);
      for (int32_t m = 0; m < k; ++m)
        table.Set(k, m, draw());
    }
  }
}

TEST(CMCPulcikTest, RemoveRowAndColumnKeepsTheOtherObjects) {
  for (int32_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    CMCPulcik table = CodedTable(5);
    table.RemoveRowAndColumn(k);
    std::vector<int32_t> objects;
    for (int32_t object = 0; object < 5; ++object) {
      if (object != k)
        objects.push_back(object);
    }
    ExpectObjects(table, objects);
  }
}

TEST(CMCPulcikTest, MergeAppendsAnUndefinedRow) {
  CMCPulcik table = CodedTable(4);
  EXPECT_EQ(table.Merge(2, 0), 2);
  ASSERT_EQ(table.GetRowCount(), 3);
  EXPECT_EQ(table.Get(1, 0), 301);
  EXPECT_TRUE(std::isnan(table.Get(2, 0)));
  EXPECT_TRUE(std::isnan(table.Get(2, 1)));

  // a < b: b moves up one place once a is gone. The new row stands for a
  // merged object coded 99; a copy keeps every entry.
  CMCPulcik other = CodedTable(6);
  EXPECT_EQ(other.Merge(1, 4), 4);
  const std::vector<int32_t> left = {0, 2, 3, 5};
  for (int32_t m = 0; m < 4; ++m)
    other.Set(4, m, 9900 + left[static_cast<size_t>(m)]);
  CMCPulcik copy;
  ASSERT_TRUE(copy.CopyFrom(other));
  ExpectObjects(copy, {0, 2, 3, 5, 99});
}

TEST(CMCPulcikTest, AllocationFailureIsLoggedAndLeavesNothing) {
  test::ErrorLogWatch watch;
  CMCPulcik table([](size_t) -> void* { return nullptr; });
  EXPECT_FALSE(table.Resize(3));
  EXPECT_EQ(table.GetRowCount(), -1);
  EXPECT_EQ(watch.NewText(), "CMCPulcik::AllocaTab - out of memory\n");
  EXPECT_TRUE(table.Resize(1)); // one row holds no entry
}

} // namespace
} // namespace zelkor
