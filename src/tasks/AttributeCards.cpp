/*
 * Answers each question directly from the wrapped attribute and keeps no copy, so the attribute
 * must outlive this object. An index is passed straight on to the category list, so callers keep
 * it from 0 to GetCategoryCount() - 1.
 */
#include "tasks/AttributeCards.h"

#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"

namespace zelkor {

int32_t AttributeCards::GetCategoryCount() const { return m_attribute.Categories().GetSize(); }

bool AttributeCards::HasNumericCategories() const { return m_attribute.HasNumericCategories(); }

double AttributeCards::GetCategoryNumericValue(int32_t index) const {
  return m_attribute.Categories().GetCategory(index)->GetMean();
}

bool AttributeCards::HasCategoryCards() const { return m_attribute.AreCardsReady(); }

const CKartaVlastnosti* AttributeCards::GetCategoryCard(int32_t index) const {
  return m_attribute.Categories().GetCategory(index)->GetKarta();
}

} // namespace zelkor
