/*
 * Sends released cards to the pool of the calling thread and hands them out again while a
 * recycling scope is open. The main pool is reached without the lock when cards are taken or
 * added, the pools of other threads only under it. Scopes nest by a count: the first one entered
 * turns recycling on, and the last one left turns it off and empties the pools.
 */
#include "model/cards/CardPools.h"

#include "model/cards/CKartaVlastnostiBit.h"

namespace zelkor {

CardPools::CardPools() : m_mainThread(std::this_thread::get_id()) {}

void CardPools::SetSettings(const CardSettings& settings) {
  m_frequencyMax.store(settings.frequencyMax, std::memory_order_relaxed);
  m_anyThreadActsAsMain.store(settings.anyThreadActsAsMain, std::memory_order_relaxed);
}

CardSettings CardPools::GetSettings() const {
  return CardSettings{m_frequencyMax.load(std::memory_order_relaxed),
                      m_anyThreadActsAsMain.load(std::memory_order_relaxed)};
}

bool CardPools::IsMainThread() const {
  return m_anyThreadActsAsMain.load(std::memory_order_relaxed) || std::this_thread::get_id() == m_mainThread;
}

CKartaVlastnostiArray& CardPools::OtherThreadPool() { return m_threadPools.GetThreadPool(std::this_thread::get_id()); }

CKartaVlastnostiArray& CardPools::GetThreadPool() {
  if (IsMainThread())
    return m_mainPool;
  std::lock_guard<std::mutex> guard(m_lock);
  return OtherThreadPool();
}

std::unique_ptr<CKartaVlastnostiBit> CardPools::TakeRecycled(int32_t wordCount) {
  if (IsMainThread())
    return IsRecycling() ? m_mainPool.TakeByWordCount(wordCount) : nullptr;
  std::lock_guard<std::mutex> guard(m_lock);
  return IsRecycling() ? OtherThreadPool().TakeByWordCount(wordCount) : nullptr;
}

std::unique_ptr<CKartaVlastnosti> CardPools::Recycle(std::unique_ptr<CKartaVlastnosti> card) {
  if (IsMainThread()) {
    if (!IsRecycling())
      return card;
    m_mainPool.Add(std::move(card));
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(m_lock);
  // Tested under the lock, because LeaveRecyclingScope switches off and empties the pools under
  // the same lock; a test made earlier could let a card into a new pool after the cleanup.
  if (!IsRecycling())
    return card;
  OtherThreadPool().Add(std::move(card));
  return nullptr;
}

void CardPools::EnterRecyclingScope() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_nesting++ == 0)
    m_recycling.store(true, std::memory_order_release);
}

void CardPools::LeaveRecyclingScope() {
  std::lock_guard<std::mutex> guard(m_lock);
  // Two nested scopes count to 2: the first leave only lowers it to 1, the second goes on to the
  // cleanup. A count of 0 also goes on, so it never turns negative.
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
