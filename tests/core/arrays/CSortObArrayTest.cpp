#include "core/arrays/CSortObArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/arrays/CMultiRefGuard.h"

namespace zelkor {
namespace {

// A keyed object that counts its deletions.
struct Item {
  Item(int keyValue, int* deletionCount = nullptr) : key(keyValue), deletions(deletionCount) {}
  virtual ~Item() {
    if (deletions != nullptr)
      ++*deletions;
  }
  int key;
  int* deletions;
};

class ItemArray : public CSortObArray<Item> {
public:
  explicit ItemArray(bool duplicates, bool owner = true) {
    SetDuplicates(duplicates);
    SetOwner(owner);
  }
  int Compare(const Item* a, const Item* b) const override { return a->key < b->key ? -1 : (a->key > b->key ? 1 : 0); }
};

std::vector<int> Keys(const ItemArray& array) {
  std::vector<int> keys;
  for (const Item* item : array)
    keys.push_back(item->key);
  return keys;
}

TEST(CSortObArrayTest, AddKeepsOrderAndTheDuplicateRules) {
  Item i10(10), i20(20), i20b(20), i20c(20), i30(30), i30b(30);
  ItemArray unique(false, false);
  EXPECT_EQ(unique.Add(&i20), 0);
  EXPECT_EQ(unique.Add(&i30), 1); // in order: appended
  EXPECT_EQ(unique.Add(&i10), 0);
  EXPECT_EQ(unique.Add(&i30b), -1); // equal to the last
  EXPECT_EQ(unique.Add(&i20b), -1); // equal to a middle one
  EXPECT_EQ(Keys(unique), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(unique.Find(&i20b), 1); // with duplicates off any equal element answers

  ItemArray dups(true, false);
  for (Item* item : {&i10, &i20, &i30})
    ASSERT_GE(dups.Add(item), 0);
  EXPECT_EQ(dups.Add(&i30b), 3); // equal to the last: after it
  EXPECT_EQ(dups.Add(&i20b), 1); // equal to a middle run: before it
  EXPECT_EQ(dups.Add(&i20c), 1);
  EXPECT_EQ(dups.GetAt(3), &i20);
  for (const Item* item : {&i10, &i20, &i20b, &i20c, &i30, &i30b}) {
    SCOPED_TRACE(item->key);
    EXPECT_EQ(dups.GetAt(dups.Find(item)), item); // each pointer finds its own index
  }
  Item stranger(20);
  EXPECT_EQ(dups.Find(&stranger), -1);
  EXPECT_FALSE(dups.Contains(&stranger));
  EXPECT_EQ(dups.InsertUnique(&stranger), -1); // even with duplicates on
}

TEST(CSortObArrayTest, BinarySearchGivesTheLowerBoundOfARun) {
  ItemArray empty(true);
  Item key(20);
  int32_t index = -1;
  EXPECT_FALSE(empty.FindInsertPos(&key, index));
  EXPECT_EQ(index, 0);

  ItemArray array(true);
  for (int k : {10, 20, 20, 20, 30})
    array.Append(std::make_unique<Item>(k));
  const struct {
    int key;
    bool found;
    int32_t index;
  } cases[] = {{20, true, 1}, {25, false, 4}, {5, false, 0}, {35, false, 5}, {10, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Item probe(c.key);
    EXPECT_EQ(array.FindInsertPos(&probe, index), c.found);
    EXPECT_EQ(index, c.index);
  }
  EXPECT_EQ(array.FindBy([](const Item* item) { return item->key < 30 ? -1 : (item->key > 30 ? 1 : 0); }),
            array.GetAt(4));
}

TEST(CSortObArrayTest, OwningArraysDeleteTheirElementsOnlyWhenTheyOwn) {
  int deletions = 0;
  {
    ItemArray owner(false);
    auto kept = std::make_unique<Item>(1, &deletions);
    ASSERT_EQ(owner.Add(kept), 0);
    EXPECT_EQ(kept, nullptr); // taken
    auto rejected = std::make_unique<Item>(1, &deletions);
    EXPECT_EQ(owner.Add(rejected), -1);
    ASSERT_NE(rejected, nullptr); // stays the caller's
    owner.Append(std::make_unique<Item>(2, &deletions));
    owner.Append(std::make_unique<Item>(3, &deletions));

    std::unique_ptr<Item> taken = owner.TakeAt(2);
    EXPECT_EQ(taken->key, 3);
    owner.DeleteAt(1);
    EXPECT_EQ(deletions, 1);
    rejected.reset();
    taken.reset();
    EXPECT_EQ(deletions, 3);
  }
  EXPECT_EQ(deletions, 4); // the destructor deleted the last element

  Item borrowed(5, &deletions);
  {
    ItemArray lender(false, false);
    lender.Add(&borrowed);
    EXPECT_EQ(lender.RemoveAt(0), &borrowed);
    lender.Add(&borrowed);
  }
  EXPECT_EQ(deletions, 4);
}

TEST(CSortObArrayTest, AddOrReplaceReplacesOnlyWhenAsked) {
  int deletions = 0;
  ItemArray array(false);
  array.Append(std::make_unique<Item>(1, &deletions));
  array.Append(std::make_unique<Item>(2, &deletions));
  auto other = std::make_unique<Item>(2, &deletions);
  EXPECT_EQ(array.AddOrReplace(other, false), -1);
  ASSERT_NE(other, nullptr);
  Item* replacement = other.get();
  EXPECT_EQ(array.AddOrReplace(other, true), 1);
  EXPECT_EQ(deletions, 1); // the old element
  EXPECT_EQ(array.GetAt(1), replacement);
  EXPECT_EQ(array.GetSize(), 2);

  ItemArray dups(true);
  dups.Append(std::make_unique<Item>(2));
  auto twin = std::make_unique<Item>(2);
  Item* twinItem = twin.get();
  EXPECT_EQ(dups.AddOrReplace(twin, true), 0); // duplicates on: inserted before
  EXPECT_EQ(dups.GetAt(0), twinItem);
}

TEST(CSortObArrayTest, MergeSkipsEqualElementsWithoutDuplicates) {
  Item a1(1), a3(3), b2(2), b3(3), b4(4);
  ItemArray target(false, false);
  target.Add(&a1);
  target.Add(&a3);
  ItemArray source(false, false);
  for (Item* item : {&b2, &b3, &b4})
    source.Add(item);
  target.Merge(source);
  EXPECT_EQ(Keys(target), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(target.GetAt(2), &a3);        // the equal one was skipped
  EXPECT_GE(target.GetCapacity(), 2 + 5); // grown once for the batch
  EXPECT_EQ(source.GetSize(), 3);

  ItemArray withDups(true, false);
  withDups.Add(&a3);
  withDups.Merge(source);
  EXPECT_EQ(withDups.GetAt(1), &b3); // inserted before the equal one
  EXPECT_EQ(withDups.GetAt(2), &a3);
  withDups.Merge(withDups); // into itself: every element once more
  EXPECT_EQ(Keys(withDups), (std::vector<int>{2, 2, 3, 3, 3, 3, 4, 4}));
}

TEST(CSortObArrayTest, DefaultOrderIsByAddress) {
  Item items[3] = {Item(0), Item(0), Item(0)};
  CSortObArray<Item> array;
  array.SetOwner(false);
  for (Item* item : {&items[2], &items[0], &items[1]})
    EXPECT_GE(array.Add(item), 0);
  EXPECT_EQ(array.Add(&items[1]), -1);
  EXPECT_EQ(array.Find(&items[1]), 1);
  EXPECT_EQ(array.Find(&items[0]), 0);
}

TEST(CMultiRefGuardTest, CountsReferencesAndRemovesAtTheLast) {
  int deletions = 0;
  Item attribute(7, &deletions);
  Item other(3, &deletions);
  ItemArray used(false, false);
  CMultiRefGuard<Item> guard(used);
  Item sameKey(7);
  EXPECT_EQ(guard.AddRef(&attribute), 0);
  EXPECT_EQ(guard.AddRef(&sameKey), 0); // an equal element counts as the same
  EXPECT_EQ(guard.AddRef(&other), 0);
  EXPECT_EQ(guard.GetCount(1), 2);
  EXPECT_EQ(guard.Release(&attribute), 1);
  EXPECT_EQ(guard.GetCount(1), 1);
  EXPECT_EQ(guard.Release(&attribute), 1);
  EXPECT_EQ(Keys(used), (std::vector<int>{3}));
  EXPECT_EQ(guard.Release(&attribute), -1);
  EXPECT_EQ(deletions, 0); // the objects survive
}

} // namespace
} // namespace zelkor
