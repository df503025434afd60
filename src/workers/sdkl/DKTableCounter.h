// The two K x L tables of SDKL candidates, counted with the work hoisted
// out of the inner loop: the base cards of both sets once per set pair,
// the row categories' cards within each base (A_i and B_i, pooled) once
// per row attribute, so that a column attribute costs one fused count per
// cell and table, and nothing is allocated per candidate.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "counting/CDKCetnost.h"

namespace zelkor {

class CardPools;
class CKartaVlastnosti;
class CQZAttribute;

// Both tables of a candidate counted card by card on copies: cell (i, j)
// of the first counts condition ∧ first set ∧ row category i ∧ column
// category j, of the second the same within the second set by the
// construction type.
void FillDKTables(CDKCetnost& pair, const CQZAttribute& rowAttribute, const CQZAttribute& columnAttribute,
                  const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                  const CKartaVlastnosti& condition, int32_t constructionType, CardPools& pools);

class DKTableCounter {
public:
  explicit DKTableCounter(CardPools& pools) : m_pools(pools) {}
  ~DKTableCounter();
  DKTableCounter(const DKTableCounter&) = delete;
  DKTableCounter& operator=(const DKTableCounter&) = delete;

  // The base cards of a set pair within the condition.
  void BeginSets(const CKartaVlastnosti& condition, const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                 int32_t constructionType);
  // The row attribute's categories within both bases.
  void BeginRowAttribute(const CQZAttribute& rowAttribute);
  // Both tables of the current set pair and row attribute with the column
  // attribute.
  void Fill(const CQZAttribute& columnAttribute, CDKCetnost& pair) const;

private:
  using Cards = std::vector<std::unique_ptr<CKartaVlastnosti>>;

  void ReleaseRows();
  // A new card of the category's rows within the base (none without a card).
  std::unique_ptr<CKartaVlastnosti> Within(const CKartaVlastnosti* category, const CKartaVlastnosti& base);

  CardPools& m_pools;
  std::unique_ptr<CKartaVlastnosti> m_base1;
  std::unique_ptr<CKartaVlastnosti> m_base2;
  Cards m_rows1;
  Cards m_rows2;
  int32_t m_k = 0;
};

} // namespace zelkor
