#include "hypotheses/MCDistance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/arrays/CDoubleArray.h"
#include "hypotheses/MCAttributeSet.h"
#include "support/MCLiteralStandIn.h"

namespace zelkor {
namespace {

using test::MCLiteralStandIn;

CDoubleArray Vector(std::initializer_list<double> values) {
  CDoubleArray vector;
  for (double value : values)
    vector.Add(value);
  return vector;
}

// A mean attribute of 3 categories with shares .25, .25, .5 (normalised
// entropy 0.946395, mutability 0.9375) and a mode attribute of 2 categories
// with shares .75, .25 (entropy 0.811278, mutability 0.75), weight .5 each.
struct TwoAttributes {
  // The list gives a category index per row, so 0, 1, 2, 2 makes the shares .25, .25, .5.
  // Mutability is then (1 - .375) * 3 / 2 = .9375.
  MCLiteralStandIn mean{"Mean", 3, {0, 1, 2, 2}, 1, 0.5};
  MCLiteralStandIn mode{"Mode", 2, {0, 0, 0, 1}, 2, 0.5};
  MCAttributeSet set{{&mean, &mode}};
};

struct DistanceCase {
  const char* name;
  CDoubleArray x;
  CDoubleArray y;
  int32_t type;
  double distance;       // NaN for undefined
  double assignDistance; // NaN for undefined
};

// NaN is unequal even to itself, so an undefined result needs its own branch. The tolerance leaves
// room for the entropy constants, which are rounded to six decimals.
void ExpectValue(double expected, double actual) {
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(actual)) << actual;
  else
    EXPECT_NEAR(expected, actual, 1e-6);
}

TEST(MCDistanceTest, EveryTypeOnTwoAttributes) {
  const TwoAttributes attributes;
  const double nan = std::nan("");
  const CDoubleArray x = Vector({0.5, 1});
  const CDoubleArray y = Vector({1, 1});
  const CDoubleArray zero = Vector({0, 0});
  // Eskin scores a differing attribute of 3 categories 9 / (9 + 2) and a match 1, so the distance
  // is 2 / (20 / 11) - 1 = .1. Under entropy and mutability a match earns only the attribute's own
  // term, so identical vectors do not reach 0: 1 - (.946395 + .811278) / 2 is about .121.
  const std::vector<DistanceCase> cases = {
      // .5 * .25 on the mean attribute, the mode attributes match.
      {"euclidean", x, y, 1, std::sqrt(0.125), 0.125},
      // The mode attribute differs: its whole weight counts.
      {"euclidean, modes differ", Vector({0, 1}), Vector({0, 0}), 1, std::sqrt(0.5), 0.5},
      // p = (.5 * 1, 1 / 2): 1 - sqrt(.5).
      {"cosine", x, y, 2, 1 - std::sqrt(0.5), 0.5},
      {"cosine of two zero vectors", zero, zero, 2, 0, 0},
      {"cosine of one zero vector", zero, y, 2, 1, 1},
      {"simple match", x, y, 3, 0.5, 0.5},
      // S = 9/11 + 1.
      {"eskin", x, y, 4, 0.1, 0.1},
      {"variable entropy", x, y, 5, 1 - 0.811278 / 2, 1 - 0.811278 / 2},
      {"variable mutability", x, y, 6, 1 - 0.75 / 2, 1 - 0.75 / 2},
      {"identical, euclidean", x, x, 1, 0, 0},
      {"identical, simple match", x, x, 3, 0, 0},
      {"identical, eskin", x, x, 4, 0, 0},
      {"identical, variable entropy", x, x, 5, 1 - (0.946395 + 0.811278) / 2, 1 - (0.946395 + 0.811278) / 2},
      {"identical, variable mutability", x, x, 6, 1 - (0.9375 + 0.75) / 2, 1 - (0.9375 + 0.75) / 2},
      {"unknown type 0", x, y, 0, nan, nan},
      {"unknown type 7", x, y, 7, nan, nan},
      {"x shorter than the set", Vector({0.5}), y, 1, nan, nan},
      {"y shorter than the set", x, Vector({1}), 3, nan, nan},
      {"empty y, cosine", x, CDoubleArray(), 2, nan, nan},
      {"empty x, entropy", CDoubleArray(), y, 5, nan, nan},
  };
  for (const DistanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectValue(c.distance, ComputeMCDistance(c.x, c.y, attributes.set, c.type));
    ExpectValue(c.assignDistance, ComputeMCAssignDistance(c.x, c.y, attributes.set, c.type));
  }
}

TEST(MCDistanceTest, EmptySetAndSingleCategoryAttribute) {
  const MCAttributeSet empty;
  // One value against a set without attributes: a vector longer than the set is accepted, unlike a
  // shorter one.
  const CDoubleArray x = Vector({0.5});
  EXPECT_EQ(ComputeMCDistance(x, x, empty, 1), 0);
  EXPECT_EQ(ComputeMCDistance(x, x, empty, 2), 0);
  for (int32_t type = 3; type <= 6; ++type) {
    SCOPED_TRACE(type);
    EXPECT_TRUE(std::isnan(ComputeMCDistance(x, x, empty, type)));
  }

  // With K = 1 a match adds an undefined entropy or mutability term; no
  // match leaves it out.
  const MCLiteralStandIn single("Single", 1, {0, 0, 0}, 2);
  const MCAttributeSet set({&single});
  EXPECT_TRUE(std::isnan(set.GetEntropyTerm(0)));
  EXPECT_TRUE(std::isnan(set.GetMutabilityTerm(0)));
  EXPECT_TRUE(std::isnan(ComputeMCDistance(x, x, set, 5)));
  EXPECT_TRUE(std::isnan(ComputeMCDistance(x, x, set, 6)));
  // The values differ, so the undefined term is never added and the result is exactly 1.
  EXPECT_EQ(ComputeMCDistance(x, Vector({1}), set, 5), 1);
  EXPECT_EQ(ComputeMCDistance(x, Vector({1}), set, 6), 1);
}

TEST(MCDistanceTest, ValuesWithinTheToleranceAreEqual) {
  const TwoAttributes attributes;
  const CDoubleArray x = Vector({0.5, 1});
  // The gap of 1e-7 is on the mode attribute, where a mismatch costs the most: taken as different,
  // it would give .5 for type 3 and sqrt(.5) for type 1.
  const CDoubleArray close = Vector({0.5, 1.0000001});
  EXPECT_EQ(ComputeMCDistance(x, close, attributes.set, 3), 0);
  EXPECT_NEAR(ComputeMCDistance(x, close, attributes.set, 1), 0, 1e-6);
}

} // namespace
} // namespace zelkor
