/*
 * Checks a sorted string array that ignores case, for accented letters too, but keeps accented and
 * plain letters apart.
 */
#include "core/arrays/CSortStringArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelkor {
namespace {

TEST(CSortStringArrayTest, FindsWithoutRegardToCase) {
  CSortStringArray names;
  EXPECT_EQ(names.Add("abc"), 0);
  EXPECT_EQ(names.Add("Čas"), 1);
  // Goes between the other two and moves the accented name to 2, where the search below finds it.
  EXPECT_EQ(names.Add("Beta"), 1);
  EXPECT_EQ(names.Find("ABC"), 0);
  EXPECT_EQ(names.Find("ČAS"), 2);
  EXPECT_EQ(names.Find("cas"), -1);
  EXPECT_EQ(names.Add("ABC"), -1);

  names.SetDuplicates(true);
  EXPECT_EQ(names.Add("ABC"), 0); // before the equal run
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
            (std::vector<std::string>{"ABC", "abc", "Beta", "Čas"}));
}

} // namespace
} // namespace zelkor
