/*
 * Counts the rows in each cell of both tables by intersecting cards. FillDKTables does it for one
 * candidate with temporary cards, while DKTableCounter keeps cards between calls and relies on the
 * order BeginSets, BeginRowAttribute, Fill, where a later step can be repeated without the earlier
 * ones. Cards come from the pools and go back to them when replaced or when the counter is
 * destroyed.
 */
#include "workers/sdkl/DKTableCounter.h"

#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CardCounting.h"
#include "model/description/CQZAttribute.h"
#include "workers/setdiff/SetPairBases.h"

namespace zelkor {

namespace {

// Rows of a category missing its card count as none.
int32_t CountWithin(const CKartaVlastnosti* category, const CKartaVlastnosti& restricted) {
  return category == nullptr ? 0 : CountAnd(*category, restricted);
}

// The tables sized by the two attributes and cleared.
void SizeTables(CDKCetnost& pair, const CQZAttribute& rowAttribute, const CQZAttribute& columnAttribute) {
  pair.SetSize(rowAttribute.GetCategoryCount(), columnAttribute.GetCategoryCount());
  pair.Clear();
}

} // namespace

void FillDKTables(CDKCetnost& pair, const CQZAttribute& rowAttribute, const CQZAttribute& columnAttribute,
                  const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                  const CKartaVlastnosti& condition, int32_t constructionType, CardPools& pools) {
  SizeTables(pair, rowAttribute, columnAttribute);
  for (int32_t i = 0; i < pair.GetK(); ++i) {
    const CKartaVlastnosti* category = rowAttribute.GetCategoryCard(i);
    // The row keeps the zeros SizeTables wrote, so nothing has to be stored for it.
    if (category == nullptr)
      continue;
    std::unique_ptr<CKartaVlastnosti> a = CKartaVlastnosti::Create(pools, category);
    a->And(condition);
    // Copied before the first set narrows the card. If category and condition leave rows 1 to 4,
    // the first set holds 1 and 2 and a separate second set 3 and 4, a later copy would have lost
    // the second set's rows.
    std::unique_ptr<CKartaVlastnosti> b = CKartaVlastnosti::Create(pools, a.get());
    a->And(firstSet);
    RestrictToSecondSet(*b, firstSet, secondSet, constructionType);
    for (int32_t j = 0; j < pair.GetL(); ++j) {
      const CKartaVlastnosti* column = columnAttribute.GetCategoryCard(j);
      pair.First().SetCellValue(i, j, CountWithin(column, *a));
      pair.Second().SetCellValue(i, j, CountWithin(column, *b));
    }
    CKartaVlastnosti::Release(pools, std::move(a));
    CKartaVlastnosti::Release(pools, std::move(b));
  }
}

// The pools are held by reference and used here, so they must outlive the counter.
DKTableCounter::~DKTableCounter() {
  ReleaseRows();
  CKartaVlastnosti::Release(m_pools, std::move(m_base1));
  CKartaVlastnosti::Release(m_pools, std::move(m_base2));
}

void DKTableCounter::ReleaseRows() {
  for (Cards* cards : {&m_rows1, &m_rows2}) {
    for (auto& card : *cards)
      CKartaVlastnosti::Release(m_pools, std::move(card));
    cards->clear();
  }
  m_k = 0;
}

// Fresh cards from the pools (a card keeps the kind of its source, so a
// card is not assigned another's rows).
void DKTableCounter::BeginSets(const CKartaVlastnosti& condition, const CKartaVlastnosti& firstSet,
                               const CKartaVlastnosti& secondSet, int32_t constructionType) {
  // Row cards cut from the old bases go too, and m_k stays 0 until BeginRowAttribute runs again.
  ReleaseRows();
  CKartaVlastnosti::Release(m_pools, std::move(m_base1));
  CKartaVlastnosti::Release(m_pools, std::move(m_base2));
  m_base1 = CKartaVlastnosti::Create(m_pools, &condition);
  m_base1->And(firstSet);
  m_base2 = CKartaVlastnosti::Create(m_pools, &condition);
  RestrictToSecondSet(*m_base2, firstSet, secondSet, constructionType);
}

std::unique_ptr<CKartaVlastnosti> DKTableCounter::Within(const CKartaVlastnosti* category,
                                                         const CKartaVlastnosti& base) {
  // Starts as a copy of the base. A category without a card then has the base subtracted from
  // itself, which leaves an empty card rather than a gap, so position i still means category i.
  std::unique_ptr<CKartaVlastnosti> card = CKartaVlastnosti::Create(m_pools, &base);
  if (category != nullptr)
    card->And(*category);
  else
    card->AndNot(base);
  return card;
}

void DKTableCounter::BeginRowAttribute(const CQZAttribute& rowAttribute) {
  ReleaseRows();
  m_k = rowAttribute.GetCategoryCount();
  for (int32_t i = 0; i < m_k; ++i) {
    const CKartaVlastnosti* category = rowAttribute.GetCategoryCard(i);
    m_rows1.push_back(Within(category, *m_base1));
    m_rows2.push_back(Within(category, *m_base2));
  }
}

void DKTableCounter::Fill(const CQZAttribute& columnAttribute, CDKCetnost& pair) const {
  const int32_t l = columnAttribute.GetCategoryCount();
  // No Clear is needed, since each cell of both tables is written below. With 3 row and 4 column
  // categories that is 12 cells per table; a column without a card writes 0.
  pair.SetSize(m_k, l);
  for (int32_t j = 0; j < l; ++j) {
    const CKartaVlastnosti* column = columnAttribute.GetCategoryCard(j);
    for (int32_t i = 0; i < m_k; ++i) {
      const auto at = static_cast<size_t>(i);
      pair.First().SetCellValue(i, j, CountWithin(column, *m_rows1[at]));
      pair.Second().SetCellValue(i, j, CountWithin(column, *m_rows2[at]));
    }
  }
}

} // namespace zelkor
