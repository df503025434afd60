/*
 * Checks searching, inserting and adding in a sorted integer array, first with duplicates allowed
 * and then without.
 */
#include "core/arrays/CLongArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelkor {
namespace {

TEST(CLongArrayTest, SearchAndInsertFollowTheDuplicateRules) {
  CLongArray values;
  int32_t index = -1;
  EXPECT_FALSE(values.FindInsertPos(20, index));
  EXPECT_EQ(index, 0);

  values.SetDuplicates(true);
  for (int32_t v : {10, 20, 20, 30})
    values.Add(v);
  EXPECT_TRUE(values.FindInsertPos(20, index));
  EXPECT_EQ(index, 1);
  // On a miss the index is where the value would go: 25 falls after the 20s at 1 and 2, so 3, the
  // place of the 30.
  EXPECT_FALSE(values.FindInsertPos(25, index));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(values.Add(30), 4); // equal to the last: appended
  EXPECT_EQ(values.Insert(20), 1);

  CLongArray unique;
  EXPECT_EQ(unique.Insert(5), 0);
  EXPECT_EQ(unique.Add(7), 1);
  EXPECT_EQ(unique.Add(1), 0);
  EXPECT_EQ(unique.Add(7), -1);
  EXPECT_EQ(unique.Insert(5), -1);
  EXPECT_EQ(std::vector<int32_t>(unique.begin(), unique.end()), (std::vector<int32_t>{1, 5, 7}));
}

} // namespace
} // namespace zelkor
