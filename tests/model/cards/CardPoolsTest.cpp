// The factories, the recycling pools and their scopes, the card slots that
// own or borrow, and the pools of other threads.
#include <gtest/gtest.h>

#include <thread>

#include "model/cards/CKartaFull.h"
#include "model/cards/CKartaRecord.h"
#include "model/cards/CKartaRecyclingScope.h"
#include "model/cards/CKartaVlastnostiArray.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "model/cards/CardPools.h"
#include "model/cards/CardSlot.h"

namespace zelkor {
namespace {

// The cast is unchecked: pass only cards of kind 0.
CKartaVlastnostiBit& Bit(const std::unique_ptr<CKartaVlastnosti>& card) {
  return static_cast<CKartaVlastnostiBit&>(*card);
}

TEST(CardPoolsTest, FactoriesMakeEachKind) {
  CardPools pools;
  // The small maximum makes the third row below turn the sparse card dense, which shows that the
  // factory passes the setting on.
  pools.SetSettings({.frequencyMax = 2, .anyThreadActsAsMain = false});
  auto sparse = CKartaVlastnosti::Create(pools, 0, 40, true);
  ASSERT_EQ(sparse->GetKind(), 0);
  EXPECT_TRUE(Bit(sparse).IsSparse());
  sparse->Set(1);
  sparse->Set(2);
  EXPECT_TRUE(Bit(sparse).IsSparse());
  sparse->Set(3); // past the frequency maximum of the pools' settings
  EXPECT_FALSE(Bit(sparse).IsSparse());

  // Asking for kind 3 yields a bit card of kind 0 with every row set, not a CKartaFull, so the
  // result can be changed afterwards.
  auto allSet = CKartaVlastnosti::Create(pools, 3, 33, false);
  ASSERT_EQ(allSet->GetKind(), 0);
  EXPECT_EQ(allSet->Count(), 33);
  EXPECT_EQ(CKartaVlastnosti::Create(pools, 2, 10, false)->GetKind(), 2);
  // The factory makes no card for kinds 1 and 4 and returns null, so callers have to check.
  EXPECT_EQ(CKartaVlastnosti::Create(pools, 1, 10, false), nullptr);
  EXPECT_EQ(CKartaVlastnosti::Create(pools, 4, 10, false), nullptr);
}

TEST(CardPoolsTest, CopiesHoldTheSourceRows) {
  CardPools pools;
  EXPECT_EQ(CKartaVlastnosti::Create(pools, nullptr), nullptr);
  CKartaVlastnostiBit sparse(50, true, 10);
  sparse.Set(7);
  // A copy has the rows of its source but not always its form: a sparse card is copied as a dense
  // one and a full card as a bit card, while a record stays a record.
  auto copy = CKartaVlastnosti::Create(pools, &sparse);
  EXPECT_FALSE(Bit(copy).IsSparse());
  EXPECT_TRUE(copy->IsEqual(sparse));

  CKartaFull full(50);
  auto fullCopy = CKartaVlastnosti::Create(pools, &full);
  EXPECT_EQ(fullCopy->GetKind(), 0);
  EXPECT_EQ(fullCopy->Count(), 50);

  CKartaRecord record;
  record.Set(3);
  auto recordCopy = CKartaVlastnosti::Create(pools, &record);
  EXPECT_EQ(recordCopy->GetKind(), 2);
  EXPECT_TRUE(recordCopy->IsSet(3));
}

TEST(CardPoolsTest, ReleaseOutsideAScopeDeletes) {
  CardPools pools;
  // Without an active scope a released card is not pooled, so the pool stays empty. Releasing null
  // is allowed.
  CKartaVlastnosti::Release(pools, CKartaVlastnosti::Create(pools, 0, 64, false));
  CKartaVlastnosti::Release(pools, nullptr);
  EXPECT_EQ(pools.GetMainPool().GetSize(), 0);
}

TEST(CardPoolsTest, ScopeReusesReleasedDenseCards) {
  CardPools pools;
  CKartaVlastnostiBit source(64, false);
  source.Set(5);
  {
    CKartaRecyclingScope scope(pools);
    EXPECT_TRUE(pools.IsRecycling());
    CKartaVlastnosti::Release(pools, CKartaVlastnosti::Create(pools, 0, 64, true));
    EXPECT_EQ(pools.GetMainPool().GetSize(), 0) << "a sparse card is deleted";

    // The card goes back with row 40 still set, so that the reuse below shows whether it is
    // emptied. Its address is kept only to recognise the same object later.
    auto dense = CKartaVlastnosti::Create(pools, 0, 64, false);
    dense->Set(40);
    const CKartaVlastnosti* address = dense.get();
    CKartaVlastnosti::Release(pools, std::move(dense));
    EXPECT_EQ(pools.GetMainPool().GetSize(), 1);

    // A pooled card of the right size is preferred to a new one even though a sparse card was
    // asked for, so the caller gets a dense card, with no rows.
    auto reused = CKartaVlastnosti::Create(pools, 0, 64, true);
    EXPECT_EQ(reused.get(), address);
    EXPECT_FALSE(Bit(reused).IsSparse());
    EXPECT_TRUE(reused->IsEmpty());

    CKartaVlastnosti::Release(pools, std::move(reused));
    // Copying draws from the pool too, and the source's rows replace whatever the pooled card
    // held.
    auto copy = CKartaVlastnosti::Create(pools, &source);
    EXPECT_EQ(copy.get(), address);
    EXPECT_TRUE(copy->IsEqual(source));

    CKartaVlastnosti::Release(pools, std::move(copy));
    auto allSet = CKartaVlastnosti::Create(pools, 3, 64, false);
    EXPECT_EQ(allSet.get(), address);
    EXPECT_EQ(allSet->Count(), 64);
    // Puts the card back, so the end of the scope has a pooled card to delete and the size of 0
    // afterwards means something.
    CKartaVlastnosti::Release(pools, std::move(allSet));
  }
  EXPECT_FALSE(pools.IsRecycling());
  EXPECT_EQ(pools.GetMainPool().GetSize(), 0);
}

TEST(CardPoolsTest, PoolHandsOutTheLatestCardOfTheWordCount) {
  CardPools pools;
  CKartaRecyclingScope scope(pools);
  // 64 and 60 rows both take two words, 100 rows take four. Only the first and last of these cards
  // can serve a later request for 64 rows.
  auto first = CKartaVlastnosti::Create(pools, 0, 64, false);
  auto other = CKartaVlastnosti::Create(pools, 0, 100, false);
  auto last = CKartaVlastnosti::Create(pools, 0, 60, false);
  const CKartaVlastnosti* lastAddress = last.get();
  for (auto* card : {&first, &other, &last})
    CKartaVlastnosti::Release(pools, std::move(*card));
  // 60 rows has the word count of 64 rows: the card takes the new length.
  auto reused = CKartaVlastnosti::Create(pools, 0, 64, false);
  // The card released last comes out first, ahead of the other one with two words.
  EXPECT_EQ(reused.get(), lastAddress);
  EXPECT_EQ(Bit(reused).GetLength(), 64);
  // Inverting the empty card must reach all 64 rows; had the card kept its former length, the
  // count would be 60.
  reused->Not();
  EXPECT_EQ(reused->Count(), 64);
  EXPECT_EQ(pools.GetMainPool().GetSize(), 2);
}

TEST(CardPoolsTest, NestedScopesEmptyThePoolsOnlyAtTheEnd) {
  CardPools pools;
  CKartaRecyclingScope outer(pools);
  {
    CKartaRecyclingScope inner(pools);
    CKartaVlastnosti::Release(pools, CKartaVlastnosti::Create(pools, 0, 10, false));
  }
  // The end of the inner scope neither stops recycling nor empties the pool, since the outer scope
  // is still open.
  EXPECT_TRUE(pools.IsRecycling());
  EXPECT_EQ(pools.GetMainPool().GetSize(), 1);
}

// A card list gives its cards up one by one or all at once: dense cards
// into the pool while recycling is on, sparse ones deleted.
TEST(CardPoolsTest, CardListsReleaseIntoThePool) {
  // Each list holds one sparse and two dense cards, with a dense one last. Releasing the last
  // leaves 2 and pools 1; releasing all leaves none and pools 2, because the sparse card is
  // deleted.
  const struct {
    const char* name;
    void (CKartaVlastnostiArray::*release)(CardPools&);
    int32_t left, pooled;
  } cases[] = {{"last", &CKartaVlastnostiArray::ReleaseLast, 2, 1},
               {"all", &CKartaVlastnostiArray::ReleaseAll, 0, 2},
               {"all, storage kept", &CKartaVlastnostiArray::ReleaseAllKeepCapacity, 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh pools: a pooled dense card would serve the sparse one.
    CardPools pools;
    pools.SetSettings({.frequencyMax = 2, .anyThreadActsAsMain = false});
    CKartaRecyclingScope scope(pools);
    CKartaVlastnostiArray cards;
    cards.Add(CKartaVlastnosti::Create(pools, 0, 64, true));
    cards.Add(CKartaVlastnosti::Create(pools, 0, 64, false));
    cards.Add(CKartaVlastnosti::Create(pools, 0, 64, false));
    (cards.*c.release)(pools);
    EXPECT_EQ(cards.GetSize(), c.left);
    EXPECT_EQ(pools.GetMainPool().GetSize(), c.pooled);
    // Gives up the two cards that the first case leaves; for the other cases the list is already
    // empty.
    cards.ReleaseAll(pools);
  }
  CardPools pools;
  CKartaVlastnostiArray empty;
  // Releasing the last card of an empty list does nothing.
  empty.ReleaseLast(pools);
  EXPECT_EQ(empty.GetSize(), 0);
}

TEST(CardPoolsTest, BorrowedCardIsLeftToItsOwner) {
  CardPools pools;
  CKartaRecyclingScope scope(pools);
  auto owner = CKartaVlastnosti::Create(pools, 0, 32, false);
  owner->Set(3);
  // A borrower lets its slot go, released or destroyed, moved or not; the
  // owner's card lives on (ASan sees a free).
  CardSlot borrowed = CardSlot::Borrowed(owner.get());
  EXPECT_TRUE(borrowed.IsBorrowed());
  // Moving a slot empties the source, so only the new slot still refers to the card.
  CardSlot moved = std::move(borrowed);
  EXPECT_EQ(borrowed.Get(), nullptr);
  EXPECT_EQ(moved.Get(), owner.get());
  moved.Release(pools);
  { CardSlot dropped = CardSlot::Borrowed(owner.get()); }
  // Neither the release nor the destruction of a borrowed slot may put the card into the pool,
  // where it could be handed out while its owner still uses it.
  EXPECT_EQ(pools.GetMainPool().GetSize(), 0);
  EXPECT_TRUE(owner->IsSet(3));

  // An owned card in a slot goes back to the pool on release.
  CardSlot owned = CardSlot::Owned(std::move(owner));
  EXPECT_FALSE(owned.IsBorrowed());
  owned.Release(pools);
  EXPECT_EQ(owned.Get(), nullptr);
  EXPECT_EQ(pools.GetMainPool().GetSize(), 1);
}

TEST(CardPoolsTest, OtherThreadsRecycleThroughTheirOwnPools) {
  // When any thread acts as main, the worker's card lands in the main pool and no thread pool
  // appears. Otherwise the worker gets one pool of its own and the main pool stays empty.
  for (bool anyThread : {false, true}) {
    SCOPED_TRACE(anyThread);
    CardPools pools;
    pools.SetSettings({.frequencyMax = 0, .anyThreadActsAsMain = anyThread});
    CKartaRecyclingScope scope(pools);
    // The worker writes these pointers and the test reads them after the join, which orders the
    // accesses. They are compared only, not dereferenced.
    const CKartaVlastnosti* released = nullptr;
    const CKartaVlastnosti* reused = nullptr;
    std::thread worker([&] {
      auto card = CKartaVlastnosti::Create(pools, 0, 100, false);
      released = card.get();
      CKartaVlastnosti::Release(pools, std::move(card));
      // The same thread asks for the same size again, so it must get back the card it has just
      // released.
      card = CKartaVlastnosti::Create(pools, 0, 100, false);
      reused = card.get();
      CKartaVlastnosti::Release(pools, std::move(card));
    });
    worker.join();
    EXPECT_EQ(reused, released);
    EXPECT_EQ(pools.GetMainPool().GetSize(), anyThread ? 1 : 0);
    EXPECT_EQ(pools.GetThreadPoolCount(), anyThread ? 0 : 1);
  }
}

TEST(CardPoolsTest, EndOfScopeDeletesTheThreadPools) {
  CardPools pools;
  {
    CKartaRecyclingScope scope(pools);
    std::thread worker([&] { CKartaVlastnosti::Release(pools, CKartaVlastnosti::Create(pools, 0, 8, false)); });
    worker.join();
    // The thread has ended, but its pool remains counted until the scope closes.
    EXPECT_EQ(pools.GetThreadPoolCount(), 1);
  }
  EXPECT_EQ(pools.GetThreadPoolCount(), 0);
}

} // namespace
} // namespace zelkor
