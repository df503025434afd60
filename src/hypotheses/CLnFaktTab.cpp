/*
 * Keeps a growing table of logarithms of factorials and computes a Beta density from it. The
 * density adds and subtracts logarithms and takes the exponential once at the end, so no large
 * factorial is ever formed.
 */
#include "hypotheses/CLnFaktTab.h"

#include "hypotheses/KernelNumbers.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace zelkor {

bool CLnFaktTab::EnsureSize(int32_t n) {
  if (m_values && n <= m_count) {
    return true;
  }
  m_values.reset();
  const int32_t size = n < 0 ? 0 : n;
  std::unique_ptr<double[]> values(new (std::nothrow) double[static_cast<size_t>(size) + 1]);
  if (!values) {
    return false;
  }
  values[0] = 0.0;
  for (int32_t k = 1; k <= size; ++k) {
    values[k] = values[k - 1] + std::log(static_cast<double>(k));
  }
  m_values = std::move(values);
  m_count = size;
  return true;
}

double CLnFaktTab::EntryOrZero(int64_t j) const { return j < 1 ? 0.0 : m_values[j]; }

double CLnFaktTab::BetaDensity(double t, int32_t alpha, int32_t beta) const {
  const int64_t top = static_cast<int64_t>(alpha) + beta - 1;
  // For alpha 3 and beta 2 the entries used are 4!, 2! and 1!, which makes lnB equal to ln 12.
  // When no index is above 0, EntryOrZero reads nothing and the table may be empty.
  const int64_t highest = std::max({top, static_cast<int64_t>(alpha) - 1, static_cast<int64_t>(beta) - 1});
  if (highest > 0 && (!m_values || highest > m_count)) {
    return kUndefinedValue;
  }
  const double lnB =
      EntryOrZero(top) - EntryOrZero(static_cast<int64_t>(alpha) - 1) - EntryOrZero(static_cast<int64_t>(beta) - 1);
  const double lnT = t <= 0.0 ? -100.0 : std::log(t);
  const double lnOneMinusT = t >= 1.0 ? -100.0 : std::log(1.0 - t);
  return std::exp((alpha - 1.0) * lnT + lnB + (beta - 1.0) * lnOneMinusT);
}

} // namespace zelkor
