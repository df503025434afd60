/*
 * Checks sorted pointer arrays under both kinds of ownership: an owning list takes a unique_ptr
 * and deletes what it still holds, while a borrowing one stores plain pointers and leaves the
 * objects alone. Item carries the key to order by and a counter that its destructor raises, so a
 * test can tell at which step an object died. ItemArray turns the key into an order, and both
 * wrappers are laid over it, which lets Keys read either. Later tests cover batch merging, objects
 * that list themselves and a reference counter over a borrowing array.
 */
#include "core/arrays/CSortObArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/arrays/Borrowing.h"
#include "core/arrays/CMultiRefGuard.h"
#include "core/arrays/Owning.h"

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
  // Not owned. Null means the deletion is not counted; otherwise the counter has to outlive the
  // item.
  int* deletions;
};

class ItemArray : public CSortObArray<Item> {
public:
  explicit ItemArray(bool duplicates) { SetDuplicates(duplicates); }
  // Compares instead of subtracting, so keys far apart cannot overflow the result. Zero means
  // equal keys, not the same object.
  int Compare(const Item* a, const Item* b) const override { return a->key < b->key ? -1 : (a->key > b->key ? 1 : 0); }
};
using OwnedItems = Owning<ItemArray>;
using BorrowedItems = Borrowing<ItemArray>;

// Reads either kind through the list class.
std::vector<int> Keys(const ItemArray& array) {
  std::vector<int> keys;
  for (const Item* item : array)
    keys.push_back(item->key);
  return keys;
}

