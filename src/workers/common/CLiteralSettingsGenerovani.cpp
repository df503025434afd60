/*
 * Turns a literal setting into the list of categories its coefficients may use, and into the rule
 * by which a coefficient cursor walks that list. InitCategories has to run before MakeRule and
 * HasCoefficient, because the rule holds the list's size and positions in it.
 */
#include "workers/common/CLiteralSettingsGenerovani.h"

#include <algorithm>

#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttribute.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "tasks/CQZFTLiteralSettings.h"

namespace zelkor {
namespace {

// A missing code row becomes -1, so callers can compare the result without a null check.
int32_t CodeOf(const CDBObject* row) { return row == nullptr ? -1 : row->GetID(); }

int32_t FirstOfBoolType(const std::vector<CQZCategory*>& categories, BoolType type) {
  for (size_t k = 0; k < categories.size(); ++k)
    if (categories[k]->GetBoolTypeID() == CodeID(type))
      return static_cast<int32_t>(k);
  return -1;
}

} // namespace

CLiteralSettingsGenerovani::CLiteralSettingsGenerovani(CQZFTLiteralSettings* settings, int32_t childIndex)
    : m_settings(settings), m_childIndex(childIndex) {}

bool CLiteralSettingsGenerovani::InitCategories(int32_t minBase, bool conjunction) {
  // Clearing first lets a repeated call rebuild the list, and means that false always goes with an
  // empty list.
  m_categories.clear();
  const CDBFTLiteralSettings* row = m_settings->GetLiteralRecord();
  const CQZAttribute* attribute = m_settings->GetAttribute();
  const int32_t type = GetCoefficientType();
  if (type == CodeID(CoefficientType::OneCategory)) {
    // Up to two categories are kept, the plain one and the after-state one. One without a card is
    // skipped, which moves the other to index 0, so MakeRule looks positions up instead of
    // assuming them.
    for (CQZCategory* category : {m_settings->GetOneCategory(), m_settings->GetOneCategoryAfter()})
      if (category != nullptr && category->GetKarta() != nullptr)
        m_categories.push_back(category);
    return !m_categories.empty();
  }
  if (attribute == nullptr)
    return false;
  // Single categories of a conjunction that cannot reach the minimal base
  // are left out; cuts and boolean types keep every category.
  const bool lengthType = type == CodeID(CoefficientType::Subset) || type == CodeID(CoefficientType::Sequence) ||
                          type == CodeID(CoefficientType::CyclicalSequence);
  // With lengths 1 to 1 a coefficient is a single category, so at minBase 50 one with 30 rows is
  // dropped. With lengths 1 to 2 it stays, because its card can be ORed with that of a category of
  // 40 rows and the pair may reach 50.
  const bool singleByBase = lengthType && row->GetMinLen() == 1 && row->GetMaxLen() == 1 && conjunction && minBase > 0;
  for (int32_t k = 0; k < attribute->GetCategoryCount(); ++k) {
    CQZCategory* category = attribute->Categories().GetCategory(k);
    const CKartaVlastnosti* card = category->GetKarta();
    if (card == nullptr || (singleByBase && card->Count() < minBase))
      continue; // a category without a card cannot take part
    m_categories.push_back(category);
  }
  return !m_categories.empty();
}

int32_t CLiteralSettingsGenerovani::FindCategory(const CQZCategory* category) const {
  // Categories are matched by address, not by content; the result is an index that GetCategory
  // accepts.
  const auto found = std::find(m_categories.begin(), m_categories.end(), category);
  return found == m_categories.end() ? -1 : static_cast<int32_t>(found - m_categories.begin());
}

CoefficientRule CLiteralSettingsGenerovani::MakeRule(int32_t actionState) const {
  const CDBFTLiteralSettings* row = m_settings->GetLiteralRecord();
  CoefficientRule rule;
  rule.coefficientType = GetCoefficientType();
  rule.gaceType = GetGaceType();
  rule.minLen = row->GetMinLen();
  rule.maxLen = row->GetMaxLen();
  rule.categoryCount = static_cast<int32_t>(m_categories.size());
  // The selected category is given as a list index, and is -1 when InitCategories left it out, for
  // example for want of a card.
  rule.selected = FindCategory(actionState == CodeID(ActionStateType::After) ? m_settings->GetOneCategoryAfter()
                                                                             : m_settings->GetOneCategory());
  if (actionState == CodeID(ActionStateType::After) && m_settings->GetOneCategoryAfter() == nullptr)
    rule.selected = -1; // no after-state category: no coefficient
  // Both are indexes of the first match in list order, or -1 when no category has that boolean
  // type; they are filled in for every coefficient type.
  rule.firstTrue = FirstOfBoolType(m_categories, BoolType::True);
  rule.firstFalse = FirstOfBoolType(m_categories, BoolType::False);
  return rule;
}

bool CLiteralSettingsGenerovani::HasCoefficient(int32_t actionState) const {
  const CoefficientRule rule = MakeRule(actionState);
  // The throwaway cursor is asked for a next coefficient but never advanced, so the setting stays
  // unchanged.
  CoefficientCursor probe;
  return probe.HasNextCoefficient(rule);
}

CQZFTEquivalenceClass* CLiteralSettingsGenerovani::GetEquivalenceClass() const {
  return m_settings->GetEquivalenceClass();
}

bool CLiteralSettingsGenerovani::IsBasic() const {
  return CodeOf(m_settings->GetLiteralRecord()->GetLiteralType()) == CodeID(LiteralType::Basic);
}

int32_t CLiteralSettingsGenerovani::GetCoefficientType() const {
  return CodeOf(m_settings->GetLiteralRecord()->GetCoefficientType());
}

int32_t CLiteralSettingsGenerovani::GetGaceType() const {
  return CodeOf(m_settings->GetLiteralRecord()->GetGaceType());
}

int32_t CLiteralSettingsGenerovani::GetMaxLen() const { return m_settings->GetLiteralRecord()->GetMaxLen(); }

} // namespace zelkor
