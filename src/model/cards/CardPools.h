// The card recycling state of one process: the main pool, the pools of other
// threads, the recycling switch with its nesting count, and the two values
// the cards read from the program (the frequency maximum of sparse cards and
// the any-thread switch). The process context owns one; tests make their own.
//
// Inside the outermost recycling scope released dense cards collect in the
// releasing thread's pool and the factories reuse them; leaving that scope
// deletes every pooled card.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "model/cards/CKartaVlastnostiArray.h"
#include "model/cards/CKartaVlastnostiArrayArray.h"

namespace zelkor {

struct CardSettings {
  // AttributeBitStringValueArrayFrequencyMax: the most rows a sparse card
  // lists through Set. The programs that read no user settings keep 0.
  int32_t frequencyMax = 0;
  // Every thread may act as the main one (the programs set it at start).
  bool anyThreadActsAsMain = false;
};

class CardPools {
public:
  // The constructing thread is the main thread.
  CardPools();
  CardPools(const CardPools&) = delete;
  CardPools& operator=(const CardPools&) = delete;

  void SetSettings(const CardSettings& settings);
  CardSettings GetSettings() const;

  bool IsRecycling() const { return m_recycling.load(std::memory_order_acquire); }
  // The pool of the calling thread: the main pool on the main thread (or on
  // any thread under the any-thread switch), else the thread's own pool,
  // found or created under the lock. Valid until the outermost scope ends.
  CKartaVlastnostiArray& GetThreadPool();

  // While recycling is on: the bit string of that word count released last
  // into the calling thread's pool, taken out of it; otherwise null. On
  // threads other than the main one this runs under the lock, so that the end
  // of a scope elsewhere never deletes a pool in use.
  std::unique_ptr<CKartaVlastnostiBit> TakeRecycled(int32_t wordCount);
  // While recycling is on, pools the card in the calling thread's pool and
  // answers null; otherwise hands the card back.
  std::unique_ptr<CKartaVlastnosti> Recycle(std::unique_ptr<CKartaVlastnosti> card);

  // Entered and left by CKartaRecyclingScope.
  void EnterRecyclingScope();
  void LeaveRecyclingScope();

  const CKartaVlastnostiArray& GetMainPool() const { return m_mainPool; }
  // The number of pools of threads other than the main one.
  int32_t GetThreadPoolCount();

private:
  bool IsMainThread() const;
  // The pool of a thread other than the main one; the caller holds the lock.
  CKartaVlastnostiArray& OtherThreadPool();

  const std::thread::id m_mainThread;
  std::atomic<int32_t> m_frequencyMax{0};
  std::atomic<bool> m_anyThreadActsAsMain{false};
  std::atomic<bool> m_recycling{false};
  int16_t m_nesting = 0;
  // Guards the nesting count and the pools of other threads.
  std::mutex m_lock;
  CKartaVlastnostiArray m_mainPool;
  CKartaVlastnostiArrayArray m_threadPools;
};

} // namespace zelkor
