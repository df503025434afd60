/*
 * Measures how far apart two value vectors are under one of six measures picked by ID. Both public
 * functions go through Distance, which checks the vector lengths once so that the measure helpers
 * can index up to the set's count unchecked; they differ only in whether roots are taken.
 * MCCentreDistances adds a quicker route for one row against many centres: SetCentres must run
 * first, and it decides whether a flat copy is used or each call goes back through Distance.
 */
#include "hypotheses/MCDistance.h"

#include <algorithm>
#include <cmath>

#include "core/arrays/CDoubleArray.h"
#include "core/values/Numbers.h"
#include "hypotheses/MCAttributeSet.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

namespace {

constexpr int32_t kMean = static_cast<int32_t>(MCCenterType::CatMean);
constexpr int32_t kModus = static_cast<int32_t>(MCCenterType::CatModus);

bool Equal(double a, double b) { return DoublesEqual(a, b); }

// The values at the set's positions are all 0.
bool IsZeroOver(const CDoubleArray& vector, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (!Equal(vector[i], 0))
      return false;
  }
  return true;
}

double EuclideanSum(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set) {
  return MCEuclideanSum(x.GetData(), y.GetData(), set, set.GetCount());
}

// The sum of p_i^2 of the cosine measure; a mode attribute that matches
// counts 1 / (the number of values of y).
double CosineSquares(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set) {
  double sum = 0;
  // The divisor cannot be 0 here: an empty set makes both vectors count as zero, so Cosine returns
  // before this call. With two values in y, a matching mode attribute adds 0.5 * 0.5 = 0.25.
  const double matchShare = 1.0 / static_cast<double>(y.GetSize());
  for (int32_t i = 0; i < set.GetCount(); ++i) {
    double p = 0;
    const int32_t centerType = set.GetCenterTypeID(i);
    if (centerType == kMean)
      p = x[i] * y[i];
    else if (centerType == kModus && Equal(x[i], y[i]))
      p = matchShare;
    sum += p * p;
  }
  return sum;
}

// 0 for two zero vectors, 1 when one of them is zero; otherwise 1 - root of
// the squares (or the squares themselves when takeRoot is off).
double Cosine(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set, bool takeRoot) {
  const bool xZero = IsZeroOver(x, set.GetCount());
  const bool yZero = IsZeroOver(y, set.GetCount());
  if (xZero && yZero)
    return 0;
  if (xZero || yZero)
    return 1;
  const double squares = CosineSquares(x, y, set);
  // The root grows with its argument, so leaving it out keeps the order of candidates: squares of
  // 0.25 and 0.36 give 0.5 and 0.4 with the root, 0.75 and 0.64 without.
  return 1 - (takeRoot ? std::sqrt(squares) : squares);
}

double SimpleMatchDistance(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set) {
  double matches = 0;
  for (int32_t i = 0; i < set.GetCount(); ++i) {
    if (Equal(x[i], y[i]))
      matches += 1;
  }
  return 1 - matches / set.GetCount();
}

double EskinDistance(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set) {
  double similarity = 0;
  for (int32_t i = 0; i < set.GetCount(); ++i) {
    // Converting before the multiplication keeps the square out of integer arithmetic, where a
    // large category count could overflow.
    const double kSquared = static_cast<double>(set.GetCategoryCount(i)) * set.GetCategoryCount(i);
    similarity += Equal(x[i], y[i]) ? 1.0 : kSquared / (kSquared + 2);
  }
  // Identical vectors score 1 per attribute and give 0. With two attributes, one matching and one
  // differing over 3 categories, the similarity is 1 + 9/11 and the distance 2 / (20/11) - 1 =
  // 0.1.
  return set.GetCount() / similarity - 1;
}

// 1 - (sum of the matching attributes' terms) / n.
template <class Term>
double MatchedTermDistance(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set, Term term) {
  double sum = 0;
  for (int32_t i = 0; i < set.GetCount(); ++i) {
    if (Equal(x[i], y[i]))
      sum += term(i);
  }
  // Differing attributes still count in the divisor: matching terms 0.8 and 0.4 among three
  // attributes give 1 - 1.2 / 3 = 0.6.
  return 1 - sum / set.GetCount();
}

double VariableEntropyDistance(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set) {
  return MatchedTermDistance(x, y, set, [&](int32_t i) { return set.GetEntropyTerm(i); });
}

double VariableMutabilityDistance(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set) {
  return MatchedTermDistance(x, y, set, [&](int32_t i) { return set.GetMutabilityTerm(i); });
}

// The distance with or without the square roots of the first two measures.
double Distance(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set, int32_t distanceTypeID,
                bool takeRoot) {
  if (x.GetSize() < set.GetCount() || y.GetSize() < set.GetCount())
    return kUndefinedValue;
  switch (static_cast<MCDistanceType>(distanceTypeID)) {
    case MCDistanceType::Euclidean: {
      const double sum = EuclideanSum(x, y, set);
      return takeRoot ? std::sqrt(sum) : sum;
    }
    case MCDistanceType::Cosinus: return Cosine(x, y, set, takeRoot);
    case MCDistanceType::SimpleMatch: return SimpleMatchDistance(x, y, set);
    case MCDistanceType::Eskin: return EskinDistance(x, y, set);
    case MCDistanceType::VariableEntropy: return VariableEntropyDistance(x, y, set);
    case MCDistanceType::VariableMutability: return VariableMutabilityDistance(x, y, set);
  }
  return kUndefinedValue;
}

} // namespace

void MCCentreDistances::SetCentres(const std::vector<const CDoubleArray*>& centres) {
  const int32_t n = m_set.GetCount();
  // Only the pointers are kept, so the centres must outlive any later GetPlain call.
  m_centres = centres;
  // One centre shorter than the set turns the flat copy off for the whole list, because the copy
  // below reads n values from each.
  m_dense = m_distanceTypeID == static_cast<int32_t>(MCDistanceType::Euclidean) &&
            std::all_of(centres.begin(), centres.end(), [n](const CDoubleArray* centre) { return centre->GetSize() >= n; });
  m_values.clear();
  if (!m_dense)
    return;
  // Centre c starts at c * n, the offset Get relies on; with n = 3, centre 2 starts at 6. A centre
  // changed afterwards needs a new SetCentres call for Get to see it here.
  for (const CDoubleArray* centre : centres)
    m_values.insert(m_values.end(), centre->GetData(), centre->GetData() + n);
}

double MCCentreDistances::GetPlain(const CDoubleArray& x, int32_t centre) const {
  return ComputeMCAssignDistance(x, *m_centres[static_cast<size_t>(centre)], m_set, m_distanceTypeID);
}

double ComputeMCDistance(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set,
                         int32_t distanceTypeID) {
  return Distance(x, y, set, distanceTypeID, true);
}

double ComputeMCAssignDistance(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set,
                               int32_t distanceTypeID) {
  return Distance(x, y, set, distanceTypeID, false);
}

} // namespace zelkor
