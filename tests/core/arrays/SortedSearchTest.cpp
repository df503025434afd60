/*
 * Checks a search over records sorted by an integer key, in one form that reports a hit with a
 * position and one that answers just an index.
 */
#include "core/arrays/SortedSearch.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace zelkor {
namespace {

struct SortedSearchRecord {
  int32_t id;
  int32_t value;
};

int32_t SortedSearchKey(const SortedSearchRecord& record) { return record.id; }

TEST(SortedSearchTest, IntKeySearchFindsAKeyOrItsInsertPosition) {
  const std::vector<SortedSearchRecord> records{{2, 0}, {5, 0}, {9, 0}};
  struct Case {
    std::span<const SortedSearchRecord> elements;
    int32_t key;
    bool found;
    int32_t index;
  };
  const Case cases[] = {
      {records, 5, true, 1},  {records, 2, true, 0},   {records, 9, true, 2}, {records, 6, false, 2},
      {records, 1, false, 0}, {records, 10, false, 3}, {{}, 4, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // No search can answer -7, so a changed value proves the index is written on a miss and for an
    // empty span too.
    int32_t index = -7;
    EXPECT_EQ(SortedArrayFindByIntKey(c.elements, c.key, SortedSearchKey, index), c.found);
    EXPECT_EQ(index, c.index);
    // This form gives -1 on a miss and so loses the insert position.
    EXPECT_EQ(SortedArrayIndexByIntKey(c.elements, c.key, SortedSearchKey), c.found ? c.index : -1);
  }
}

} // namespace
} // namespace zelkor
