#include "platform/InterruptSignals.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <iterator>

namespace zelkor {
namespace {

constexpr int kCaughtSignals[] = {SIGINT, SIGTERM};

// The handler can reach nothing but these: the number of the signal waiting to
// be taken (0 for none) and the actions to fall back to.
std::atomic<int> g_pendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "signal handlers need a lock-free flag");
struct sigaction g_previous[std::size(kCaughtSignals)];
int g_guardCount = 0;

void RestorePreviousActions() {
  for (size_t i = 0; i < std::size(kCaughtSignals); ++i)
    sigaction(kCaughtSignals[i], &g_previous[i], nullptr);
}

void OnInterruptSignal(int signal) {
  int expected = 0;
  if (g_pendingSignal.compare_exchange_strong(expected, signal))
    return;
  // Asked twice without the program noticing: act as if never caught.
  RestorePreviousActions();
  raise(signal);
}

} // namespace

InterruptSignals::InterruptSignals() {
  if (g_guardCount++ > 0)
    return;
  g_pendingSignal.store(0);
  struct sigaction action {};
  action.sa_handler = OnInterruptSignal;
  // Reads and writes under way go on; the request waits for the next pump.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kCaughtSignals); ++i)
    sigaction(kCaughtSignals[i], &action, &g_previous[i]);
}

InterruptSignals::~InterruptSignals() {
  if (--g_guardCount > 0)
    return;
  RestorePreviousActions();
  int untaken = g_pendingSignal.exchange(0);
  if (untaken != 0)
    raise(untaken);
}

bool InterruptSignals::TakeRequest() { return g_pendingSignal.exchange(0) != 0; }

} // namespace zelkor
