/*
 * Compares the categories chosen in a literal with another list, using membership as the common
 * test. A hypothesis literal passes the attribute and negation checks first, and then one
 * comparison per switched-on mode until one holds. Categories are compared by pointer, so both
 * sides must refer to the same category objects.
 */
#include "model/knowledge/BKLiteralMatch.h"

#include <algorithm>

#include "model/description/CQZCategory.h"
#include "model/knowledge/BKHypothesisLiteral.h"

namespace zelkor {

namespace {

bool Lists(BKLiteralMatch::Categories list, const CQZCategory* category) {
  return std::find(list.begin(), list.end(), category) != list.end();
}

} // namespace

bool BKLiteralMatch::ContainsCategory(const CQZCategory* category) const {
  return category != nullptr && category->GetAttribute() == m_attribute && Lists(m_categories, category);
}

// Equal sizes plus nothing unchosen in the other list; order does not matter, and two empty lists
// are equal.
bool BKLiteralMatch::EqualsCategories(Categories other) const {
  return other.size() == m_categories.size() && !HasOneNotChosen(other);
}

bool BKLiteralMatch::ContainsAllCategories(Categories other) const {
  return !other.empty() && m_categories.size() >= other.size() && !HasOneNotChosen(other);
}

// With nothing chosen here, this holds for every list that is not empty.
bool BKLiteralMatch::IsInsideCategories(Categories other) const {
  return m_categories.size() < other.size() && AllChosenAreIn(other) && HasOneNotChosen(other);
}

// Chosen {A, B} overlaps {B, C}, but not {B}, which has nothing beyond the choice.
bool BKLiteralMatch::OverlapsCategories(Categories other) const {
  const bool shared = std::any_of(m_categories.begin(), m_categories.end(),
                                  [other](const CQZCategory* category) { return Lists(other, category); });
  return shared && HasOneNotChosen(other);
}

// An empty list is disjoint, and categories of another attribute never count as shared.
bool BKLiteralMatch::DisjointFromCategories(Categories other) const {
  return std::none_of(other.begin(), other.end(),
                      [this](const CQZCategory* category) { return ContainsCategory(category); });
}

// Subset and Superset describe the other list: for chosen {A, B}, {B} is a subset. For chosen {A},
// {A, B} satisfies both Superset and Overlap.
bool BKLiteralMatch::MatchCategories(Categories other, const SBKMatchModes& modes) const {
  return (modes.Equal != 0 && EqualsCategories(other)) || (modes.Subset != 0 && ContainsAllCategories(other)) ||
         (modes.Superset != 0 && IsInsideCategories(other)) || (modes.Overlap != 0 && OverlapsCategories(other)) ||
         (modes.Disjoint != 0 && DisjointFromCategories(other));
}

bool BKLiteralMatch::MatchesLiteral(const BKHypothesisLiteral& literal, const SBKMatchModes& modes) const {
  if (literal.GetLiteralAttribute() != m_attribute || literal.IsNegated())
    return false;
  const std::vector<const CQZCategory*> categories = literal.GetLiteralCategories();
  // A literal without categories accepts the hypothesis literal whatever the modes, even with all
  // of them off.
  return m_categories.empty() || MatchCategories(categories, modes);
}

bool BKLiteralMatch::AllChosenAreIn(Categories other) const {
  return std::all_of(m_categories.begin(), m_categories.end(),
                     [other](const CQZCategory* category) { return Lists(other, category); });
}

bool BKLiteralMatch::HasOneNotChosen(Categories other) const {
  return std::any_of(other.begin(), other.end(),
                     [this](const CQZCategory* category) { return !ContainsCategory(category); });
}

} // namespace zelkor
