// The relation test and the 0..1 scale both set-difference workers share.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "workers/setdiff/CGenerovaniKvantifikator.h"

namespace zelkor {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The cases fix the codes: 1 is =, 2 <, 3 <=, 4 >, 5 >= and 6 <>, with x on the left, so {2, 1.0,
// 2.0} asks whether 1 < 2.
struct RelationCase {
  int32_t relation;
  double x;
  double t;
  bool expected;
};

// Relations 1 and 6 must both tell 2.0 from 2.01, so a tolerance of 0.01 or more would break these
// rows.
TEST(CompareByRelationTest, EachRelationWithToleranceAndUndefinedValues) {
  const RelationCase cases[] = {
      {1, 2.0, 2.0, true},
      {1, 2.0, 2.01, false},
      {2, 1.0, 2.0, true},
      {2, 2.0, 2.0, false},
      {3, 2.0, 2.0, true},
      {3, 2.1, 2.0, false},
      {4, 2.1, 2.0, true},
      {4, 2.0, 2.0, false},
      {5, 2.0, 2.0, true},
      {5, 1.9, 2.0, false},
      {6, 2.0, 2.0, false},
      {6, 2.0, 2.01, true},
      // An undefined value fails every relation but "<>".
      {1, kNaN, 2.0, false},
      {2, kNaN, 2.0, false},
      {3, kNaN, 2.0, false},
      {4, kNaN, 2.0, false},
      {5, kNaN, 2.0, false},
      {6, kNaN, 2.0, true},
      // Unknown relations fail.
      {0, 1.0, 1.0, false},
      {7, 1.0, 1.0, false},
  };
  // EXPECT lets the remaining rows run after a failure, and the message identifies the row.
  for (const RelationCase& c : cases)
    EXPECT_EQ(CompareByRelation(c.relation, c.x, c.t), c.expected)
        << "relation " << c.relation << " x " << c.x << " t " << c.t;
}

struct ScaleCase {
  double value;
  double minimum;
  double maximum;
  double expected;
};

// Inside the range the result is (value - minimum) / (maximum - minimum), which also covers
// reversed ends: (2.5 - 10) / (0 - 10) = 0.75. Equal ends would make that divisor zero.
TEST(NormalizeToUnitRangeTest, ClampsScalesAndReversesTheScale) {
  const ScaleCase cases[] = {
      {5.0, 0.0, 10.0, 0.5},
      {-3.0, 0.0, 10.0, 0.0},
      {13.0, 0.0, 10.0, 1.0},
      // Min above max: min gives 0, max gives 1.
      {2.5, 10.0, 0.0, 0.75},
      {12.0, 10.0, 0.0, 0.0},
      {-1.0, 10.0, 0.0, 1.0},
      // Equal ends give 1 whatever the value.
      {-7.0, 3.0, 3.0, 1.0},
  };
  for (const ScaleCase& c : cases) {
    // The call overwrites its argument, so a copy keeps the input for the message.
    double value = c.value;
    NormalizeToUnitRange(value, c.minimum, c.maximum);
    EXPECT_DOUBLE_EQ(value, c.expected) << c.value << " on " << c.minimum << ".." << c.maximum;
  }
}

} // namespace
} // namespace zelkor
