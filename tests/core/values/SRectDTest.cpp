/*
 * Checks that rectangle containment and point equality forgive noise in the sixth decimal while a
 * miss of half a thousandth counts, and that distance is the straight line between two points.
 */
#include "core/values/SRectD.h"

#include <gtest/gtest.h>

namespace zelkor {
namespace {

TEST(SRectDTest, ContainsTheBorderWithinTolerance) {
  SRectD rect{{0, 0}, {10, 5}};
  const struct {
    SPointD point;
    bool inside;
  } cases[] = {
      {{5, 2}, true},         {{0, 0}, true},         {{10, 5}, true},
      {{10.000004, 5}, true}, {{-0.000004, 2}, true}, {{10.0005, 2}, false},
      {{3, -0.0005}, false},  {{3, 5.0005}, false},   {{kUndefinedValue, 2}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(rect.Contains(c.point), c.inside);
  }
}

TEST(SRectDTest, PointsCompareByYThenX) {
  EXPECT_EQ(ComparePoints({1, 2}, {1.000001, 2}), 0);
  // The y values decide first: 1 is less than 2, so the result is -1 although x 5 exceeds x 0.
  EXPECT_EQ(ComparePoints({5, 1}, {0, 2}), -1);
  EXPECT_EQ(ComparePoints({1, 2}, {0, 2}), 1);
  EXPECT_TRUE(PointsEqual({3, 4}, {3, 4}));
  EXPECT_DOUBLE_EQ(PointDistance({0, 0}, {3, 4}), 5);
  SPointD point{1, 2};
  point.Clear();
  EXPECT_TRUE(PointsEqual(point, {0, 0}));
}

} // namespace
} // namespace zelkor
