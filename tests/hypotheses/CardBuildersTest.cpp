// Tables filled from property cards against the same tables counted row by row,
// once with plain row flags standing in for cards and once with the object
// model's dense cards; the builders see either only through the reads of
// model/AttributeReads.h.
#include "counting/CCFCetnost.h"
#include "counting/CFTCetnost.h"
#include "counting/CKLCetnost.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "model/cards/CardCounting.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace zelkor {
namespace test_cards {

// The smallest card: one flag per row, counted row by row.
struct RowCard {
  std::vector<bool> rows;
  int32_t Count() const {
    int32_t count = 0;
    for (bool held : rows) {
      count += held ? 1 : 0;
    }
    return count;
  }
};

// Walks by x's length and indexes y with the same row, so both cards must cover the same rows.
// Flags 110 and 101 give 1, as only the first row is held in both.
int32_t CountAnd(const RowCard& x, const RowCard& y) {
  int32_t count = 0;
  for (size_t row = 0; row < x.rows.size(); ++row) {
    count += x.rows[row] && y.rows[row] ? 1 : 0;
  }
  return count;
}

// As with two cards, x sets the length and y and z must be at least as long.
int32_t CountAnd(const RowCard& x, const RowCard& y, const RowCard& z) {
  int32_t count = 0;
  for (size_t row = 0; row < x.rows.size(); ++row) {
    count += x.rows[row] && y.rows[row] && z.rows[row] ? 1 : 0;
  }
  return count;
}

} // namespace test_cards

namespace {

using test_cards::RowCard;

// Cards of either type made from row flags.
template <class Card>
struct CardMaker;

// The primary template has no body, so a card type without its own specialisation fails to compile
// instead of being tested with wrong cards.
template <>
struct CardMaker<RowCard> {
  static std::unique_ptr<RowCard> Make(const std::vector<bool>& rows) {
    return std::make_unique<RowCard>(RowCard{rows});
  }
};

template <>
struct CardMaker<CKartaVlastnosti> {
  // Builds the concrete bit card but hands it out as CKartaVlastnosti, so the tests and builders
  // work against the base type only. Set is called for held rows alone; the others keep the state
  // the constructor gave them.
  static std::unique_ptr<CKartaVlastnosti> Make(const std::vector<bool>& rows) {
    auto card = std::make_unique<CKartaVlastnostiBit>(static_cast<int32_t>(rows.size()), false);
    for (size_t row = 0; row < rows.size(); ++row) {
      if (rows[row]) {
        card->Set(static_cast<int32_t>(row));
      }
    }
    return card;
  }
};

// An attribute over a column of category indices (-1: a row in no ordinary category).
template <class Card>
class CardAttribute {
public:
  // Makes one pass over the column for each category, so a row lands in at most one card, and a
  // row of -1 lands in none. Column {1, -1, 0} with two categories gives the cards 001 and 100.
  // The cards are built even when cardsExist is false; the flag only changes what HasCategoryCards
  // answers.
  CardAttribute(const std::vector<int32_t>& column, int32_t categories, bool cardsExist = true)
      : m_cardsExist(cardsExist) {
    for (int32_t i = 0; i < categories; ++i) {
      std::vector<bool> rows;
      for (int32_t value : column) {
        rows.push_back(value == i);
      }
      m_cards.push_back(CardMaker<Card>::Make(rows));
    }
  }
  int32_t GetCategoryCount() const { return static_cast<int32_t>(m_cards.size()); }
  bool HasCategoryCards() const { return m_cardsExist; }
  const Card* GetCategoryCard(int32_t index) const { return m_cards[index].get(); }
  // Empties the slot without erasing it, so the category count and the other indices stay as they
  // were and GetCategoryCard answers null for this one.
  void DropCard(int32_t index) { m_cards[index].reset(); }

private:
  std::vector<std::unique_ptr<Card>> m_cards;
  bool m_cardsExist;
};

static_assert(CategoryCardSource<CardAttribute<RowCard>>);
static_assert(CategoryCardSource<CardAttribute<CKartaVlastnosti>>);

// A data matrix of random categories and flags, fixed seed; 3001 rows so the
// dense cards end inside a word.
template <class Card>
struct Matrix {
  // At 32 bits a word 3001 rows leave 25 over, at 64 bits 57, so a count that mishandles the last
  // partial word would disagree.
  static constexpr int32_t kRows = 3001;
  std::vector<int32_t> rowCategory; // 0..3 or -1
  std::vector<int32_t> colCategory; // 0..4 or -1
  std::vector<bool> conditionRows;
  std::vector<bool> antecedentRows;
  std::vector<bool> succedentRows;
  // Each card is made from the flags of the same name, so the row counts and the card counts speak
  // of the same rows.
  std::unique_ptr<Card> condition;
  std::unique_ptr<Card> antecedent;
  std::unique_ptr<Card> succedent;

