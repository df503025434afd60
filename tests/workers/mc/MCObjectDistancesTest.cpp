#include "workers/mc/MCObjectDistances.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

// A distance for every pair a > b of n objects, all different.
double DistanceOf(int32_t a, int32_t b) { return a * 1000.0 + b + 0.125; }

void FillAll(MCObjectDistances& table, int32_t n) {
  for (int32_t a = 1; a < n; ++a) {
    for (int32_t b = 0; b < a; ++b)
      ASSERT_TRUE(table.Set(a, b, DistanceOf(a, b)));
  }
}

void ExpectAll(const MCObjectDistances& table, int32_t n) {
  for (int32_t a = 1; a < n; ++a) {
    for (int32_t b = 0; b < a; ++b) {
      ASSERT_EQ(table.GetDistance(a, b), DistanceOf(a, b)) << a << " " << b;
      ASSERT_EQ(table.GetDistance(b, a), DistanceOf(a, b)) << a << " " << b;
    }
  }
}

// Either way of keeping the distances gives back the very doubles set, the
// undefined value for those never set; a coded table whose values outgrow
// its codes falls back to the triangle on the way.
TEST(MCObjectDistancesTest, GivesBackTheDoublesItWasGiven) {
  const struct {
    const char* name;
    bool coded;
    int32_t n; // 400 objects have 79800 different distances
    bool codedAfterwards;
  } cases[] = {{"triangle", false, 40, false}, {"coded", true, 40, true}, {"outgrown", true, 400, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MCObjectDistances table;
    EXPECT_EQ(table.GetRowCount(), -1);
    ASSERT_TRUE(table.Resize(c.n, c.coded));
    EXPECT_EQ(table.GetRowCount(), c.n);
    EXPECT_TRUE(std::isnan(table.GetDistance(2, 1)));
    ASSERT_TRUE(table.Set(2, 1, -0.0));
    EXPECT_EQ(std::bit_cast<uint64_t>(table.GetDistance(1, 2)), std::bit_cast<uint64_t>(-0.0));
    FillAll(table, c.n);
    EXPECT_EQ(table.IsCoded(), c.codedAfterwards);
    EXPECT_EQ(table.GetRowCount(), c.n);
    ExpectAll(table, c.n);

    CMCPulcik clusters;
    ASSERT_TRUE(table.CopyTo(clusters));
    ASSERT_EQ(clusters.GetRowCount(), c.n);
    EXPECT_EQ(clusters.Get(c.n - 1, 3), DistanceOf(c.n - 1, 3));
    EXPECT_EQ(clusters.Get(7, 6), DistanceOf(7, 6));
    table.Free();
    EXPECT_EQ(table.GetRowCount(), -1);
  }
}

// The mean adds the pairs in their order: a large distance first swallows
// the small ones one by one, after them it does not; so does the mean of
// each group.
TEST(MCObjectDistancesTest, MeanOverPairsAddsInPairOrder) {
  for (const bool coded : {false, true}) {
    SCOPED_TRACE(coded);
    MCObjectDistances table;
    ASSERT_TRUE(table.Resize(4, coded));
    ASSERT_TRUE(table.Set(1, 0, 1e16));
    ASSERT_TRUE(table.Set(2, 0, 1));
    ASSERT_TRUE(table.Set(3, 0, 1));
    ASSERT_TRUE(table.Set(2, 1, 4));
    ASSERT_TRUE(table.Set(3, 1, 6));
    ASSERT_TRUE(table.Set(3, 2, 8));
    const std::vector<int32_t> zero = {0};
    EXPECT_EQ(table.MeanOverPairs(zero, std::vector<int32_t>{1, 2, 3}), 1e16 / 3);
    EXPECT_EQ(table.MeanOverPairs(zero, std::vector<int32_t>{2, 3, 1}), (1e16 + 2) / 3);
    EXPECT_EQ(table.MeanOverPairs(std::vector<int32_t>{2, 3}, std::vector<int32_t>{1}), 5);
    EXPECT_EQ(table.MeanOverPairs(std::vector<int32_t>{1, 2}, std::vector<int32_t>{3, 0}), (6 + 1e16 + 8 + 1) / 4);
    EXPECT_EQ(table.MeanOverPairs({}, zero), 0);
    // The groups keep their own order, an empty group its 0.
    const std::vector<int32_t> groups = {1, 2, 3, 2, 3, 1};
    const std::vector<size_t> starts = {0, 3, 3, 6};
    EXPECT_EQ(table.MeansOverGroups(zero, groups, starts), (std::vector<double>{1e16 / 3, 0, (1e16 + 2) / 3}));
  }
}

// The nth allocation fails; the count is set per case.
int g_tableAllocationsLeft = 0;
void* FailingTableAllocate(size_t bytes) { return g_tableAllocationsLeft-- > 0 ? std::malloc(bytes) : nullptr; }

// Memory that cannot be had, for the codes or for the triangle that
// outgrown codes fall back to, is logged once and leaves the table unsized.
TEST(MCObjectDistancesTest, MissingMemoryLeavesTheTableUnsized) {
  for (const int allocations : {0, 1}) {
    SCOPED_TRACE(allocations);
    g_tableAllocationsLeft = allocations;
    test::ErrorLogWatch watch;
    MCObjectDistances table(&FailingTableAllocate);
    bool filled = table.Resize(400, true);
    for (int32_t a = 1; filled && a < 400; ++a) {
      for (int32_t b = 0; filled && b < a; ++b)
        filled = table.Set(a, b, DistanceOf(a, b));
    }
    EXPECT_FALSE(filled);
    EXPECT_EQ(watch.NewText(), "CMCPulcik::AllocaTab - out of memory\n");
    EXPECT_EQ(table.GetRowCount(), -1);
  }
}

} // namespace
} // namespace zelkor
