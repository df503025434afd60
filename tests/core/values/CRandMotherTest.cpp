/*
 * Pins the number sequences of CRandMother for fixed seeds, together with its draw counter, so
 * that a change in the generator or in how it scales its output shows up.
 */
#include "core/values/CRandMother.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelkor {
namespace {

// Both limits can be drawn.
std::vector<int32_t> Draw(CRandMother& generator, int count, int32_t min, int32_t max) {
  std::vector<int32_t> values;
  for (int i = 0; i < count; ++i)
    values.push_back(generator.IRandom(min, max));
  return values;
}

TEST(CRandMotherTest, SeedsGiveTheirFixedSequences) {
  struct Case {
    int32_t seed;
    std::vector<int32_t> first; // IRandom(0, 999)
  };
  const Case cases[] = {
      {0, {336, 584, 337, 795, 113, 210, 392, 701}},
      {1, {855, 496, 586, 170, 725, 120, 440, 111}},
      {-1, {693, 583, 685, 641, 795, 16, 638, 348}},
      {12345, {369, 90, 640, 24, 308, 242, 705, 737}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    CRandMother generator(c.seed);
    EXPECT_EQ(Draw(generator, 8, 0, 999), c.first);
    EXPECT_EQ(generator.GetDrawCount(), 8);
    generator.RandomInit(c.seed); // seeding again restarts
    EXPECT_EQ(generator.GetDrawCount(), 0);
    EXPECT_EQ(Draw(generator, 8, 0, 999), c.first);
  }
}

TEST(CRandMotherTest, FullRangeUsesTheWholeOutput) {
  // The raw outputs after seeding with 7 are 399862893, 928375726, 399014067.
  CRandMother generator(7);
  EXPECT_EQ(Draw(generator, 3, INT32_MIN, INT32_MAX),
            (std::vector<int32_t>{INT32_MIN + 399862893, INT32_MIN + 928375726, INT32_MIN + 399014067}));
  CRandMother shifted(7);
  // The raw output is scaled to the 1000 possible values by its high part: 399862893 * 1000 / 2^32
  // is 93 after rounding down, and -500 + 93 gives -407.
  EXPECT_EQ(Draw(shifted, 3, -500, 499), (std::vector<int32_t>{-407, -284, -408}));
}

// A range with one value is counted as a draw but leaves the generator where it was. Random(0) has
// no value to choose from, returns 0 and isn't even counted.
TEST(CRandMotherTest, EmptyRangesCountButTakeNoStep) {
  CRandMother generator(0);
  EXPECT_EQ(generator.IRandom(5, 5), 5);
  EXPECT_EQ(generator.Random(1), 0);
  EXPECT_EQ(generator.GetDrawCount(), 2);
  EXPECT_EQ(generator.Random(0), 0);
  EXPECT_EQ(generator.GetDrawCount(), 2);
  EXPECT_EQ(generator.Random(1000), 336); // still the first output of seed 0
  EXPECT_EQ(generator.GetDrawCount(), 3);
}

} // namespace
} // namespace zelkor
