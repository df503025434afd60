/*
 * Checks the vector arithmetic of CDoubleArray on small hand-computed vectors, along with its edge
 * cases: empty arrays, positions outside the range, and values so small that they count as zero.
 */
#include "core/arrays/CDoubleArray.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/values/Numbers.h"

namespace zelkor {
namespace {

TEST(CDoubleArrayTest, EmptyArraysGiveTheUndefinedValue) {
  CDoubleArray empty;
  EXPECT_TRUE(IsNaN(empty.GetSum()));
  EXPECT_TRUE(IsNaN(empty.GetNorm()));
  EXPECT_TRUE(IsNaN(empty.GetMin()));
  EXPECT_TRUE(IsNaN(empty.GetMax()));
  // An empty array counts as zero although its norm is undefined, so IsZero does not imply a norm
  // of 0.
  EXPECT_TRUE(empty.IsZero());
  NormalizeVector(empty);
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(CDoubleArrayTest, IsZeroUsesTheTolerantComparison) {
  // The limit lies between 0.000004 and 0.000005 and applies to the absolute value.
  const struct {
    double value;
    bool zero;
  } cases[] = {{0.000004, true}, {0.000005, false}, {0.002, false}, {-0.000004, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    CDoubleArray single(1);
    ASSERT_TRUE(single.SetAt(0, c.value));
    EXPECT_EQ(single.IsZero(), c.zero);
  }
}

TEST(CDoubleArrayTest, SumsNormsAndNormalisation) {
  // A sized array starts with zeros; its valid positions here are 0 and 1.
  CDoubleArray vector(2);
  EXPECT_TRUE(vector.IsZero());
  ASSERT_TRUE(vector.SetAt(0, 3));
  ASSERT_TRUE(vector.SetAt(1, -4));
  EXPECT_FALSE(vector.SetAt(2, 1)); // outside: nothing changes
  EXPECT_FALSE(vector.SetAt(-1, 1));
  EXPECT_DOUBLE_EQ(vector.GetSum(), -1);
  EXPECT_DOUBLE_EQ(vector.GetNorm(), 5);
  EXPECT_DOUBLE_EQ(vector.GetMin(), -4);
  EXPECT_DOUBLE_EQ(vector.GetMax(), 3);
  NormalizeVector(vector);
  // 3 and -4 divided by the norm 5.
  EXPECT_DOUBLE_EQ(vector[0], 0.6);
  EXPECT_DOUBLE_EQ(vector[1], -0.8);

  CDoubleArray nearlyZero(1);
  ASSERT_TRUE(nearlyZero.SetAt(0, 0.000001));
  NormalizeVector(nearlyZero); // a norm equal to 0 leaves it unchanged
  EXPECT_DOUBLE_EQ(nearlyZero[0], 0.000001);

  // Resizing also clears the old 0.6 and -0.8.
  vector.SetSizeZeroed(3);
  EXPECT_EQ(vector.GetSize(), 3);
  EXPECT_TRUE(vector.IsZero());
}

TEST(CDoubleArrayTest, ScaleAddAndSquaredLength) {
  CDoubleArray empty;
  EXPECT_TRUE(std::isnan(empty.GetSquaredLength()));
  CDoubleArray vector(2);
  ASSERT_TRUE(vector.SetAt(0, 3));
  ASSERT_TRUE(vector.SetAt(1, -4));
  EXPECT_DOUBLE_EQ(vector.GetSquaredLength(), 25);
  CDoubleArray longer(3);
  ASSERT_TRUE(longer.SetAt(0, 1));
  ASSERT_TRUE(longer.SetAt(1, 1));
  ASSERT_TRUE(longer.SetAt(2, 7));
  // 3 + 1 = 4 and -4 + 1 = -3, halved below to 2 and -1.5; the 7 at position 2 is ignored.
  vector.AddVector(longer); // only the vector's own positions take part
  vector.Scale(0.5);
  EXPECT_EQ(vector.GetSize(), 2);
  EXPECT_DOUBLE_EQ(vector[0], 2);
  EXPECT_DOUBLE_EQ(vector[1], -1.5);
}

} // namespace
} // namespace zelkor
