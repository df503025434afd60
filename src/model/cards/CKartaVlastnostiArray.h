// An owning list of property cards: a recycling pool, or a temporary list of
// cards.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/cards/CKartaVlastnosti.h"

namespace zelkor {

class CardPools;
class CKartaVlastnostiBit;

class CKartaVlastnostiArray {
public:
  int32_t GetSize() const { return static_cast<int32_t>(m_cards.size()); }
  CKartaVlastnosti* GetAt(int32_t index) const { return m_cards[static_cast<std::size_t>(index)].get(); }
  void Add(std::unique_ptr<CKartaVlastnosti> card);
  // Takes the card at the index out of the list.
  std::unique_ptr<CKartaVlastnosti> RemoveAt(int32_t index);
  // Deletes every card.
  void RemoveAll() { m_cards.clear(); }

  // Give their cards up as CKartaVlastnosti::Release does (into the
  // calling thread's pool while recycling is on): the last card (nothing
  // for an empty list); every card, the storage freed; every card, the
  // storage kept for the next round.
  void ReleaseLast(CardPools& pools);
  void ReleaseAll(CardPools& pools);
  void ReleaseAllKeepCapacity(CardPools& pools);

  // The bit string of that word count released last, taken out of the list;
  // null when there is none. It keeps its own length.
  std::unique_ptr<CKartaVlastnostiBit> TakeByWordCount(int32_t wordCount);

private:
  std::vector<std::unique_ptr<CKartaVlastnosti>> m_cards;
};

} // namespace zelkor
