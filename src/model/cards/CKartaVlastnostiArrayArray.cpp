/*
 * Finds a thread's pool through the map or creates it; the vector owns the pools and the map only
 * points at them, so both empty together.
 */
#include "model/cards/CKartaVlastnostiArrayArray.h"

namespace zelkor {

CKartaVlastnostiArray& CKartaVlastnostiArrayArray::GetThreadPool(std::thread::id thread) {
  auto found = m_threadIdToArrayMap.find(thread);
  if (found != m_threadIdToArrayMap.end())
    return *found->second;
  m_pools.push_back(std::make_unique<CKartaVlastnostiArray>());
  CKartaVlastnostiArray& pool = *m_pools.back();
  m_threadIdToArrayMap.emplace(thread, &pool);
  return pool;
}

void CKartaVlastnostiArrayArray::RemoveAll() {
  m_threadIdToArrayMap.clear();
  m_pools.clear();
}

} // namespace zelkor
