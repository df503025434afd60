// The two four-fold tables of SD4ft candidates, counted with the work
// hoisted out of the inner loop: the base cards of both sets (condition
// and first set; condition and second set by the construction type; a set
// within every row is its own base) and their counts once per set pair,
// the antecedent's counts within both in one pass once per antecedent, so
// that a succedent costs one fused pass over its card, the antecedent's and
// both bases, and nothing is allocated.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "counting/CDFCetnost.h"
#include "workers/setdiff/SetPairBases.h"

namespace zelkor {

class CardPools;
class CKartaVlastnosti;

// tsSDConstructionType IDs.
inline constexpr int32_t kDFConstructionSimple = kSDConstructionSimple;
inline constexpr int32_t kDFConstructionJoined = kSDConstructionJoined;
inline constexpr int32_t kDFConstructionInverse = kSDConstructionInverse;

// The table of antecedent A and succedent S within base X: a = |A∧S∧X|,
// b = |A∧X| − a, c = |S∧X| − a, d = |X| − c − |A∧X|.
CFTCetnost FourFoldFromCounts(int32_t n, int32_t nA, int32_t nS, int32_t a);

// Both tables of a candidate counted card by card on copies: the first
// within condition ∧ first set, the second within condition ∧ second set
// (simple), condition ∧ second set ∧ first set (joined) or condition ∧
// ¬first set (complement).
void FillDFTables(CDFCetnost& pair, const CKartaVlastnosti& antecedent, const CKartaVlastnosti& succedent,
                  const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                  const CKartaVlastnosti& condition, int32_t constructionType, CardPools& pools);

class DFTableCounter {
public:
  explicit DFTableCounter(CardPools& pools) : m_pools(pools) {}
  ~DFTableCounter();
  DFTableCounter(const DFTableCounter&) = delete;
  DFTableCounter& operator=(const DFTableCounter&) = delete;

  // The base cards of a set pair within the condition.
  void BeginSets(const CKartaVlastnosti& condition, const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                 int32_t constructionType);
  void BeginAntecedent(const CKartaVlastnosti& antecedent);
  // Both tables of the current set pair and antecedent with the succedent.
  void Fill(const CKartaVlastnosti& succedent, CDFCetnost& pair) const;

private:
  void ReleaseBases();
  // condition ∧ set: the set itself within every row, else a card from
  // the pools in `own`.
  const CKartaVlastnosti* Within(const CKartaVlastnosti& condition, const CKartaVlastnosti& set,
                                 std::unique_ptr<CKartaVlastnosti>& own) const;

  CardPools& m_pools;
  // The bases of the current set pair, lent or held in m_own1 and m_own2.
  const CKartaVlastnosti* m_base1 = nullptr;
  const CKartaVlastnosti* m_base2 = nullptr;
  std::unique_ptr<CKartaVlastnosti> m_own1;
  std::unique_ptr<CKartaVlastnosti> m_own2;
  std::span<const uint32_t> m_words1;
  std::span<const uint32_t> m_words2;
  int32_t m_n1 = 0;
  int32_t m_n2 = 0;
  // A base holds every row (a dense card of all ones).
  bool m_base1All = false;
  bool m_base2All = false;
  const CKartaVlastnosti* m_antecedent = nullptr;
  int32_t m_antecedent1 = 0;
  int32_t m_antecedent2 = 0;
  // The antecedent's words when the fused pass applies; else empty.
  std::span<const uint32_t> m_antecedentWords;
  // The antecedent is every row (a full card of the bases' size).
  bool m_antecedentAll = false;
};

} // namespace zelkor
