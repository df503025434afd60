/*
 * Keeps a coefficient and a stack of row cards in step, one card for each prefix of the
 * coefficient, so the card of the current coefficient is on top. The overrides for appending and
 * removing a category change the cursor's index list, the literal's categories and the stack
 * together.
 */
#include "workers/common/CLiteralGenerovani.h"

#include <memory>

#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZCategory.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/system/BuiltInRows.h"
#include "workers/common/CCedentGenerovani.h"
#include "workers/common/CLiteralSettingsGenerovani.h"

namespace zelkor {

CLiteralGenerovani::CLiteralGenerovani(CCedentGenerovani* owner, CLiteralSettingsGenerovani* settings, int32_t index,
                                       CardPools& pools)
    : CQZFTLiteral(owner, settings->GetSettings(), settings->GetChildIndex()), m_generator(owner), m_settings(settings),
      m_index(index), m_rule(settings->MakeRule(owner->GetActionStateType())), m_pools(pools) {
  // The qualified call sets the cursor's sign alone; the override would also write the sign to the
  // literal record.
  CoefficientCursor::SetNegated(GetNegation());
  ReserveFor(m_rule);
  m_cards.reserve(static_cast<size_t>(m_rule.categoryCount));
  ReserveCategories(m_rule.categoryCount);
  if (owner->IsLinkedFollower())
    FollowLeader(owner->GetLinkLeader());
}

CLiteralGenerovani::~CLiteralGenerovani() {
  while (!m_cards.empty())
    PopCard();
}

void CLiteralGenerovani::Restart(const CoefficientCursor* leader) {
  ResetCoefficient();
  // Only a purely negative gace starts negated; every other type starts positive.
  SetNegated(m_rule.gaceType == CodeID(GaceType::Negative));
  FollowLeader(leader);
}

void CLiteralGenerovani::AppendCategory(int32_t index) {
  CoefficientCursor::AppendCategory(index);
  CQZCategory* category = m_settings->GetCategory(index);
  InsertCategory(category);
  CKartaVlastnosti* own = category->GetKarta();
  if (m_cards.empty()) {
    m_cards.push_back(CardSlot::Borrowed(own));
    return;
  }
  // For categories A, B, C the stack holds A, A|B, A|B|C, so removing C uncovers A|B without
  // computing it again.
  std::unique_ptr<CKartaVlastnosti> card = CKartaVlastnosti::Create(m_pools, m_cards.back().Get());
  if (card != nullptr && own != nullptr)
    card->Or(*own);
  m_cards.push_back(CardSlot::Owned(std::move(card)));
}

void CLiteralGenerovani::RemoveLastCategory() {
  // The category must be looked up before the cursor gives up its last index.
  DropCategory(m_settings->GetCategory(GetLastCategoryIndex()));
  CoefficientCursor::RemoveLastCategory();
  PopCard();
}

void CLiteralGenerovani::ResetCoefficient() {
  // Emptying through RemoveLastCategory takes the categories and cards away along with the
  // indexes.
  while (GetLength() > 0)
    RemoveLastCategory();
  CoefficientCursor::ResetCoefficient();
}

void CLiteralGenerovani::SetNegated(bool negated) {
  CoefficientCursor::SetNegated(negated);
  GetLiteralRecord()->SetNegation(negated);
}

void CLiteralGenerovani::PopCard() {
  m_cards.back().Release(m_pools);
  m_cards.pop_back();
}

} // namespace zelkor