TEST(CSortObArrayTest, AddKeepsOrderAndTheDuplicateRules) {
  Item i10(10), i20(20), i20b(20), i20c(20), i30(30), i30b(30);
  BorrowedItems unique(false);
  EXPECT_EQ(unique.Add(&i20), 0);
  EXPECT_EQ(unique.Add(&i30), 1); // in order: appended
  EXPECT_EQ(unique.Add(&i10), 0);
  EXPECT_EQ(unique.Add(&i30b), -1); // equal to the last
  EXPECT_EQ(unique.Add(&i20b), -1); // equal to a middle one
  EXPECT_EQ(Keys(unique), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(unique.Find(&i20b), 1); // with duplicates off any equal element answers

  BorrowedItems dups(true);
  for (Item* item : {&i10, &i20, &i30})
    ASSERT_GE(dups.Add(item), 0);
  EXPECT_EQ(dups.Add(&i30b), 3); // equal to the last: after it
  EXPECT_EQ(dups.Add(&i20b), 1); // equal to a middle run: before it
  EXPECT_EQ(dups.Add(&i20c), 1);
  // The array now reads 10, 20c, 20b, 20, 30, 30b: each later 20 went to the front of its run,
  // which pushed the first one to 3.
  EXPECT_EQ(dups.GetAt(3), &i20);
  for (const Item* item : {&i10, &i20, &i20b, &i20c, &i30, &i30b}) {
    SCOPED_TRACE(item->key);
    EXPECT_EQ(dups.GetAt(dups.Find(item)), item); // each pointer finds its own index
  }
  // With duplicates on, an equal key is not enough for Find. It wants the very pointer, so this 20
  // is unknown although three others are listed.
  Item stranger(20);
  EXPECT_EQ(dups.Find(&stranger), -1);
  EXPECT_FALSE(dups.Contains(&stranger));
  EXPECT_EQ(dups.InsertUnique(&stranger), -1); // even with duplicates on
}

TEST(CSortObArrayTest, BinarySearchGivesTheLowerBoundOfARun) {
  OwnedItems empty(true);
  Item key(20);
  int32_t index = -1;
  // The index is written on a miss too: an empty array answers 0, the only place to insert.
  EXPECT_FALSE(empty.FindInsertPos(&key, index));
  EXPECT_EQ(index, 0);

  OwnedItems array(true);
  for (int k : {10, 20, 20, 20, 30})
    array.Append(std::make_unique<Item>(k));
  // A found key gives the first of its run, so 20 answers 1. A missing key gives the place it
  // would take: 25 goes after the 20s at 1 to 3, hence 4, and 35 goes past the end, at 5.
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
  // The callable supplies the order, negative while an element stands before the wanted one, and
  // FindBy answers the element itself, not its index.
  EXPECT_EQ(array.FindBy([](const Item* item) { return item->key < 30 ? -1 : (item->key > 30 ? 1 : 0); }),
            array.GetAt(4));
}

TEST(CSortObArrayTest, OnlyAnOwningListDeletesAndItHandsElementsBackOwned) {
  int deletions = 0;
  {
    OwnedItems owner(false);
    auto kept = std::make_unique<Item>(1, &deletions);
    ASSERT_EQ(owner.Add(kept), 0);
    EXPECT_EQ(kept, nullptr); // taken
    auto rejected = std::make_unique<Item>(1, &deletions);
    EXPECT_EQ(owner.Add(rejected), -1);
    ASSERT_NE(rejected, nullptr); // stays the caller's
    EXPECT_EQ(owner.InsertUnique(rejected), -1);
    ASSERT_NE(rejected, nullptr);
    owner.Append(std::make_unique<Item>(2, &deletions));
    owner.Append(std::make_unique<Item>(3, &deletions));
    auto fourth = std::make_unique<Item>(4, &deletions);
    Item* fourthItem = fourth.get();
    owner.InsertAt(3, std::move(fourth));

    // The list holds keys 1, 2, 3 and 4 here. Keys 3 and 4 are handed back alive, so only
    // DeleteAt, which hits key 2, raises the counter to 1. The three resets then bring it to 4,
    // and key 1 is left for the destructor.
    std::unique_ptr<Item> taken = owner.TakeAt(2);
    EXPECT_EQ(taken->key, 3);
    std::unique_ptr<Item> byPointer = owner.Take(fourthItem);
    EXPECT_EQ(byPointer.get(), fourthItem);
    EXPECT_EQ(owner.Take(fourthItem), nullptr); // no longer here
    owner.DeleteAt(1);
    EXPECT_EQ(deletions, 1);
    rejected.reset();
    taken.reset();
    byPointer.reset();
    EXPECT_EQ(deletions, 4);
  }
  EXPECT_EQ(deletions, 5); // the destructor deleted the last element

  Item borrowed(5, &deletions);
  Item other(6, &deletions);
  {
    BorrowedItems lender(false);
    lender.Add(&borrowed);
    EXPECT_EQ(lender.RemoveAt(0), &borrowed);
    lender.Add(&borrowed);
    lender.Append(&other);
    EXPECT_TRUE(lender.RemoveElement(&other));
    EXPECT_FALSE(lender.RemoveElement(&other));
    lender.InsertAt(0, &other);
    lender.RemoveAll();
    EXPECT_TRUE(lender.IsEmpty());
    // Still listed when the list goes out of scope, so the count checked below covers the
    // destructor as well as the removals.
    lender.Add(&borrowed);
  }
  EXPECT_EQ(deletions, 5); // a borrowing list never deletes
}

TEST(CSortObArrayTest, AddOrReplaceReplacesOnlyWhenAsked) {
  int deletions = 0;
  OwnedItems array(false);
  array.Append(std::make_unique<Item>(1, &deletions));
  array.Append(std::make_unique<Item>(2, &deletions));
  auto other = std::make_unique<Item>(2, &deletions);
  EXPECT_EQ(array.AddOrReplace(other, false), -1);
  ASSERT_NE(other, nullptr);
  Item* replacement = other.get();
  // With the flag set, the new object takes over the index of the equal one, which the owning list
  // deletes. The size therefore stays 2.
  EXPECT_EQ(array.AddOrReplace(other, true), 1);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(deletions, 1); // the old element
  EXPECT_EQ(array.GetAt(1), replacement);
  EXPECT_EQ(array.GetSize(), 2);

  OwnedItems dups(true);
  dups.Append(std::make_unique<Item>(2));
  auto twin = std::make_unique<Item>(2);
  Item* twinItem = twin.get();
  EXPECT_EQ(dups.AddOrReplace(twin, true), 0); // duplicates on: inserted before
  EXPECT_EQ(dups.GetAt(0), twinItem);

  Item kept(2, &deletions);
  BorrowedItems borrowing(false);
  // This object belongs to the owning array above and now stands in two lists. Dropping it here
  // must not delete it, or its owner would delete it a second time.
  borrowing.Add(replacement);
  EXPECT_EQ(borrowing.AddOrReplace(&kept, true), 0);
  EXPECT_EQ(borrowing.GetAt(0), &kept);
  EXPECT_EQ(deletions, 1); // a borrowing list only drops the element
}

TEST(CSortObArrayTest, MergeUnsortedTakesABatchInOrder) {
  int deletions = 0;
  {
    OwnedItems owner(false);
    owner.Append(std::make_unique<Item>(2, &deletions));
    std::vector<std::unique_ptr<Item>> batch;
    for (int k : {5, 1, 3})
      batch.push_back(std::make_unique<Item>(k, &deletions));
    // The batch comes as 5, 1, 3 and need not be sorted. Each pointer is moved to its place around
    // the 2 and from then on belongs to the list.
    owner.MergeUnsorted(std::move(batch));
    EXPECT_EQ(Keys(owner), (std::vector<int>{1, 2, 3, 5}));
  }
  EXPECT_EQ(deletions, 4);

  Item a(4), b(1);
  BorrowedItems borrowing(false);
  borrowing.MergeUnsorted({&a, &b});
  EXPECT_EQ(Keys(borrowing), (std::vector<int>{1, 4}));
}

TEST(CSortObArrayTest, MergeSkipsEqualElementsWithoutDuplicates) {
  Item a1(1), a3(3), b2(2), b3(3), b4(4);
  BorrowedItems target(false);
  target.Add(&a1);
  target.Add(&a3);
  BorrowedItems source(false);
  for (Item* item : {&b2, &b3, &b4})
    source.Add(item);
  // Merging only reads the source: it keeps its three elements, and b3 stays there alone because
  // a3 already holds key 3 in the target.
  target.Merge(source);
  EXPECT_EQ(Keys(target), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(target.GetAt(2), &a3);        // the equal one was skipped
  EXPECT_GE(target.GetCapacity(), 2 + 5); // grown once for the batch
  EXPECT_EQ(source.GetSize(), 3);

  BorrowedItems withDups(true);
  withDups.Add(&a3);
  withDups.Merge(source);
  EXPECT_EQ(withDups.GetAt(1), &b3); // inserted before the equal one
  EXPECT_EQ(withDups.GetAt(2), &a3);
  // Source and target are the same array, so the merge must not go on to read elements it has just
  // inserted. 2, 3, 3, 4 becomes eight elements.
  withDups.Merge(withDups); // into itself: every element once more
  EXPECT_EQ(Keys(withDups), (std::vector<int>{2, 2, 3, 3, 3, 3, 4, 4}));
}

TEST(CSortObArrayTest, DefaultOrderIsByAddress) {
  Item items[3] = {Item(0), Item(0), Item(0)};
  // Compare is not overridden, so all three items can be listed although their keys are equal;
  // only the same pointer counts as a duplicate. Neighbours in a C array have rising addresses,
  // which fixes the expected indexes.
  Borrowing<CSortObArray<Item>> array;
  for (Item* item : {&items[2], &items[0], &items[1]})
    EXPECT_GE(array.Add(item), 0);
  EXPECT_EQ(array.Add(&items[1]), -1);
  EXPECT_EQ(array.Find(&items[1]), 1);
  EXPECT_EQ(array.Find(&items[0]), 0);
}

// An object that lists itself, as a metabase row or a model object does.
class SelfListed {
public:
  SelfListed(int keyValue, int* deletionCount) : key(keyValue), deletions(deletionCount) {}
  virtual ~SelfListed() { ++*deletions; }
  bool ListIn(CExtObArray<SelfListed>& list) { return list.Adopt(this, ListingKey<SelfListed>()) >= 0; }
  bool UnlistFrom(CExtObArray<SelfListed>& list) { return list.Unlist(this, ListingKey<SelfListed>()); }
  int key;
  int* deletions;
};

class SelfListedArray : public CSortObArray<SelfListed> {
public:
  int Compare(const SelfListed* a, const SelfListed* b) const override {
    return a->key < b->key ? -1 : (a->key > b->key ? 1 : 0);
  }
};

TEST(CSortObArrayTest, AnObjectListsItselfThroughItsKeyAndItsMakerLetsGo) {
  int deletions = 0;
  {
    Owning<SelfListedArray> owner;
    auto second = std::make_unique<SelfListed>(2, &deletions);
    auto first = std::make_unique<SelfListed>(1, &deletions);
    ASSERT_TRUE(second->ListIn(owner));
    ASSERT_TRUE(first->ListIn(owner)); // at its place in the order
    // Until this call both the list and the unique_ptr hold the object. The maker has to let go
    // without deleting, or the object would be destroyed twice.
    SelfListed* listed = LetGoListed(std::move(first));
    static_cast<void>(LetGoListed(std::move(second)));
    EXPECT_EQ(owner.GetAt(0), listed);

    int twinGone = 0;
    // Lives on the stack, so the refusing list must not keep it; its separate counter leaves the
    // other count undisturbed.
    SelfListed twin(2, &twinGone);
    EXPECT_FALSE(twin.ListIn(owner)); // an equal element stands there

    ASSERT_TRUE(listed->UnlistFrom(owner));
    EXPECT_FALSE(listed->UnlistFrom(owner));
    EXPECT_EQ(owner.GetSize(), 1);
    // Once unlisted, the object has no owner. This wraps it in one again, and the reset then
    // deletes it.
    TakeBackUnlisted(listed).reset();
    EXPECT_EQ(deletions, 1);
  }
  EXPECT_EQ(deletions, 2); // the list deleted the one that stayed listed
}

TEST(CMultiRefGuardTest, CountsReferencesAndRemovesAtTheLast) {
  int deletions = 0;
  Item attribute(7, &deletions);
  Item other(3, &deletions);
  BorrowedItems used(false);
  CMultiRefGuard<ItemArray> guard(used);
  Item sameKey(7);
  EXPECT_EQ(guard.AddRef(&attribute), 0);
  EXPECT_EQ(guard.AddRef(&sameKey), 0); // an equal element counts as the same
  EXPECT_EQ(guard.AddRef(&other), 0);
  // Key 3 went in at 0 and moved key 7 to 1; its count of 2 moved along with it.
  EXPECT_EQ(guard.GetCount(1), 2);
  // Release answers the element's index, not the count left: the second call also gives 1,
  // although it removes the element. Once the element is gone the answer is -1.
  EXPECT_EQ(guard.Release(&attribute), 1);
  EXPECT_EQ(guard.GetCount(1), 1);
  EXPECT_EQ(guard.Release(&attribute), 1);
  EXPECT_EQ(Keys(used), (std::vector<int>{3}));
  EXPECT_EQ(guard.Release(&attribute), -1);
  EXPECT_EQ(deletions, 0); // the objects survive
}

} // namespace
} // namespace zelkor
