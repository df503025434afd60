// The hoisted counting of the two tables gives the tables the card-by-card
// counting gives, for every construction type, on random cards of both
// densities (dense and sparse bit strings), with the empty antecedent (a
// full card of every row) and with bases of every row (a set of every row
// within a condition of every row, as dense cards of all ones).
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "model/cards/CKartaFull.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CardPools.h"
#include "workers/sd4ft/DFTableCounter.h"

namespace zelkor {
namespace {

std::unique_ptr<CKartaVlastnosti> DFRandomCard(CardPools& pools, std::mt19937& random, int32_t rows, bool sparse) {
  auto card = CKartaVlastnosti::Create(pools, CKartaVlastnosti::kKindBit, rows, sparse);
  const uint32_t density = sparse ? 9 : 2;
  for (int32_t row = 0; row < rows; ++row)
    if (random() % density == 0)
      (void)card->Set(row);
  return card;
}

// A dense card of `rows` rows, all of them set.
std::unique_ptr<CKartaVlastnosti> DFEveryRowCard(CardPools& pools, int32_t rows) {
  auto card = CKartaVlastnosti::Create(pools, CKartaVlastnosti::kKindBit, rows, false);
  for (int32_t row = 0; row < rows; ++row)
    (void)card->Set(row);
  return card;
}

// The four cells counted row by row.
CFTCetnost DFRowByRow(const CKartaVlastnosti& a, const CKartaVlastnosti& s, const std::vector<bool>& base) {
  CFTCetnost table;
  for (int32_t row = 0; row < static_cast<int32_t>(base.size()); ++row) {
    if (!base[static_cast<size_t>(row)])
      continue;
    const bool inA = a.IsSet(row);
    const bool inS = s.IsSet(row);
    ++(inA ? (inS ? table.a : table.b) : (inS ? table.c : table.d));
  }
  return table;
}

TEST(DFTableCounterTest, HoistedTablesEqualCardByCardAndRowByRow) {
  CardPools pools;
  std::mt19937 random(4711);
  for (int32_t round = 0; round < 40; ++round) {
    const int32_t rows = 1 + static_cast<int32_t>(random() % 300);
    const bool sparse = round % 3 == 0;
    // In odd rounds the condition holds every row, and with it the second
    // set (rounds 1, 5, ...) or the first set (rounds 3, 7, ...).
    const bool everyRow = round % 2 == 1;
    auto condition = everyRow ? DFEveryRowCard(pools, rows) : DFRandomCard(pools, random, rows, false);
    auto first = everyRow && round % 4 == 3 ? DFEveryRowCard(pools, rows) : DFRandomCard(pools, random, rows, sparse);
    auto second = everyRow && round % 4 == 1 ? DFEveryRowCard(pools, rows) : DFRandomCard(pools, random, rows, false);
    auto randomAntecedent = DFRandomCard(pools, random, rows, sparse);
    const CKartaFull allRows(rows);
    const CKartaVlastnosti* const antecedents[] = {randomAntecedent.get(), &allRows};
    auto succedent = DFRandomCard(pools, random, rows, !sparse);
    for (int32_t type : {kDFConstructionSimple, kDFConstructionJoined, kDFConstructionInverse})
      for (const CKartaVlastnosti* antecedent : antecedents) {
        SCOPED_TRACE(testing::Message() << "round " << round << " type " << type
                                        << (antecedent == &allRows ? " every row" : ""));
        CDFCetnost byCards;
        FillDFTables(byCards, *antecedent, *succedent, *first, *second, *condition, type, pools);
        DFTableCounter counter(pools);
        counter.BeginSets(*condition, *first, *second, type);
        counter.BeginAntecedent(*antecedent);
        CDFCetnost hoisted;
        counter.Fill(*succedent, hoisted);
        std::vector<bool> base1(static_cast<size_t>(rows));
        std::vector<bool> base2(static_cast<size_t>(rows));
        for (int32_t row = 0; row < rows; ++row) {
          const bool inFirst = first->IsSet(row);
          const bool inSecond = type == kDFConstructionInverse  ? !inFirst
                                : type == kDFConstructionJoined ? second->IsSet(row) && inFirst
                                                                : second->IsSet(row);
          base1[static_cast<size_t>(row)] = condition->IsSet(row) && inFirst;
          base2[static_cast<size_t>(row)] = condition->IsSet(row) && inSecond;
        }
        const CFTCetnost expected1 = DFRowByRow(*antecedent, *succedent, base1);
        const CFTCetnost expected2 = DFRowByRow(*antecedent, *succedent, base2);
        EXPECT_TRUE(byCards.First().IsEqual(expected1));
        EXPECT_TRUE(byCards.Second().IsEqual(expected2));
        EXPECT_TRUE(hoisted.First().IsEqual(expected1));
        EXPECT_TRUE(hoisted.Second().IsEqual(expected2));
      }
    for (auto* card : {&condition, &first, &second, &randomAntecedent, &succedent})
      CKartaVlastnosti::Release(pools, std::move(*card));
  }
}

TEST(DFTableCounterTest, AnAllRowsAntecedentFillsOnlyTheFirstRow) {
  // The empty antecedent's card is every row of the condition: c = d = 0.
  CardPools pools;
  std::mt19937 random(7);
  auto condition = DFRandomCard(pools, random, 64, false);
  auto first = DFRandomCard(pools, random, 64, false);
  auto second = DFRandomCard(pools, random, 64, false);
  auto succedent = DFRandomCard(pools, random, 64, false);
  DFTableCounter counter(pools);
  counter.BeginSets(*condition, *first, *second, kDFConstructionSimple);
  counter.BeginAntecedent(*condition);
  CDFCetnost pair;
  counter.Fill(*succedent, pair);
  for (const CFTCetnost* table : {&pair.First(), &pair.Second()}) {
    EXPECT_EQ(table->c, 0);
    EXPECT_EQ(table->d, 0);
    EXPECT_GT(table->a + table->b, 0);
  }
  for (auto* card : {&condition, &first, &second, &succedent})
    CKartaVlastnosti::Release(pools, std::move(*card));
}

} // namespace
} // namespace zelkor
