// The attributes of one clustering, one per vector position, with the
// per-attribute terms of the entropy and mutability distances. Those terms,
// like each literal's centre type, weight and category count, depend on the
// attribute alone, so they are read once when the set is made rather than
// through the literal for every pair of vectors compared.
#pragma once

#include "counting/MCLiteralView.h"

#include <cstdint>
#include <vector>

namespace zelkor {

class MCAttributeSet {
public:
  MCAttributeSet() = default;
  // The literals are borrowed; they outlive the set.
  explicit MCAttributeSet(std::vector<const MCLiteralView*> literals);

  int32_t GetCount() const { return static_cast<int32_t>(m_literals.size()); }
  bool IsEmpty() const { return m_literals.empty(); }
  const MCLiteralView& GetAt(int32_t index) const { return *m_literals[static_cast<size_t>(index)]; }

  // The literal's tsMCCenterType ID, working weight and K, as read at the start.
  int32_t GetCenterTypeID(int32_t index) const { return m_centerTypeIDs[static_cast<size_t>(index)]; }
  double GetWorkingWeight(int32_t index) const { return m_workingWeights[static_cast<size_t>(index)]; }
  int32_t GetCategoryCount(int32_t index) const { return m_categoryCounts[static_cast<size_t>(index)]; }
  // The same centre types and weights, one per attribute in set order, for
  // loops that compare many vectors.
  const int32_t* GetCenterTypeIDs() const { return m_centerTypeIDs.data(); }
  const double* GetWorkingWeights() const { return m_workingWeights.data(); }

  // -(sum of f_j log f_j) / log K over the categories with a share not equal
  // to 0; undefined for K = 1.
  double GetEntropyTerm(int32_t index) const { return m_entropyTerms[static_cast<size_t>(index)]; }
  // K / (K - 1) * (1 - sum of f_j^2) over the same categories; undefined for K = 1.
  double GetMutabilityTerm(int32_t index) const { return m_mutabilityTerms[static_cast<size_t>(index)]; }

private:
  std::vector<const MCLiteralView*> m_literals;
  std::vector<int32_t> m_centerTypeIDs;
  std::vector<double> m_workingWeights;
  std::vector<int32_t> m_categoryCounts;
  std::vector<double> m_entropyTerms;
  std::vector<double> m_mutabilityTerms;
};

} // namespace zelkor
