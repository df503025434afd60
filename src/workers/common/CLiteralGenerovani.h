// One literal position of a partial cedent being generated: a literal
// whose coefficient walks through what its literal setting allows, with
// the card of every prefix of the coefficient (the k-th card is the OR of
// the first k+1 categories' cards; the first is the category's own).
#pragma once

#include <cstdint>
#include <vector>

#include "hypotheses/CQZFTLiteral.h"
#include "model/cards/CardSlot.h"
#include "workers/common/CoefficientCursor.h"

namespace zelkor {

class CCedentGenerovani;
class CLiteralSettingsGenerovani;
class CardPools;

class CLiteralGenerovani final : public CQZFTLiteral, public CoefficientCursor {
public:
  // An empty coefficient; AdvanceCoefficient gives the first.
  CLiteralGenerovani(CCedentGenerovani* owner, CLiteralSettingsGenerovani* settings, int32_t index, CardPools& pools);
  ~CLiteralGenerovani() override;

  // Negated while the cursor walks the negative pass of its coefficients.
  bool IsNegated() const override { return CoefficientCursor::IsNegated(); }

  CLiteralSettingsGenerovani& GetGenerationSettings() const { return *m_settings; }
  int32_t GetIndex() const { return m_index; }
  const CoefficientRule& GetRule() const { return m_rule; }
  bool HasNextCoefficient() const { return CoefficientCursor::HasNextCoefficient(m_rule); }
  void AdvanceCoefficient() { CoefficientCursor::AdvanceCoefficient(m_rule); }
  // The card of the whole coefficient; null for the empty one.
  const CKartaVlastnosti* GetCurrentCard() const { return m_cards.empty() ? nullptr : m_cards.back().Get(); }

  // Back to the state of a new position: empty coefficient, the gace's
  // first sign, following the leader (linked coefficients) or none.
  void Restart(const CoefficientCursor* leader);

  void AppendCategory(int32_t index) override;
  void RemoveLastCategory() override;
  void ResetCoefficient() override;
  void SetNegated(bool negated) override;

private:
  void PopCard();

  CCedentGenerovani* m_generator;
  CLiteralSettingsGenerovani* m_settings;
  int32_t m_index;
  CoefficientRule m_rule;
  CardPools& m_pools;
  // The first card is borrowed from its category, the others are owned.
  std::vector<CardSlot> m_cards;
};

} // namespace zelkor
