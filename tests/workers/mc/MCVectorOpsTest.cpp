#include "workers/mc/MCVectorOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/MCLiteralStandIn.h"
#include "workers/mc/MCObjectDistances.h"

namespace zelkor {
namespace {

TEST(MCVectorOpsTest, LinkageOfTwoClusters) {
  // Objects 0..3 stand for rows 0..3; d(1,3) = 5, d(2,3) = 2.
  for (const bool coded : {false, true}) {
    SCOPED_TRACE(coded);
    MCObjectDistances table;
    ASSERT_TRUE(table.Resize(4, coded));
    for (int32_t a = 1; a < 4; ++a) {
      for (int32_t b = 0; b < a; ++b)
        ASSERT_TRUE(table.Set(a, b, 9));
    }
    ASSERT_TRUE(table.Set(3, 1, 5));
    ASSERT_TRUE(table.Set(3, 2, 2));
    const std::vector<int32_t> objectOfRow = {0, 1, 2, 3};
    const std::vector<int32_t> a = {1, 2};
    const std::vector<int32_t> b = {3};
    EXPECT_EQ(ClusterLinkageDistance(a, b, table, objectOfRow, 1), 2);
    EXPECT_EQ(ClusterLinkageDistance(a, b, table, objectOfRow, 2), 5);
    EXPECT_EQ(ClusterLinkageDistance(a, b, table, objectOfRow, 3), 3.5);
    EXPECT_EQ(ClusterLinkageDistance(b, a, table, objectOfRow, 7), 3.5);
    EXPECT_EQ(ClusterLinkageDistance({}, b, table, objectOfRow, 2), 0);
    EXPECT_EQ(ClusterLinkageDistance(a, {}, table, objectOfRow, 3), 0);
  }
}

TEST(MCVectorOpsTest, CorrelationOfAttributes) {
  const std::vector<int32_t> rows = {0, 1, 2, 2, 1, 0, 2};
  const test::MCLiteralStandIn a("A", 3, rows);
  const test::MCLiteralStandIn same("B", 3, rows);
  EXPECT_NEAR(AttributeCorrelation(a, same), 1, 1e-12);
  const test::MCLiteralStandIn reversed("C", 3, {2, 1, 0, 0, 1, 2, 0});
  EXPECT_NEAR(AttributeCorrelation(a, reversed), -1, 1e-12);
  const test::MCLiteralStandIn constant("D", 1, {0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(std::isnan(AttributeCorrelation(a, constant)));
}

TEST(MCVectorOpsTest, NormalizeDataVectorsSkipsEmptyAndZeroVectors) {
  CSVectorNDArray vectors(3);
  vectors[0].Add(3);
  vectors[0].Add(4);
  vectors[2].Add(0);
  NormalizeDataVectors(vectors);
  EXPECT_DOUBLE_EQ(vectors[0][0], 0.6);
  EXPECT_DOUBLE_EQ(vectors[0][1], 0.8);
  EXPECT_TRUE(vectors[1].IsEmpty());
  EXPECT_EQ(vectors[2][0], 0);
}

} // namespace
} // namespace zelkor
