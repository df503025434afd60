// A recycling scope: while one is open, released dense cards are pooled and
// the factories reuse them. Computations that copy a card for every cell of a
// table and release it again open one around their loops. Scopes nest; the
// end of the outermost one deletes every pooled card.
#pragma once

namespace zelkor {

class CardPools;

class CKartaRecyclingScope {
public:
  explicit CKartaRecyclingScope(CardPools& pools);
  ~CKartaRecyclingScope();
  CKartaRecyclingScope(const CKartaRecyclingScope&) = delete;
  CKartaRecyclingScope& operator=(const CKartaRecyclingScope&) = delete;

private:
  CardPools& m_pools;
};

} // namespace zelkor
