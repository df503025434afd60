// Table of ln k! for k = 0..N, grown on demand. The binomial bound and Fisher
// quantifiers read their factorials from it as logarithms, never multiplied out.
#pragma once

#include <cstdint>
#include <memory>

namespace zelkor {

class CLnFaktTab {
public:
  CLnFaktTab() = default;
  CLnFaktTab(const CLnFaktTab&) = delete;
  CLnFaktTab& operator=(const CLnFaktTab&) = delete;

  // Makes entries 0..n available. A larger n reallocates and recomputes the
  // whole table (entry k = entry k-1 + ln k); a smaller one changes nothing.
  // false when the allocation fails: the table is then empty and the next call
  // allocates again.
  [[nodiscard]] bool EnsureSize(int32_t n);

  // Highest k held (0 when empty, check HasEntries).
  int32_t GetSize() const { return m_count; }
  bool HasEntries() const { return m_values != nullptr; }

  // ln k!; the caller keeps 0 <= k <= GetSize() on a filled table.
  double LnFakt(int32_t k) const { return m_values[k]; }

  // Density of Beta(alpha, beta) at t from the table's entries; ln 0 is taken
  // as -100 so both ends stay finite. The undefined value when the table does
  // not reach alpha + beta - 1.
  double BetaDensity(double t, int32_t alpha, int32_t beta) const;

private:
  // ln j! for the density, 0 below 1.
  double EntryOrZero(int64_t j) const;

  int32_t m_count = 0;
  std::unique_ptr<double[]> m_values;
};

} // namespace zelkor
