// The recycling pools of the threads other than the main one, each found by
// its thread's identifier. The caller serialises access (CardPools holds the
// lock).
#pragma once

#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "model/cards/CKartaVlastnostiArray.h"

namespace zelkor {

class CKartaVlastnostiArrayArray {
public:
  // The pool of the thread, created on its first use.
  CKartaVlastnostiArray& GetThreadPool(std::thread::id thread);
  // Deletes every pool with its cards and forgets the threads.
  void RemoveAll();
  int32_t GetSize() const { return static_cast<int32_t>(m_pools.size()); }

private:
  std::vector<std::unique_ptr<CKartaVlastnostiArray>> m_pools;
  std::map<std::thread::id, CKartaVlastnostiArray*> m_threadIdToArrayMap;
};

} // namespace zelkor
