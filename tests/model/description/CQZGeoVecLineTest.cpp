// The even-odd point-in-polygon test of one geo object: rings closed or
// left open, degenerate rings, holes the object does not know of, and the
// bounding box that rejects points early.
#include "model/description/CQZGeoVecLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelkor {
namespace {

CQZGeoVecLine Ring(std::vector<SPointD> points) {
  CQZGeoVecLine line(1);
  line.Points() = std::move(points);
  return line;
}

const std::vector<SPointD> kClosedSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const std::vector<SPointD> kOpenSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// A U shape: the notch between x 4 and 6 above y 5 is outside.
const std::vector<SPointD> kConcave = {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 5}, {4, 5}, {4, 10}, {0, 10}};

TEST(CQZGeoVecLine, PointsInsideRings) {
  const struct {
    const char* what;
    std::vector<SPointD> ring;
    SPointD point;
    bool inside;
  } cases[] = {
      {"closed ring, centre", kClosedSquare, {5, 5}, true},
      {"open ring, centre", kOpenSquare, {5, 5}, true},
      {"closed ring, right of it", kClosedSquare, {11, 5}, false},
      {"open ring, right of it", kOpenSquare, {11, 5}, false},
      {"open ring, below it", kOpenSquare, {5, -1}, false},
      {"open ring, near the implicit closing edge", kOpenSquare, {0.5, 5}, true},
      {"open ring, beyond the implicit closing edge", kOpenSquare, {-0.5, 5}, false},
      {"concave, in the notch", kConcave, {5, 8}, false},
      {"concave, in an arm", kConcave, {2, 8}, true},
      {"concave, below the notch", kConcave, {5, 2}, true},
      {"triangle, inside", {{0, 0}, {4, 0}, {0, 4}}, {1, 1}, true},
      {"triangle, across the diagonal", {{0, 0}, {4, 0}, {0, 4}}, {3, 3}, false},
      {"one point, on it", {{1, 1}}, {1, 1}, false},
      {"two points, between them", {{0, 0}, {10, 10}}, {5, 5}, false},
      {"two points, beside them", {{0, 0}, {10, 0}}, {5, -1}, false},
      {"no points", {}, {0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Ring(c.ring).IsPointInside(c.point), c.inside);
  }
}

TEST(CQZGeoVecLine, OpenAndClosedRingsAgreeEverywhere) {
  const CQZGeoVecLine closed = Ring(kClosedSquare);
  const CQZGeoVecLine open = Ring(kOpenSquare);
  for (double x = -2.5; x <= 12.5; x += 1)
    for (double y = -2.5; y <= 12.5; y += 1) {
      SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
      EXPECT_EQ(closed.IsPointInside({x, y}), open.IsPointInside({x, y}));
    }
}

TEST(CQZGeoVecLine, BoundingBoxRejectsOnlyPointsOutsideIt) {
  CQZGeoVecLine line = Ring(kClosedSquare);
  EXPECT_FALSE(line.HasBoundingBox());
  // A box narrower than the ring: inside the ring but outside the box is
  // rejected; the border of the box belongs to it.
  line.SetBoundingBox({{0, 0}, {6, 10}});
  EXPECT_TRUE(line.IsPointInside({3, 3}));
  EXPECT_TRUE(line.IsPointInside({6, 3}));
  EXPECT_FALSE(line.IsPointInside({8, 3}));
}

TEST(CQZGeoVecLine, RadiansDivideByHalfACircle) {
  const SPointD radians = PointToRadians({180, -90});
  EXPECT_DOUBLE_EQ(radians.x, 3.141592653589793);
  EXPECT_DOUBLE_EQ(radians.y, -3.141592653589793 / 2);
}

} // namespace
} // namespace zelkor