  Matrix() {
    // The standard fixes the output of mt19937 for a given seed, so the data is the same on every
    // platform. Each row takes five draws in a fixed order; adding or moving one changes all the
    // data after it.
    std::mt19937 random(20261216);
    for (int32_t row = 0; row < kRows; ++row) {
      // The remainder is cast to signed before 1 is taken off; in unsigned arithmetic a remainder
      // of 0 would wrap round instead of giving -1.
      rowCategory.push_back(static_cast<int32_t>(random() % 5) - 1);
      colCategory.push_back(static_cast<int32_t>(random() % 6) - 1);
      conditionRows.push_back(random() % 4 != 0);
      antecedentRows.push_back(random() % 3 == 0);
      succedentRows.push_back(random() % 2 == 0);
    }
    condition = CardMaker<Card>::Make(conditionRows);
    antecedent = CardMaker<Card>::Make(antecedentRows);
    succedent = CardMaker<Card>::Make(succedentRows);
  }
};

template <class Card>
class CardBuildersTest : public ::testing::Test {};
using CardTypes = ::testing::Types<RowCard, CKartaVlastnosti>;
// Runs each test below once for each card type, so the plain flags and the dense cards must both
// match the same row counts.
TYPED_TEST_SUITE(CardBuildersTest, CardTypes);

TYPED_TEST(CardBuildersTest, KLTableAgreesWithRowCounts) {
  const Matrix<TypeParam> m;
  const CardAttribute<TypeParam> rows(m.rowCategory, 4);
  const CardAttribute<TypeParam> cols(m.colCategory, 5);
  for (const bool conditioned : {false, true}) {
    CKLCetnost expected(4, 5);
    for (int32_t row = 0; row < m.kRows; ++row) {
      // A row enters the table only when it has an ordinary category on both sides; -1 on either
      // side would also be an invalid cell index.
      if (m.rowCategory[row] >= 0 && m.colCategory[row] >= 0 && (!conditioned || m.conditionRows[row])) {
        expected.SetCellValue(m.rowCategory[row], m.colCategory[row],
                              expected.GetCellValue(m.rowCategory[row], m.colCategory[row]) + 1);
      }
    }
    // A null condition means that all rows count.
    const CKLCetnost built = BuildKLCetnost(rows, cols, conditioned ? m.condition.get() : nullptr);
    EXPECT_TRUE(built.IsEqual(expected));
    // Keeps two empty tables from passing as equal. About 3001 * 4/5 * 5/6 = 2000 rows are
    // expected without the condition, and three quarters of that with it.
    EXPECT_GT(built.GetSum(), 1000.0);
  }
}

TYPED_TEST(CardBuildersTest, HistogramAgreesWithRowCounts) {
  const Matrix<TypeParam> m;
  const CardAttribute<TypeParam> attribute(m.colCategory, 5);
  for (const bool conditioned : {false, true}) {
    CCFCetnost expected(5);
    CCFCetnost all(5);
    for (int32_t row = 0; row < m.kRows; ++row) {
      if (m.colCategory[row] >= 0) {
        // Counted regardless of the condition, because this is the denominator of the relative
        // histogram checked below.
        all.SetValueAt(m.colCategory[row], all.GetValueAt(m.colCategory[row]) + 1);
        if (!conditioned || m.conditionRows[row]) {
          expected.SetValueAt(m.colCategory[row], expected.GetValueAt(m.colCategory[row]) + 1);
        }
      }
    }
    const CCFCetnost built = BuildCCFCetnost(attribute, conditioned ? m.condition.get() : nullptr);
    EXPECT_TRUE(built.IsEqual(expected));
    // Relative to each category's own row count.
    const CCFCetnost relative = built.MakeRelativeToCategories(attribute);
    for (int32_t i = 0; i < 5; ++i) {
      // The result is a percentage: 300 conditioned rows in a category of 400 would give 75.
      EXPECT_DOUBLE_EQ(relative.GetValueAt(i), expected.GetValueAt(i) * 100.0 / all.GetValueAt(i));
    }
  }
}

TYPED_TEST(CardBuildersTest, FourFoldTableAgreesWithRowCounts) {
  const Matrix<TypeParam> m;
  CFTCetnost expected;
  for (int32_t row = 0; row < m.kRows; ++row) {
    if (m.conditionRows[row]) {
      // Index 0 means the flag is held and 1 that it is not, so a condition row with the
      // antecedent but without the succedent adds to cell (0, 1).
      const int32_t r = m.antecedentRows[row] ? 0 : 1;
      const int32_t c = m.succedentRows[row] ? 0 : 1;
      expected.SetCell(r, c, expected.GetCell(r, c) + 1);
    }
  }
  const CFTCetnost counted = CountFTCetnost(*m.antecedent, *m.succedent, *m.condition);
  EXPECT_TRUE(counted.IsEqual(expected));
  EXPECT_GT(counted.d, 0);
}

TYPED_TEST(CardBuildersTest, MissingCardsGiveZeroTablesOfTheRightSize) {
  const Matrix<TypeParam> m;
  // This attribute still reports four categories while denying that it has cards, which is why the
  // tables keep their size but hold zeros.
  const CardAttribute<TypeParam> noCards(m.rowCategory, 4, false);
  const CardAttribute<TypeParam> cols(m.colCategory, 5);
  const CKLCetnost table = BuildKLCetnost(noCards, cols, m.condition.get());
  EXPECT_EQ(table.GetK(), 4);
  EXPECT_EQ(table.GetL(), 5);
  EXPECT_EQ(table.GetSum(), 0.0);
  const CCFCetnost histogram = BuildCCFCetnost(noCards, nullptr);
  EXPECT_EQ(histogram.GetK(), 4);
  EXPECT_EQ(histogram.GetSum(), 0.0);
  // One category without a card counts 0 in its row and in the relative histogram.
  CardAttribute<TypeParam> partly(m.rowCategory, 4);
  partly.DropCard(2);
  EXPECT_EQ(BuildKLCetnost(partly, cols, nullptr).RowSum(2), 0.0);
  const CCFCetnost counts = BuildCCFCetnost(partly, nullptr);
  EXPECT_EQ(counts.GetValueAt(2), 0.0);
  // The category after the gap is still counted, so one missing card neither stops the count nor
  // shifts it.
  EXPECT_GT(counts.GetValueAt(3), 0.0);
  // Here the counts come from cols and are not missing; the absent card is the denominator, and
  // the result must be 0 instead of a division by nothing.
  EXPECT_EQ(BuildCCFCetnost(cols, nullptr).MakeRelativeToCategories(partly).GetValueAt(2), 0.0);
}

} // namespace
} // namespace zelkor
