/*
 * Checks three keyed maps: integer to pointer, pointer to integer, and text to integer with a
 * search in the reverse direction. Adding a key that is already there succeeds but leaves its
 * first value in place.
 */
#include "core/arrays/SortedKeyMap.h"

#include <gtest/gtest.h>

#include "core/arrays/CLongPtrMap.h"
#include "core/arrays/CPtrLongMap.h"
#include "core/arrays/CTextLongReverseMap.h"

namespace zelkor {
namespace {

TEST(SortedKeyMapTest, LongPtrMapKeepsTheFirstValueOfAKey) {
  int first = 1;
  int second = 2;
  CLongPtrMap<int> map("CKartaVlastnostiArrayArray::ThreadIDToArrayMap");
  EXPECT_EQ(map.GetName(), "CKartaVlastnostiArrayArray::ThreadIDToArrayMap");
  EXPECT_TRUE(map.Add(42, &first));
  EXPECT_TRUE(map.Add(7, &second));
  // The result does not tell a new key from a known one. Nothing is stored here, so the size stays
  // 2.
  EXPECT_TRUE(map.Add(42, &second));
  int* value = nullptr;
  ASSERT_TRUE(map.Lookup(42, value)); // answers while switched off
  EXPECT_EQ(value, &first);
  EXPECT_FALSE(map.Lookup(8, value));
  EXPECT_EQ(map.GetSize(), 2);
}

TEST(SortedKeyMapTest, PtrLongMapAnswersOnlyWhenSwitchedOn) {
  int objects[3] = {};
  CPtrLongMap<int> map("ids");
  for (int i : {2, 0, 1})
    map.Add(&objects[i], 10 + i);
  // Zero is the answer both while switched off and for an unknown pointer, so a stored 0 could not
  // be told from either.
  EXPECT_EQ(map.Lookup(&objects[1]), 0);
  map.SetEnabled(true);
  EXPECT_EQ(map.Lookup(&objects[0]), 10);
  EXPECT_EQ(map.Lookup(&objects[1]), 11);
  EXPECT_EQ(map.Lookup(&objects[2]), 12);
  int stranger = 0;
  EXPECT_EQ(map.Lookup(&stranger), 0);
}

TEST(SortedKeyMapTest, TextLongReverseMapLooksUpBothWays) {
  CTextLongReverseMap map("offsets");
  EXPECT_TRUE(map.Add("TaskID", 100));
  EXPECT_TRUE(map.Add("MatrixID", 5));
  EXPECT_TRUE(map.Add("taskid", 999)); // the existing text keeps its value
  EXPECT_TRUE(map.Add("Other", 5));
  int32_t value = 0;
  ASSERT_TRUE(map.Lookup("TASKID", value));
  EXPECT_EQ(value, 100);
  EXPECT_FALSE(map.Lookup("Task", value));
  std::string text;
  ASSERT_TRUE(map.ReverseLookup(100, text));
  EXPECT_EQ(text, "TaskID");
  ASSERT_TRUE(map.ReverseLookup(5, text));
  EXPECT_TRUE(text == "MatrixID" || text == "Other");
  // This value never went in, because its text matched an existing one apart from case.
  EXPECT_FALSE(map.ReverseLookup(999, text));
}

} // namespace
} // namespace zelkor
