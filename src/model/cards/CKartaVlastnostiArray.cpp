/*
 * Owns cards in the order they were added. Taking or releasing one moves it out of its slot first,
 * so it never has two owners.
 */
#include "model/cards/CKartaVlastnostiArray.h"

#include "model/cards/CKartaVlastnostiBit.h"
#include "model/cards/CardPools.h"

namespace zelkor {

void CKartaVlastnostiArray::Add(std::unique_ptr<CKartaVlastnosti> card) { m_cards.push_back(std::move(card)); }

std::unique_ptr<CKartaVlastnosti> CKartaVlastnostiArray::RemoveAt(int32_t index) {
  // The index is not checked: it must lie from 0 to GetSize() - 1.
  auto pos = m_cards.begin() + index;
  std::unique_ptr<CKartaVlastnosti> card = std::move(*pos);
  m_cards.erase(pos);
  return card;
}

std::unique_ptr<CKartaVlastnostiBit> CKartaVlastnostiArray::TakeByWordCount(int32_t wordCount) {
  // Walks from the end, so the newest match wins: with word counts 4, 7, 4 and a request for 4,
  // index 2 is taken. A null entry must not be in the list, as each card is dereferenced.
  for (int32_t index = GetSize() - 1; index >= 0; --index) {
    const auto* bit = CKartaVlastnostiBit::Cast(*GetAt(index));
    if (bit == nullptr || bit->GetWordCount() != wordCount)
      continue;
    std::unique_ptr<CKartaVlastnosti> card = RemoveAt(index);
    // Cast has confirmed the kind, so the static_cast is valid.
    return std::unique_ptr<CKartaVlastnostiBit>(static_cast<CKartaVlastnostiBit*>(card.release()));
  }
  return nullptr;
}

void CKartaVlastnostiArray::ReleaseLast(CardPools& pools) {
  if (m_cards.empty())
    return;
  std::unique_ptr<CKartaVlastnosti> card = std::move(m_cards.back());
  m_cards.pop_back();
  CKartaVlastnosti::Release(pools, std::move(card));
}

void CKartaVlastnostiArray::ReleaseAllKeepCapacity(CardPools& pools) {
  // Taken out first: a card may go into a pool, and the list must never
  // hold a card it gave up.
  std::vector<std::unique_ptr<CKartaVlastnosti>> cards;
  cards.reserve(m_cards.size());
  for (auto& card : m_cards)
    cards.push_back(std::move(card));
  // Only the elements were moved out, so m_cards keeps its capacity.
  m_cards.clear();
  for (auto& card : cards)
    CKartaVlastnosti::Release(pools, std::move(card));
}

void CKartaVlastnostiArray::ReleaseAll(CardPools& pools) {
  ReleaseAllKeepCapacity(pools);
  m_cards.shrink_to_fit();
}

} // namespace zelkor
