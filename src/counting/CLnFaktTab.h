// Table of ln k! for k = 0..N, grown on demand. The binomial bound and Fisher
// quantifiers read their factorials from it as logarithms, never multiplied out.
//
// One table is shared by every worker thread: a growth takes a lock, fills a
// larger copy and then publishes it, and the copies it replaces stay alive
// with the table, so a thread still reading an older copy never reads freed
// memory, and readers take no lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zelkor {

class CLnFaktTab {
public:
  CLnFaktTab() = default;
  CLnFaktTab(const CLnFaktTab&) = delete;
  CLnFaktTab& operator=(const CLnFaktTab&) = delete;

  // Makes entries 0..n available (at least doubling the table when it must
  // grow, so that growth in small steps stays cheap); a smaller n changes
  // nothing. False when the allocation fails: the entries held before stay.
  [[nodiscard]] bool EnsureSize(int32_t n);

  // Highest k held (0 when empty, check HasEntries).
  int32_t GetSize() const;
  bool HasEntries() const { return m_current.load(std::memory_order_acquire) != nullptr; }

  // ln k!; the caller keeps 0 <= k <= GetSize() on a filled table.
  double LnFakt(int32_t k) const { return m_current.load(std::memory_order_acquire)->values[k]; }

  // Density of Beta(alpha, beta) at t from the table's entries; ln 0 is taken
  // as -100 so both ends stay finite. The undefined value when the table does
  // not reach alpha + beta - 1.
  double BetaDensity(double t, int32_t alpha, int32_t beta) const;

private:
  struct Entries {
    int32_t count = 0;
    std::unique_ptr<double[]> values;
  };

  std::mutex m_growth;
  // Every copy made, the current one last; guarded by m_growth.
  std::vector<std::unique_ptr<Entries>> m_copies;
  std::atomic<const Entries*> m_current{nullptr};
};

} // namespace zelkor
