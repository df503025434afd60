/*
 * Keeps doubles in one contiguous vector and computes sums, extremes and lengths over it, plus the
 * in-place arithmetic that builds and scales vectors. GetNorm takes its root from
 * GetSquaredLength, and NormalizeVector, a friend, divides the stored values directly by that
 * norm. Sum, minimum, maximum and squared length give kUndefinedValue for an empty array, so
 * callers can tell "no values" from a real 0.
 */
#include "core/arrays/CDoubleArray.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/files/AppLog.h"
#include "core/values/Numbers.h"

namespace zelkor {

CDoubleArray::CDoubleArray(int32_t count) { SetSizeZeroed(count); }

// Earlier values are all dropped, not kept up to the new size; a negative count gives an empty
// array.
void CDoubleArray::SetSizeZeroed(int32_t count) { m_values.assign(static_cast<size_t>(std::max(count, 0)), 0.0); }

void CDoubleArray::SetAllZero() { std::fill(m_values.begin(), m_values.end(), 0.0); }

bool CDoubleArray::SetAt(int32_t index, double value) {
  if (index < 0 || index >= GetSize()) {
    LogError("CDoubleArray::SetAt - index " + IntToString(index) + " outside the array of " + IntToString(GetSize()));
    return false;
  }
  m_values[static_cast<size_t>(index)] = value;
  return true;
}

double CDoubleArray::GetSum() const {
  if (m_values.empty())
    return kUndefinedValue;
  return std::accumulate(m_values.begin(), m_values.end(), 0.0);
}

double CDoubleArray::GetNorm() const { return std::sqrt(GetSquaredLength()); }

double CDoubleArray::GetMin() const {
  return m_values.empty() ? kUndefinedValue : *std::min_element(m_values.begin(), m_values.end());
}

double CDoubleArray::GetMax() const {
  return m_values.empty() ? kUndefinedValue : *std::max_element(m_values.begin(), m_values.end());
}

bool CDoubleArray::IsZero() const {
  return std::all_of(m_values.begin(), m_values.end(), [](double value) { return IsNearlyZero(value); });
}

void CDoubleArray::Scale(double factor) {
  for (double& value : m_values)
    value *= factor;
}

// The loop runs to this array's size, so surplus values in a longer other vector are ignored.
void CDoubleArray::AddVector(const CDoubleArray& other) {
  assert(other.GetSize() >= GetSize() && "CDoubleArray::AddVector - the other vector is shorter");
  for (size_t i = 0; i < m_values.size(); ++i)
    m_values[i] += other.m_values[i];
}

double CDoubleArray::GetSquaredLength() const {
  if (m_values.empty())
    return kUndefinedValue;
  double sumOfSquares = 0;
  for (double value : m_values)
    sumOfSquares += value * value;
  return sumOfSquares;
}

void NormalizeVector(CDoubleArray& vector) {
  if (vector.IsEmpty())
    return;
  double norm = vector.GetNorm();
  // Leaves a vector of nearly no length as it is, since dividing by its norm would give infinities
  // or NaN. Otherwise {3, 4} has norm 5 and becomes {0.6, 0.8}.
  if (DoublesEqual(norm, 0))
    return;
  for (double& value : vector.m_values)
    value /= norm;
}

} // namespace zelkor
