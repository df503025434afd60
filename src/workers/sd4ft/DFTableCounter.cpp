#include "workers/sd4ft/DFTableCounter.h"

#include <memory>

#include "model/cards/BitKernels.h"
#include "model/cards/CKartaFull.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "model/cards/CardCounting.h"
#include "workers/setdiff/SetPairBases.h"

namespace zelkor {

CFTCetnost FourFoldFromCounts(int32_t n, int32_t nA, int32_t nS, int32_t a) {
  const int32_t c = nS - a;
  return CFTCetnost(a, nA - a, c, n - c - nA);
}

namespace {

// The words of a dense bit string; empty for any other card.
std::span<const uint32_t> DenseWords(const CKartaVlastnosti& card) {
  const CKartaVlastnostiBit* bits = CKartaVlastnostiBit::Cast(card);
  return bits == nullptr || bits->IsSparse() ? std::span<const uint32_t>() : bits->GetWords();
}

// The table of antecedent A and succedent S within base X, on copies.
CFTCetnost FillFourFoldTable(const CKartaVlastnosti& antecedent, const CKartaVlastnosti& succedent,
                             const CKartaVlastnosti& base, CardPools& pools) {
  std::unique_ptr<CKartaVlastnosti> a = CKartaVlastnosti::Create(pools, &antecedent);
  std::unique_ptr<CKartaVlastnosti> s = CKartaVlastnosti::Create(pools, &succedent);
  a->And(base);
  s->And(base);
  const int32_t nA = a->Count();
  const int32_t nS = s->Count();
  a->And(*s);
  const CFTCetnost table = FourFoldFromCounts(base.Count(), nA, nS, a->Count());
  CKartaVlastnosti::Release(pools, std::move(a));
  CKartaVlastnosti::Release(pools, std::move(s));
  return table;
}

// A dense card that holds every one of its rows (`count` is its count).
bool HoldsEveryRow(const CKartaVlastnosti& card, int32_t count) {
  const CKartaVlastnostiBit* bits = CKartaVlastnostiBit::Cast(card);
  return bits != nullptr && !bits->IsSparse() && count == bits->GetLength();
}

// A full card over the rows of `words` words of dense cards.
bool IsAllRows(const CKartaVlastnosti& card, std::size_t words) {
  const CKartaFull* full = CKartaFull::Cast(card);
  return full != nullptr && static_cast<std::size_t>(CKartaVlastnostiBit::GetWordCount(full->GetLength())) == words;
}

} // namespace

void FillDFTables(CDFCetnost& pair, const CKartaVlastnosti& antecedent, const CKartaVlastnosti& succedent,
                  const CKartaVlastnosti& firstSet, const CKartaVlastnosti& secondSet,
                  const CKartaVlastnosti& condition, int32_t constructionType, CardPools& pools) {
  std::unique_ptr<CKartaVlastnosti> base = CKartaVlastnosti::Create(pools, &condition);
  base->And(firstSet);
  pair.First() = FillFourFoldTable(antecedent, succedent, *base, pools);
  base->Assign(condition);
  RestrictToSecondSet(*base, firstSet, secondSet, constructionType);
  pair.Second() = FillFourFoldTable(antecedent, succedent, *base, pools);
  CKartaVlastnosti::Release(pools, std::move(base));
}

DFTableCounter::~DFTableCounter() { ReleaseBases(); }

void DFTableCounter::ReleaseBases() {
  CKartaVlastnosti::Release(m_pools, std::move(m_own1));
  CKartaVlastnosti::Release(m_pools, std::move(m_own2));
}

const CKartaVlastnosti* DFTableCounter::Within(const CKartaVlastnosti& condition, const CKartaVlastnosti& set,
                                               std::unique_ptr<CKartaVlastnosti>& own) const {
  const CKartaVlastnostiBit* bits = CKartaVlastnostiBit::Cast(set);
  const CKartaFull* full = CKartaFull::Cast(condition);
  // Within every row the set is its own base: lent, not copied.
  if (bits != nullptr && full != nullptr && full->GetLength() == bits->GetLength())
    return &set;
  if (bits != nullptr && condition.GetKind() == CKartaVlastnosti::kKindBit) {
    // One pass, counted in it.
    own = CKartaVlastnosti::Create(m_pools, CKartaVlastnosti::kKindBit, bits->GetLength(), false);
    static_cast<CKartaVlastnostiBit&>(*own).AssignAnd(condition, set);
    return own.get();
  }
  own = CKartaVlastnosti::Create(m_pools, &condition);
  own->And(set);
  return own.get();
}

void DFTableCounter::BeginSets(const CKartaVlastnosti& condition, const CKartaVlastnosti& firstSet,
                               const CKartaVlastnosti& secondSet, int32_t constructionType) {
  ReleaseBases();
  m_base1 = Within(condition, firstSet, m_own1);
  if (constructionType == kDFConstructionSimple) {
    m_base2 = Within(condition, secondSet, m_own2);
  } else {
    m_own2 = CKartaVlastnosti::Create(m_pools, &condition);
    RestrictToSecondSet(*m_own2, firstSet, secondSet, constructionType);
    m_base2 = m_own2.get();
  }
  m_n1 = m_base1->Count();
  m_n2 = m_base2->Count();
  m_words1 = DenseWords(*m_base1);
  m_words2 = DenseWords(*m_base2);
  m_base1All = HoldsEveryRow(*m_base1, m_n1);
  m_base2All = HoldsEveryRow(*m_base2, m_n2);
  m_antecedent = nullptr;
  m_antecedentWords = {};
  m_antecedentAll = false;
}

void DFTableCounter::BeginAntecedent(const CKartaVlastnosti& antecedent) {
  m_antecedent = &antecedent;
  // The fused pass needs every card dense and of one size. An empty
  // antecedent (every row) takes the succedent's own words in its place:
  // s & s & x is s & x.
  const std::span<const uint32_t> words = DenseWords(antecedent);
  m_antecedentAll = words.empty() && IsAllRows(antecedent, m_words1.size());
  const bool fused = !words.empty() && words.size() == m_words1.size() && words.size() == m_words2.size();
  m_antecedentWords = fused ? words : std::span<const uint32_t>();
  if (!fused) {
    m_antecedent1 = CountAnd(antecedent, *m_base1);
    m_antecedent2 = CountAnd(antecedent, *m_base2);
    return;
  }
  // The antecedent within both bases in one pass of the same kernel.
  uint64_t counts[4];
  ActiveBitCountKernels().countFourFold(words.data(), words.data(), m_words1.data(), m_words2.data(), words.size(),
                                        counts);
  m_antecedent1 = static_cast<int32_t>(counts[0]);
  m_antecedent2 = static_cast<int32_t>(counts[1]);
}

void DFTableCounter::Fill(const CKartaVlastnosti& succedent, CDFCetnost& pair) const {
  const std::span<const uint32_t> s = DenseWords(succedent);
  const std::span<const uint32_t> a = m_antecedentAll ? s : m_antecedentWords;
  if (!a.empty() && s.size() == a.size() && s.size() == m_words1.size() && s.size() == m_words2.size()) {
    // The usual case, every card dense: one pass for all four counts. A
    // base of every row takes the succedent's words in its place (s & x is
    // s), so the pass reads one card less.
    const uint32_t* x1 = m_base1All ? s.data() : m_words1.data();
    const uint32_t* x2 = m_base2All ? s.data() : m_words2.data();
    uint64_t counts[4];
    ActiveBitCountKernels().countFourFold(s.data(), a.data(), x1, x2, s.size(), counts);
    pair.First() =
        FourFoldFromCounts(m_n1, m_antecedent1, static_cast<int32_t>(counts[0]), static_cast<int32_t>(counts[2]));
    pair.Second() =
        FourFoldFromCounts(m_n2, m_antecedent2, static_cast<int32_t>(counts[1]), static_cast<int32_t>(counts[3]));
    return;
  }
  pair.First() = FourFoldFromCounts(m_n1, m_antecedent1, CountAnd(succedent, *m_base1),
                                    CountAnd(*m_antecedent, succedent, *m_base1));
  pair.Second() = FourFoldFromCounts(m_n2, m_antecedent2, CountAnd(succedent, *m_base2),
                                     CountAnd(*m_antecedent, succedent, *m_base2));
}

} // namespace zelkor
