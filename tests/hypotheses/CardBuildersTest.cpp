// Tables filled from property cards against the same tables counted row by row.
// The cards here are plain row flags standing in for the object model's cards;
// the builders see them only through the reads of hypotheses/AttributeReads.h.
#include "hypotheses/CCFCetnost.h"
#include "hypotheses/CFTCetnost.h"
#include "hypotheses/CKLCetnost.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace zelkor {
namespace test_cards {

struct RowCard {
  std::vector<bool> rows;
};

int64_t CountCardRows(const RowCard& card) {
  int64_t count = 0;
  for (bool held : card.rows) {
    count += held ? 1 : 0;
  }
  return count;
}

int64_t CountCardRowsAnd(const RowCard& x, const RowCard& y) {
  int64_t count = 0;
  for (size_t row = 0; row < x.rows.size(); ++row) {
    count += x.rows[row] && y.rows[row] ? 1 : 0;
  }
  return count;
}

int64_t CountCardRowsAnd(const RowCard& x, const RowCard& y, const RowCard& z) {
  int64_t count = 0;
  for (size_t row = 0; row < x.rows.size(); ++row) {
    count += x.rows[row] && y.rows[row] && z.rows[row] ? 1 : 0;
  }
  return count;
}

// An attribute over a column of category indices (-1: a row in no ordinary category).
class CardAttribute {
public:
  CardAttribute(const std::vector<int32_t>& column, int32_t categories, bool cardsExist = true)
      : m_cardsExist(cardsExist) {
    for (int32_t i = 0; i < categories; ++i) {
      auto card = std::make_unique<RowCard>();
      for (int32_t value : column) {
        card->rows.push_back(value == i);
      }
      m_cards.push_back(std::move(card));
    }
  }
  int32_t GetCategoryCount() const { return static_cast<int32_t>(m_cards.size()); }
  bool HasCategoryCards() const { return m_cardsExist; }
  const RowCard* GetCategoryCard(int32_t index) const { return m_cards[index].get(); }
  void DropCard(int32_t index) { m_cards[index].reset(); }

private:
  std::vector<std::unique_ptr<RowCard>> m_cards;
  bool m_cardsExist;
};

static_assert(CategoryCardSource<CardAttribute>);

} // namespace test_cards

namespace {

using test_cards::CardAttribute;
using test_cards::RowCard;

// A data matrix of random categories and flags, fixed seed.
struct Matrix {
  static constexpr int32_t kRows = 3000;
  std::vector<int32_t> rowCategory; // 0..3 or -1
  std::vector<int32_t> colCategory; // 0..4 or -1
  RowCard condition;
  RowCard antecedent;
  RowCard succedent;

  Matrix() {
    std::mt19937 random(20261216);
    for (int32_t row = 0; row < kRows; ++row) {
      rowCategory.push_back(static_cast<int32_t>(random() % 5) - 1);
      colCategory.push_back(static_cast<int32_t>(random() % 6) - 1);
      condition.rows.push_back(random() % 4 != 0);
      antecedent.rows.push_back(random() % 3 == 0);
      succedent.rows.push_back(random() % 2 == 0);
    }
  }
};

TEST(CardBuildersTest, KLTableAgreesWithRowCounts) {
  const Matrix m;
  const CardAttribute rows(m.rowCategory, 4);
  const CardAttribute cols(m.colCategory, 5);
  for (const RowCard* condition : {static_cast<const RowCard*>(nullptr), &m.condition}) {
    CKLCetnost expected(4, 5);
    for (int32_t row = 0; row < Matrix::kRows; ++row) {
      if (m.rowCategory[row] >= 0 && m.colCategory[row] >= 0 && (!condition || condition->rows[row])) {
        expected.SetCellValue(m.rowCategory[row], m.colCategory[row],
                              expected.GetCellValue(m.rowCategory[row], m.colCategory[row]) + 1);
      }
    }
    const CKLCetnost built = BuildKLCetnost(rows, cols, condition);
    EXPECT_TRUE(built.IsEqual(expected));
    EXPECT_GT(built.GetSum(), 1000.0);
  }
}

TEST(CardBuildersTest, HistogramAgreesWithRowCounts) {
  const Matrix m;
  const CardAttribute attribute(m.colCategory, 5);
  for (const RowCard* condition : {static_cast<const RowCard*>(nullptr), &m.condition}) {
    CCFCetnost expected(5);
    for (int32_t row = 0; row < Matrix::kRows; ++row) {
      if (m.colCategory[row] >= 0 && (!condition || condition->rows[row])) {
        expected.SetValueAt(m.colCategory[row], expected.GetValueAt(m.colCategory[row]) + 1);
      }
    }
    EXPECT_TRUE(BuildCCFCetnost(attribute, condition).IsEqual(expected));
  }
  // Relative to each category's own row count.
  const CCFCetnost relative = BuildCCFCetnost(attribute, &m.condition).MakeRelativeToCategories(attribute);
  for (int32_t i = 0; i < 5; ++i) {
    const double all = static_cast<double>(CountCardRows(*attribute.GetCategoryCard(i)));
    EXPECT_DOUBLE_EQ(relative.GetValueAt(i),
                     CountCardRowsAnd(*attribute.GetCategoryCard(i), m.condition) * 100.0 / all);
  }
}

TEST(CardBuildersTest, FourFoldTableAgreesWithRowCounts) {
  const Matrix m;
  CFTCetnost expected;
  for (int32_t row = 0; row < Matrix::kRows; ++row) {
    if (m.condition.rows[row]) {
      expected.SetCell(m.antecedent.rows[row] ? 0 : 1, m.succedent.rows[row] ? 0 : 1,
                       expected.GetCell(m.antecedent.rows[row] ? 0 : 1, m.succedent.rows[row] ? 0 : 1) + 1);
    }
  }
  const CFTCetnost counted = CountFTCetnost(m.antecedent, m.succedent, m.condition);
  EXPECT_TRUE(counted.IsEqual(expected));
  EXPECT_GT(counted.d, 0);
}

TEST(CardBuildersTest, MissingCardsGiveZeroTablesOfTheRightSize) {
  const Matrix m;
  const CardAttribute noCards(m.rowCategory, 4, false);
  const CardAttribute cols(m.colCategory, 5);
  const CKLCetnost table = BuildKLCetnost(noCards, cols, &m.condition);
  EXPECT_EQ(table.GetK(), 4);
  EXPECT_EQ(table.GetL(), 5);
  EXPECT_EQ(table.GetSum(), 0.0);
  const CCFCetnost histogram = BuildCCFCetnost(noCards, nullptr);
  EXPECT_EQ(histogram.GetK(), 4);
  EXPECT_EQ(histogram.GetSum(), 0.0);
  // One category without a card counts 0 in its row and in the relative histogram.
  CardAttribute partly(m.rowCategory, 4);
  partly.DropCard(2);
  EXPECT_EQ(BuildKLCetnost(partly, cols, nullptr).RowSum(2), 0.0);
  const CCFCetnost counts = BuildCCFCetnost(partly, nullptr);
  EXPECT_EQ(counts.GetValueAt(2), 0.0);
  EXPECT_GT(counts.GetValueAt(3), 0.0);
  EXPECT_EQ(BuildCCFCetnost(cols, nullptr).MakeRelativeToCategories(partly).GetValueAt(2), 0.0);
}

} // namespace
} // namespace zelkor
