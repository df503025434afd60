/*
 * Checks a table of integers through its life: unsized, sized, refused a negative size, resized
 * and freed.
 */
#include "core/arrays/CGridTabLong.h"

#include <gtest/gtest.h>

namespace zelkor {
namespace {

TEST(CGridTabLongTest, IsUnsizedUntilSizedAndAgainWhenFreed) {
  CGridTabLong table;
  EXPECT_EQ(table.GetRowCount(), -1);
  EXPECT_EQ(table.GetColumnCount(), -1);
  EXPECT_FALSE(table.IsAllocated());
  EXPECT_EQ(table.GetValue(), -99);
  EXPECT_FALSE(table.IsCell(0, 0));

  ASSERT_TRUE(table.SetSize(2, 3));
  EXPECT_TRUE(table.IsAllocated());
  EXPECT_EQ(table.GetAt(1, 2), 0);
  table.SetAt(1, 2, 42);
  table.SetAt(0, 0, -7);
  EXPECT_EQ(table.GetAt(1, 2), 42);
  EXPECT_EQ(table.GetAt(0, 0), -7);
  EXPECT_FALSE(table.IsCell(2, 0));
  EXPECT_FALSE(table.IsCell(0, 3));
  EXPECT_FALSE(table.IsCell(-1, 0));

  // A refused size leaves the old cells alone, so 42 is still there. The accepted resize after it
  // starts over from zeros, which is why the -7 is gone.
  EXPECT_FALSE(table.SetSize(-1, 3));
  EXPECT_EQ(table.GetAt(1, 2), 42);
  ASSERT_TRUE(table.SetSize(1, 1));
  EXPECT_EQ(table.GetAt(0, 0), 0);

  table.Free();
  EXPECT_EQ(table.GetRowCount(), -1);
  EXPECT_FALSE(table.IsAllocated());
}

} // namespace
} // namespace zelkor
