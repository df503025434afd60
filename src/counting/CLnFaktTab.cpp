/*
 * Keeps a running sum of logarithms, so entry k holds ln k!, and evaluates a Beta density from
 * those entries. Growth runs under a mutex, while readers load one atomic pointer and stay on the
 * copy it gave them. EnsureSize must have succeeded for the highest index before an entry is read;
 * BetaDensity checks this itself and answers the undefined value when the table is too short.
 */
#include "counting/CLnFaktTab.h"

#include "counting/KernelNumbers.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace zelkor {

bool CLnFaktTab::EnsureSize(int32_t n) {
  const Entries* held = m_current.load(std::memory_order_acquire);
  if (held != nullptr && n <= held->count)
    return true;
  std::lock_guard<std::mutex> lock(m_growth);
  // Another thread may have grown the table while this one waited, so the size is tested again;
  // the mutex already orders the stores, so a relaxed load is enough.
  held = m_current.load(std::memory_order_relaxed);
  if (held != nullptr && n <= held->count)
    return true;
  int32_t size = std::max(n, 0);
  // The doubling runs in 64 bits and is capped to fit int32_t. With 100 entries held, n = 101
  // gives 200 and n = 500 gives 500.
  if (held != nullptr)
    size = static_cast<int32_t>(std::max<int64_t>(size, std::min<int64_t>(2 * int64_t{held->count}, INT32_MAX - 1)));
  auto grown = std::make_unique<Entries>();
  grown->values.reset(new (std::nothrow) double[static_cast<size_t>(size) + 1]);
  if (!grown->values)
    return false;
  int32_t from = 1;
  grown->values[0] = 0.0;
  if (held != nullptr) {
    std::copy(held->values.get(), held->values.get() + held->count + 1, grown->values.get());
    from = held->count + 1;
  }
  for (int32_t k = from; k <= size; ++k)
    grown->values[k] = grown->values[k - 1] + std::log(static_cast<double>(k));
  grown->count = size;
  // Published only after count and values are written, so a reader that acquires the pointer sees
  // a finished table.
  m_current.store(grown.get(), std::memory_order_release);
  m_copies.push_back(std::move(grown));
  return true;
}

int32_t CLnFaktTab::GetSize() const {
  const Entries* held = m_current.load(std::memory_order_acquire);
  return held == nullptr ? 0 : held->count;
}

double CLnFaktTab::BetaDensity(double t, int32_t alpha, int32_t beta) const {
  const Entries* held = m_current.load(std::memory_order_acquire);
  const int64_t top = static_cast<int64_t>(alpha) + beta - 1;
  const int64_t highest = std::max({top, static_cast<int64_t>(alpha) - 1, static_cast<int64_t>(beta) - 1});
  if (highest > 0 && (held == nullptr || highest > held->count))
    return kUndefinedValue;
  // ln j! for the density, 0 below 1.
  const auto entryOrZero = [held](int64_t j) { return j < 1 ? 0.0 : held->values[j]; };
  // For alpha = 3, beta = 2 this is ln 4! - ln 2! - ln 1! = ln 12, and at t = 0.5 the density is
  // 12 * 0.25 * 0.5 = 1.5.
  const double lnB =
      entryOrZero(top) - entryOrZero(static_cast<int64_t>(alpha) - 1) - entryOrZero(static_cast<int64_t>(beta) - 1);
  const double lnT = t <= 0.0 ? -100.0 : std::log(t);
  const double lnOneMinusT = t >= 1.0 ? -100.0 : std::log(1.0 - t);
  return std::exp((alpha - 1.0) * lnT + lnB + (beta - 1.0) * lnOneMinusT);
}

} // namespace zelkor
