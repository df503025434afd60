// The category comparisons of a background-knowledge literal (an attribute
// and some of its categories) with a list of categories of any attribute,
// and the match of a hypothesis literal under a set of modes. Both literal
// kinds of background knowledge share them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zelkor {

class BKHypothesisLiteral;
class CQZAttribute;
class CQZCategory;

// The comparisons a match may use; a mode is on when non-zero.
struct SBKMatchModes {
  int32_t Equal = 0;
  int32_t Subset = 0;
  int32_t Superset = 0;
  int32_t Overlap = 0;
  int32_t Disjoint = 0;
};

class BKLiteralMatch {
public:
  using Categories = std::span<const CQZCategory* const>;

  explicit BKLiteralMatch(CQZAttribute* attribute) : m_attribute(attribute) {}
  virtual ~BKLiteralMatch() = default;

  // Null when the row's attribute has no object.
  CQZAttribute* GetAttribute() const { return m_attribute; }
  const std::vector<const CQZCategory*>& GetCategories() const { return m_categories; }

  // The category is the attribute's and chosen here.
  bool ContainsCategory(const CQZCategory* category) const;
  bool EqualsCategories(Categories other) const;
  // `other` is not empty and every one of it is chosen here.
  bool ContainsAllCategories(Categories other) const;
  // Fewer chosen here, all of them in `other`, and `other` has more.
  bool IsInsideCategories(Categories other) const;
  bool OverlapsCategories(Categories other) const;
  bool DisjointFromCategories(Categories other) const;
  // Any mode switched on whose comparison holds, tried in the order of the
  // modes; false when none is on.
  bool MatchCategories(Categories other, const SBKMatchModes& modes) const;
  // A literal on the same attribute, not negated, and either no category
  // chosen here or a match of its categories.
  bool MatchesLiteral(const BKHypothesisLiteral& literal, const SBKMatchModes& modes) const;

protected:
  void AddCategory(const CQZCategory* category) { m_categories.push_back(category); }
  void RemoveFirstCategory() { m_categories.erase(m_categories.begin()); }

private:
  bool AllChosenAreIn(Categories other) const;
  bool HasOneNotChosen(Categories other) const;

  CQZAttribute* m_attribute;
  std::vector<const CQZCategory*> m_categories;
};

} // namespace zelkor
