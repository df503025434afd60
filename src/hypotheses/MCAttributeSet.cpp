#include "hypotheses/MCAttributeSet.h"

#include <cmath>

#include "core/Numbers.h"

namespace zelkor {

namespace {

double EntropyTerm(const MCLiteralView& literal) {
  const int32_t k = literal.GetCategoryCount();
  double sum = 0;
  for (int32_t j = 0; j < k; ++j) {
    const double share = literal.GetCategoryShare(j);
    if (!DoublesEqual(share, 0))
      sum += share * std::log(share);
  }
  return -sum / std::log(static_cast<double>(k));
}

double MutabilityTerm(const MCLiteralView& literal) {
  const int32_t k = literal.GetCategoryCount();
  double sumOfSquares = 0;
  for (int32_t j = 0; j < k; ++j) {
    const double share = literal.GetCategoryShare(j);
    if (!DoublesEqual(share, 0))
      sumOfSquares += share * share;
  }
  return static_cast<double>(k) / static_cast<double>(k - 1) * (1 - sumOfSquares);
}

} // namespace

MCAttributeSet::MCAttributeSet(std::vector<const MCLiteralView*> literals) : m_literals(std::move(literals)) {
  m_entropyTerms.reserve(m_literals.size());
  m_mutabilityTerms.reserve(m_literals.size());
  for (const MCLiteralView* literal : m_literals) {
    m_entropyTerms.push_back(EntropyTerm(*literal));
    m_mutabilityTerms.push_back(MutabilityTerm(*literal));
  }
}

} // namespace zelkor
