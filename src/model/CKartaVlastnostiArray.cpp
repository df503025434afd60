/*
 * Owns a list of cards and hands single ones back to the caller.
 */
#include "model/CKartaVlastnostiArray.h"

#include "model/CKartaVlastnostiBit.h"

namespace zelkor {

void CKartaVlastnostiArray::Add(std::unique_ptr<CKartaVlastnosti> card) { m_cards.push_back(std::move(card)); }

std::unique_ptr<CKartaVlastnosti> CKartaVlastnostiArray::RemoveAt(int32_t index) {
  // The index must lie within the list; it is not checked here.
  auto pos = m_cards.begin() + index;
  // Moved out first, since erase would destroy the card.
  std::unique_ptr<CKartaVlastnosti> card = std::move(*pos);
  m_cards.erase(pos);
  return card;
}

std::unique_ptr<CKartaVlastnostiBit> CKartaVlastnostiArray::TakeByWordCount(int32_t wordCount) {
  // The search starts at the end, so the last match is taken.
  for (int32_t index = GetSize() - 1; index >= 0; --index) {
    const auto* bit = CKartaVlastnostiBit::Cast(*GetAt(index));
    if (bit == nullptr || bit->GetWordCount() != wordCount)
      continue;
    std::unique_ptr<CKartaVlastnosti> card = RemoveAt(index);
    // Cast has already proved the type, and release passes the ownership on.
    return std::unique_ptr<CKartaVlastnostiBit>(static_cast<CKartaVlastnostiBit*>(card.release()));
  }
  return nullptr;
}

} // namespace zelkor
