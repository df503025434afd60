// A card its holder either owns or borrows: a category's card (made for
// it, or lent by the bit-string cache, which frees it), a literal's prefix
// cards (the first its category's, the others made for it). Readers get a
// plain pointer; only an owned card is ever given back to the pools or
// deleted, so a borrowed card is left to its owner whatever happens to the
// slot.
#pragma once

#include <memory>
#include <utility>

#include "model/cards/CKartaVlastnosti.h"

namespace zelkor {

class CardPools;

class CardSlot {
public:
  CardSlot() = default;
  static CardSlot Owned(std::unique_ptr<CKartaVlastnosti> card) {
    CardSlot slot;
    slot.m_card = card.get();
    slot.m_owned = std::move(card);
    return slot;
  }
  static CardSlot Borrowed(CKartaVlastnosti* card) {
    CardSlot slot;
    slot.m_card = card;
    return slot;
  }
  CardSlot(CardSlot&& other) noexcept
      : m_owned(std::move(other.m_owned)), m_card(std::exchange(other.m_card, nullptr)) {}
  CardSlot& operator=(CardSlot&& other) noexcept {
    m_owned = std::move(other.m_owned);
    m_card = std::exchange(other.m_card, nullptr);
    return *this;
  }
  // An owned card still held is deleted (not pooled): Release pools it.
  ~CardSlot() = default;

  CKartaVlastnosti* Get() const { return m_card; }
  bool IsBorrowed() const { return m_card != nullptr && m_owned == nullptr; }

  // Gives an owned card back as CKartaVlastnosti::Release does and lets a
  // borrowed one go; the slot is empty afterwards.
  void Release(CardPools& pools) {
    m_card = nullptr;
    if (m_owned != nullptr)
      CKartaVlastnosti::Release(pools, std::move(m_owned));
  }

private:
  std::unique_ptr<CKartaVlastnosti> m_owned;
  // The card read: m_owned's, or a borrowed one (m_owned null).
  CKartaVlastnosti* m_card = nullptr;
};

} // namespace zelkor
