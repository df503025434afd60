#include "workers/sdkl/DKTableCounter.h"

#include "model/CKartaVlastnosti.h"
#include "model/CQZAttribute.h"
#include "model/CardCounting.h"
#include "workers/sdkl/SetPairBases.h"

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
    if (category == nullptr)
      continue;
    std::unique_ptr<CKartaVlastnosti> a = CKartaVlastnosti::Create(pools, category);
    a->And(condition);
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

DKTableCounter::~DKTableCounter() { ReleaseAll(); }

void DKTableCounter::ReleaseAll() {
  CKartaVlastnosti::Release(m_pools, std::move(m_base1));
  CKartaVlastnosti::Release(m_pools, std::move(m_base2));
  for (Cards* cards : {&m_rows1, &m_rows2}) {
    for (auto& card : *cards)
      CKartaVlastnosti::Release(m_pools, std::move(card));
    cards->clear();
  }
}

void DKTableCounter::BeginSets(const CKartaVlastnosti& condition, const CKartaVlastnosti& firstSet,
                               const CKartaVlastnosti& secondSet, int32_t constructionType) {
  if (m_base1 == nullptr) {
    m_base1 = CKartaVlastnosti::Create(m_pools, &condition);
    m_base2 = CKartaVlastnosti::Create(m_pools, &condition);
  } else {
    m_base1->Assign(condition);
    m_base2->Assign(condition);
  }
  m_base1->And(firstSet);
  RestrictToSecondSet(*m_base2, firstSet, secondSet, constructionType);
  m_k = 0;
}

void DKTableCounter::Restrict(Cards& cards, int32_t i, const CKartaVlastnosti* category,
                              const CKartaVlastnosti& base) {
  const auto at = static_cast<size_t>(i);
  if (at == cards.size())
    cards.push_back(CKartaVlastnosti::Create(m_pools, &base));
  else
    cards[at]->Assign(base);
  if (category != nullptr)
    cards[at]->And(*category);
  else
    cards[at]->AndNot(base);
}

void DKTableCounter::BeginRowAttribute(const CQZAttribute& rowAttribute) {
  m_k = rowAttribute.GetCategoryCount();
  for (int32_t i = 0; i < m_k; ++i) {
    const CKartaVlastnosti* category = rowAttribute.GetCategoryCard(i);
    Restrict(m_rows1, i, category, *m_base1);
    Restrict(m_rows2, i, category, *m_base2);
  }
}

void DKTableCounter::Fill(const CQZAttribute& columnAttribute, CDKCetnost& pair) const {
  const int32_t l = columnAttribute.GetCategoryCount();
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
