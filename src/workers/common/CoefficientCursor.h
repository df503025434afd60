// The walk of one literal position through the coefficients its literal
// setting allows: the coefficient is a list of indices into the setting's
// category list (0 .. n-1). The walk only moves indices; a literal that
// keeps a card per category overrides the three hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelkor {

// What a literal setting allows, in indices of its category list.
struct CoefficientRule {
  int32_t coefficientType = 0; // CoefficientType code
  int32_t gaceType = 1;        // GaceType code
  int32_t minLen = 1;          // lo
  int32_t maxLen = 1;          // hi
  int32_t categoryCount = 0;   // n
  int32_t selected = -1;       // OneCategory: the category to take, -1 none
  int32_t firstTrue = -1;      // the first category of bool type True, -1 none
  int32_t firstFalse = -1;     // the first category of bool type False, -1 none
};

class CoefficientCursor {
public:
  CoefficientCursor() = default;
  CoefficientCursor(const CoefficientCursor&) = delete;
  CoefficientCursor& operator=(const CoefficientCursor&) = delete;
  virtual ~CoefficientCursor() = default;

  // Another coefficient would follow; nothing changes. A cursor following
  // a leader (linked coefficients) takes the leader's coefficient once.
  bool HasNextCoefficient(const CoefficientRule& rule) const;
  // The next coefficient (from the empty one: the first).
  void AdvanceCoefficient(const CoefficientRule& rule);
  // Linked coefficients: only the leader enumerates, this cursor copies it.
  void FollowLeader(const CoefficientCursor* leader) { m_leader = leader; }

  const std::vector<int32_t>& Indices() const { return m_indices; }
  int32_t GetLength() const { return static_cast<int32_t>(m_indices.size()); }
  int32_t GetCategoryIndex(int32_t i) const { return m_indices[static_cast<size_t>(i)]; }
  int32_t GetLastCategoryIndex() const { return m_indices.empty() ? -1 : m_indices.back(); }
  bool IsNegated() const { return m_negated; }

  virtual void AppendCategory(int32_t index) { m_indices.push_back(index); }
  virtual void RemoveLastCategory() { m_indices.pop_back(); }
  // The empty coefficient, left phase of the cuts.
  virtual void ResetCoefficient();
  virtual void SetNegated(bool negated) { m_negated = negated; }

protected:
  // Room for the longest coefficient, so that walking allocates nothing.
  void ReserveFor(const CoefficientRule& rule);

private:
  bool TypeHasNext(const CoefficientRule& rule) const;
  void TypeAdvance(const CoefficientRule& rule);
  bool SubsetHasNext(const CoefficientRule& rule) const;
  void SubsetAdvance(const CoefficientRule& rule);
  bool SequenceHasNext(const CoefficientRule& rule) const;
  void SequenceAdvance(const CoefficientRule& rule);
  bool CyclicalHasNext(const CoefficientRule& rule) const;
  void CyclicalAdvance(const CoefficientRule& rule);
  bool CutsHasNext(const CoefficientRule& rule) const;
  void CutsAdvance(const CoefficientRule& rule);
  void BooleanAdvance(int32_t index);
  // Empties the coefficient and appends `length` indices from `first`,
  // stepping by `step`, modulo n.
  void StartRun(int32_t first, int32_t length, int32_t step, int32_t n);

  std::vector<int32_t> m_indices;
  bool m_rightPhase = false;
  bool m_negated = false;
  const CoefficientCursor* m_leader = nullptr;
};

// The longest coefficient the rule's walk reaches: hi capped at n.
int32_t LongestCoefficient(const CoefficientRule& rule);

} // namespace zelkor
