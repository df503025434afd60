/*
 * Ties a recycling scope to a C++ block, so leaving it also happens when an exception unwinds.
 */
#include "model/cards/CKartaRecyclingScope.h"

#include "model/cards/CardPools.h"

namespace zelkor {

CKartaRecyclingScope::CKartaRecyclingScope(CardPools& pools) : m_pools(pools) { m_pools.EnterRecyclingScope(); }

CKartaRecyclingScope::~CKartaRecyclingScope() { m_pools.LeaveRecyclingScope(); }

} // namespace zelkor
