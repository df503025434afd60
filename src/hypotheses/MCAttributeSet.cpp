/*
 * Computes each attribute's entropy and mutability terms from its category shares and stores them
 * beside its centre type, weight and category count. The constructor fills all vectors in one
 * pass, so one index addresses the same attribute in each.
 */
#include "hypotheses/MCAttributeSet.h"

#include <cmath>

#include "core/values/Numbers.h"

namespace zelkor {

namespace {

// The sum of term(f_j) over the attribute's categories whose share f_j is
// not equal to 0.
template <class Term>
double SumOverShares(const MCLiteralView& literal, Term term) {
  double sum = 0;
  for (int32_t j = 0; j < literal.GetCategoryCount(); ++j) {
    const double share = literal.GetCategoryShare(j);
    // Zero shares are skipped because log(0) is minus infinity and 0 times it is NaN, which would
    // spoil the sum.
    if (!DoublesEqual(share, 0))
      sum += term(share);
  }
  return sum;
}

double EntropyTerm(const MCLiteralView& literal) {
  const double sum = SumOverShares(literal, [](double share) { return share * std::log(share); });
  return -sum / std::log(static_cast<double>(literal.GetCategoryCount()));
}

double MutabilityTerm(const MCLiteralView& literal) {
  const int32_t k = literal.GetCategoryCount();
  const double sumOfSquares = SumOverShares(literal, [](double share) { return share * share; });
  // Dividing as doubles keeps the fraction: shares 0.5 and 0.5 give 2 / 1 * (1 - 0.5) = 1.
  return static_cast<double>(k) / static_cast<double>(k - 1) * (1 - sumOfSquares);
}

} // namespace

MCAttributeSet::MCAttributeSet(std::vector<const MCLiteralView*> literals) : m_literals(std::move(literals)) {
  m_entropyTerms.reserve(m_literals.size());
  m_mutabilityTerms.reserve(m_literals.size());
  for (const MCLiteralView* literal : m_literals) {
    m_centerTypeIDs.push_back(literal->GetCenterTypeID());
    m_workingWeights.push_back(literal->GetWorkingWeight());
    m_categoryCounts.push_back(literal->GetCategoryCount());
    m_entropyTerms.push_back(EntropyTerm(*literal));
    m_mutabilityTerms.push_back(MutabilityTerm(*literal));
  }
}

} // namespace zelkor
