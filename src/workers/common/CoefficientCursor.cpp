#include "workers/common/CoefficientCursor.h"

#include <algorithm>

#include "schema/system/BuiltInRows.h"

namespace zelkor {
namespace {

// Coefficients never hold fewer than one category.
int32_t Lo(const CoefficientRule& rule) { return std::max(rule.minLen, 1); }

} // namespace

int32_t LongestCoefficient(const CoefficientRule& rule) {
  return std::max(0, std::min(rule.maxLen, rule.categoryCount));
}

namespace {

// n categories, lengths lo to hi (hi capped at n).
struct WalkLimits {
  int32_t n;
  int32_t lo;
  int32_t hi;
};

WalkLimits LimitsOf(const CoefficientRule& rule) {
  return {rule.categoryCount, Lo(rule), LongestCoefficient(rule)};
}

} // namespace

void CoefficientCursor::ResetCoefficient() {
  m_indices.clear();
  m_rightPhase = false;
}

void CoefficientCursor::ReserveFor(const CoefficientRule& rule) {
  m_indices.reserve(static_cast<size_t>(std::max(rule.categoryCount, 1)));
}

void CoefficientCursor::StartRun(int32_t first, int32_t length, int32_t step, int32_t n) {
  ResetCoefficient();
  for (int32_t i = 0; i < length; ++i)
    AppendCategory(((first + i * step) % n + n) % n);
}

bool CoefficientCursor::HasNextCoefficient(const CoefficientRule& rule) const {
  if (m_leader != nullptr)
    return m_indices.empty() && !m_leader->m_indices.empty();
  switch (static_cast<GaceType>(rule.gaceType)) {
    case GaceType::Positive:
    case GaceType::Negative: return TypeHasNext(rule);
    case GaceType::Both:
      // The positive pass is followed by the negated one.
      return m_negated ? TypeHasNext(rule) : TypeHasNext(rule) || !m_indices.empty();
  }
  return false;
}

void CoefficientCursor::AdvanceCoefficient(const CoefficientRule& rule) {
  if (m_leader != nullptr) {
    if (m_indices.empty())
      for (int32_t index : m_leader->m_indices)
        AppendCategory(index);
    return;
  }
  switch (static_cast<GaceType>(rule.gaceType)) {
    case GaceType::Positive:
    case GaceType::Negative: TypeAdvance(rule); return;
    case GaceType::Both:
      if (!m_negated && !TypeHasNext(rule)) {
        ResetCoefficient();
        SetNegated(true);
      }
      TypeAdvance(rule);
      return;
  }
}

bool CoefficientCursor::TypeHasNext(const CoefficientRule& rule) const {
  const bool empty = m_indices.empty();
  const int32_t a = GetLength();
  const int32_t hi = LongestCoefficient(rule);
  switch (static_cast<CoefficientType>(rule.coefficientType)) {
    case CoefficientType::Subset: return SubsetHasNext(rule);
    case CoefficientType::OneCategory: return empty && rule.selected >= 0;
    case CoefficientType::Sequence: return SequenceHasNext(rule);
    case CoefficientType::Cuts: return CutsHasNext(rule);
    case CoefficientType::LeftCut:
    case CoefficientType::RightCut: return empty ? Lo(rule) <= hi : a < hi;
    case CoefficientType::BooleanTrue: return empty && rule.firstTrue >= 0;
    case CoefficientType::BooleanFalse: return empty && rule.firstFalse >= 0;
    case CoefficientType::BooleanBoth:
      return empty ? rule.firstTrue >= 0 || rule.firstFalse >= 0
                   : m_indices.front() == rule.firstTrue && rule.firstFalse >= 0;
    case CoefficientType::CyclicalSequence: return CyclicalHasNext(rule);
  }
  return false;
}

void CoefficientCursor::TypeAdvance(const CoefficientRule& rule) {
  const int32_t n = rule.categoryCount;
  switch (static_cast<CoefficientType>(rule.coefficientType)) {
    case CoefficientType::Subset: SubsetAdvance(rule); return;
    case CoefficientType::OneCategory:
      if (m_indices.empty() && rule.selected >= 0)
        AppendCategory(rule.selected);
      return;
    case CoefficientType::Sequence: SequenceAdvance(rule); return;
    case CoefficientType::Cuts: CutsAdvance(rule); return;
    case CoefficientType::LeftCut:
      if (m_indices.empty())
        StartRun(0, Lo(rule), 1, n);
      else
        AppendCategory(m_indices.back() + 1);
      return;
    case CoefficientType::RightCut:
      if (m_indices.empty())
        StartRun(n - 1, Lo(rule), -1, n);
      else
        AppendCategory(m_indices.back() - 1);
      return;
    case CoefficientType::BooleanTrue: BooleanAdvance(rule.firstTrue); return;
    case CoefficientType::BooleanFalse: BooleanAdvance(rule.firstFalse); return;
    case CoefficientType::BooleanBoth:
      BooleanAdvance(m_indices.empty() && rule.firstTrue >= 0 ? rule.firstTrue : rule.firstFalse);
      return;
    case CoefficientType::CyclicalSequence: CyclicalAdvance(rule); return;
  }
}

void CoefficientCursor::BooleanAdvance(int32_t index) {
  ResetCoefficient();
  if (index >= 0)
    AppendCategory(index);
}

// Subsets with lo <= a <= hi in lexicographic order of their index lists.
bool CoefficientCursor::SubsetHasNext(const CoefficientRule& rule) const {
  const auto [n, lo, hi] = LimitsOf(rule);
  const int32_t a = GetLength();
  if (a == 0)
    return lo <= hi;
  if (m_indices.back() < n - 1 && a < hi)
    return true;
  // Keep indices 0..m-1, raise index m by one and fill up to lo.
  for (int32_t m = a - 1; m >= 0; --m) {
    const int32_t raised = m_indices[static_cast<size_t>(m)] + 1;
    if (raised <= n - 1 && m + 1 + (n - 1 - raised) >= lo)
      return true;
  }
  return false;
}

void CoefficientCursor::SubsetAdvance(const CoefficientRule& rule) {
  const auto [n, lo, hi] = LimitsOf(rule);
  do {
    const int32_t a = GetLength();
    const int32_t b = GetLastCategoryIndex();
    if (b < n - 1 && a < hi) {
      AppendCategory(b + 1);
    } else if (b < n - 1 && a >= lo) {
      RemoveLastCategory();
      AppendCategory(b + 1);
    } else {
      RemoveLastCategory();
      const int32_t x = GetLastCategoryIndex();
      if (x >= 0)
        RemoveLastCategory();
      AppendCategory(x + 1);
    }
  } while (GetLength() < lo);
}

bool CoefficientCursor::SequenceHasNext(const CoefficientRule& rule) const {
  const auto [n, lo, hi] = LimitsOf(rule);
  const int32_t a = GetLength();
  if (a == 0)
    return lo <= hi;
  const int32_t c0 = m_indices.front();
  return (a < hi && c0 + a < n) || c0 + 1 + lo <= n;
}

void CoefficientCursor::SequenceAdvance(const CoefficientRule& rule) {
  const int32_t n = rule.categoryCount;
  const int32_t a = GetLength();
  if (a == 0)
    StartRun(0, Lo(rule), 1, n);
  else if (a < LongestCoefficient(rule) && m_indices.back() + 1 < n)
    AppendCategory(m_indices.back() + 1);
  else
    StartRun(m_indices.front() + 1, Lo(rule), 1, n);
}

// Runs from every start, wrapping after the last category. The run of all
// n categories is the same set from every start: only the first start
// reaches it.
namespace {
int32_t CyclicalLongestFrom(const CoefficientRule& rule, int32_t start) {
  const int32_t hi = LongestCoefficient(rule);
  return start == 0 ? hi : std::min(hi, rule.categoryCount - 1);
}
} // namespace

bool CoefficientCursor::CyclicalHasNext(const CoefficientRule& rule) const {
  const int32_t n = rule.categoryCount;
  const int32_t lo = Lo(rule);
  const int32_t a = GetLength();
  if (a == 0)
    return lo <= LongestCoefficient(rule);
  const int32_t c0 = m_indices.front();
  return a < CyclicalLongestFrom(rule, c0) || (c0 + 1 < n && lo <= CyclicalLongestFrom(rule, c0 + 1));
}

void CoefficientCursor::CyclicalAdvance(const CoefficientRule& rule) {
  const int32_t n = rule.categoryCount;
  const int32_t a = GetLength();
  if (a == 0)
    StartRun(0, Lo(rule), 1, n);
  else if (a < CyclicalLongestFrom(rule, m_indices.front()))
    AppendCategory((m_indices.back() + 1) % n);
  else
    StartRun(m_indices.front() + 1, Lo(rule), 1, n);
}

// Left cuts stop one short of all categories, so the full set comes once,
// as a right cut.
bool CoefficientCursor::CutsHasNext(const CoefficientRule& rule) const {
  const int32_t hi = LongestCoefficient(rule);
  if (!m_rightPhase)
    return Lo(rule) <= hi;
  return GetLength() < hi;
}

void CoefficientCursor::CutsAdvance(const CoefficientRule& rule) {
  const int32_t n = rule.categoryCount;
  const int32_t leftLongest = std::min(LongestCoefficient(rule), n - 1);
  const int32_t a = GetLength();
  if (m_rightPhase) {
    AppendCategory(m_indices.back() - 1);
  } else if (a == 0 && Lo(rule) <= leftLongest) {
    StartRun(0, Lo(rule), 1, n);
  } else if (a > 0 && a < leftLongest) {
    AppendCategory(m_indices.back() + 1);
  } else {
    StartRun(n - 1, Lo(rule), -1, n);
    m_rightPhase = true;
  }
}

} // namespace zelkor
