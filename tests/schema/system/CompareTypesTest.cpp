/*
 * Checks how two bounds are combined into one value, depending on the compare type. Each case uses
 * the bounds 3 and 5: the "less" types give 3, the "greater" types 5, and other IDs the mean, 4.
 */
#include "schema/system/CompareTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zelkor {
namespace {

TEST(CompareTypes, CombineTakesTheBoundTheCompareTypeLooksAt) {
  struct Case {
    int32_t compareTypeID;
    double combined; // of the bounds 3 and 5
  };
  static constexpr Case kCases[] = {
      {static_cast<int32_t>(CompareType::Equal), 4},
      {static_cast<int32_t>(CompareType::Less), 3},
      {static_cast<int32_t>(CompareType::LessOrEqual), 3},
      {static_cast<int32_t>(CompareType::Greater), 5},
      {static_cast<int32_t>(CompareType::GreaterOrEqual), 5},
      {static_cast<int32_t>(CompareType::NotEqual), 4},
      {0, 4},
      {99, 4},
  };
  // A built-in compare type without a case in kCases fails here, so the table has to grow with the
  // rows.
  for (const BuiltInListRow& row : kTsCompareTypeRows) {
    const auto covers = [&](const Case& c) { return c.compareTypeID == row.id; };
    EXPECT_TRUE(std::any_of(std::begin(kCases), std::end(kCases), covers))
        << "compare type " << row.id << " has no case";
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.compareTypeID);
    const auto type = static_cast<CompareType>(c.compareTypeID);
    EXPECT_EQ(CombineByCompareType(3, 5, type), c.combined);
    // The swapped bounds must give the same result, so the caller need not sort them.
    EXPECT_EQ(CombineByCompareType(5, 3, type), c.combined);
    EXPECT_EQ(CombineByCompareType(-2.5, -2.5, type), -2.5);
  }
}

} // namespace
} // namespace zelkor
