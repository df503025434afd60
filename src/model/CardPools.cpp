/*
 * Hands each thread its card pool and empties the pools when the outermost recycling scope ends.
 * The thread that constructs this object counts as the main one and gets its pool without the
 * lock; other threads look theirs up under m_lock, unless the settings let any thread act as main.
 */
#include "model/CardPools.h"

namespace zelkor {

CardPools::CardPools() : m_mainThread(std::this_thread::get_id()) {}

void CardPools::SetSettings(const CardSettings& settings) {
  // Two separate relaxed stores: a reader on another thread may see one new value beside one old.
  m_frequencyMax.store(settings.frequencyMax, std::memory_order_relaxed);
  m_anyThreadActsAsMain.store(settings.anyThreadActsAsMain, std::memory_order_relaxed);
}

CardSettings CardPools::GetSettings() const {
  return CardSettings{m_frequencyMax.load(std::memory_order_relaxed),
                      m_anyThreadActsAsMain.load(std::memory_order_relaxed)};
}

bool CardPools::IsMainThread() const {
  return m_anyThreadActsAsMain.load(std::memory_order_relaxed) ||
         std::this_thread::get_id() == m_mainThread;
}

CKartaVlastnostiArray& CardPools::GetThreadPool() {
  if (IsMainThread())
    return m_mainPool;
  // Guards the lookup only; the caller uses the returned pool after the lock is released.
  std::lock_guard<std::mutex> guard(m_lock);
  return m_threadPools.GetThreadPool(std::this_thread::get_id());
}

void CardPools::EnterRecyclingScope() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_nesting++ == 0)
    m_recycling.store(true, std::memory_order_release);
}

void CardPools::LeaveRecyclingScope() {
  std::lock_guard<std::mutex> guard(m_lock);
  // After two enters, the first leave takes the nesting from 2 to 1 and keeps the pools. A leave
  // without an enter leaves the count at 0, not below, and empties them too.
  if (m_nesting > 1) {
    --m_nesting;
    return;
  }
  m_nesting = 0;
  m_recycling.store(false, std::memory_order_release);
  m_mainPool.RemoveAll();
  m_threadPools.RemoveAll();
}

int32_t CardPools::GetThreadPoolCount() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_threadPools.GetSize();
}

} // namespace zelkor
