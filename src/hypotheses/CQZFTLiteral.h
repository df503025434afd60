// A literal of a hypothesis (tiLiteralI): one attribute of a task's literal
// setting restricted to a set of its categories (the coefficient, stored
// as tiCoefficient rows), possibly negated. Its cedent owns it; its partial
// cedent lists it. Also the literal lists: by definition order, by ID.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/CSExtListBoxHiliteArray.h"
#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"
#include "model/description/CQZCategory.h"
#include "model/description/CategoryListTexts.h"
#include "model/knowledge/BKHypothesisLiteral.h"

namespace zelkor {

class CDBFTLiteral;
class CKartaVlastnosti;
class CQZAttribute;
class CQZFTCedent;
class CQZFTCedentPart;
class CQZFTLiteralSettings;

class CQZFTLiteral : public CDBWrap, public BKHypothesisLiteral {
public:
  // Over a loaded row; the partial cedent comes with registration, the
  // categories with LinkAfterLoad.
  CQZFTLiteral(CDBFTLiteral* record, CQZFTCedent* owner, CQZFTLiteralSettings* settings);
  // A new literal of the generation on a new row (not yet added): the
  // owner's hypothesis row, cedent type and action state, negated when the
  // setting's literal is negative.
  CQZFTLiteral(CQZFTCedent* owner, CQZFTLiteralSettings* settings, int32_t childIndex);
  // A new literal with the source's setting, child index and negation.
  CQZFTLiteral(CQZFTCedent* owner, const CQZFTLiteral& source);
  ~CQZFTLiteral() override;

  CDBFTLiteral* GetLiteralRecord() const;
  CQZFTCedent* GetOwner() const { return m_owner; }
  CQZFTCedentPart* GetCedentPart() const { return m_cedentPart; }
  CQZFTLiteralSettings* GetSettings() const { return m_settings; }
  CQZAttribute* GetAttribute() const;
  const CSortQZCategoryOrderArray& GetCategories() const { return m_categories; }
  bool GetNegation() const;

  // What background knowledge reads of it.
  const CQZAttribute* GetLiteralAttribute() const override { return GetAttribute(); }
  std::vector<const CQZCategory*> GetLiteralCategories() const override;
  bool IsNegated() const override { return GetNegation(); }
  // The attribute's name for the row's child index (its short name); empty
  // without an attribute.
  std::string GetAttributeName() const;
  // Index of its first category in the attribute's list; -1 without one.
  int32_t GetFirstCategoryIndex() const;

  // The coefficient rows, last first, then the row. False at the first
  // row that could not be deleted: the rest stay.
  [[nodiscard]] bool Remove() override;
  bool IsRegistered() const override;
  bool GetTagValue(std::string& text, std::string_view name) override;
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  bool GetReferencedObjects(CQZObjectArray& list) override;
  void Register() override;
  void Unregister() override;
  // Register, then the category of each coefficient row. False (logged,
  // naming the row) when a coefficient names no category of the attribute.
  [[nodiscard]] bool LinkAfterLoad() override;

  // The category into the list and a new coefficient row for it, added;
  // false (the row removed again) when the row cannot be added.
  [[nodiscard]] bool AddCategory(CQZCategory* category);
  // The category into the list, in memory only: the generators' literals,
  // whose rows are never stored.
  void InsertCategory(CQZCategory* category) { (void)m_categories.InsertElement(category); }
  // The reverse of InsertCategory.
  void DropCategory(const CQZCategory* category) { m_categories.RemoveElement(category); }
  // Room for that many categories, so that inserting them allocates nothing.
  void ReserveCategories(int32_t count) { m_categories.Reserve(count); }
  // AddCategory of each of the source's categories; false at the first
  // that fails.
  [[nodiscard]] bool CopyCategories(const CQZFTLiteral& source);

  std::string GetText() const;
  std::string GetJson() const;
  void GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const;
  void AddHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key, bool showName, bool hideCoefficient) const;
  // The coefficient's parts, in brackets.
  void AddCoefficientParts(CSExtListBoxHiliteArray& list, intptr_t key) const;
  bool ShowsName() const;
  // Its categories with their places in the attribute's list, and the
  // attribute's order, as the category texts read them.
  std::vector<ListedCategory> GetListedCategories() const;
  CategoryOrder GetCategoryOrder() const;
  bool HidesCoefficient() const;

  // The rows of its categories, ORed, complemented when negated; a new card
  // the caller releases. Null when the attribute's cards cannot be made.
  std::unique_ptr<CKartaVlastnosti> GetKarta() const;
  bool ContainsRow(int32_t row) const;

  // Same attribute, negation and categories position by position.
  bool IsEqual(const CQZFTLiteral& other) const;
  // Same attribute and negation, fewer categories, each among `other`'s.
  bool IsCategorySubsetOf(const CQZFTLiteral& other) const;

private:
  std::string CategoriesText() const;

  CQZFTCedent* m_owner;
  CQZFTCedentPart* m_cedentPart = nullptr;
  CQZFTLiteralSettings* m_settings;
  Borrowing<CSortQZCategoryOrderArray> m_categories;
};

// Literals by their partial cedents' definition Ord, their settings' Ord,
// then row ID.
class CSortQZFTLiteralOrderArray : public CSortDBWrapArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  CQZFTLiteral* GetLiteral(int32_t index) const { return static_cast<CQZFTLiteral*>(GetAt(index)); }
  // The first literal on the attribute, or null.
  CQZFTLiteral* FindByAttribute(const CQZAttribute* attribute) const;
  // Each literal of `other` has an equal one here.
  bool Holds(const CSortQZFTLiteralOrderArray& other) const;
  // `other` has fewer literals and this list holds them.
  bool StrictlyExtends(const CSortQZFTLiteralOrderArray& other) const;
  // Each literal of `covered` has here an equal one or one it is a
  // category subset of; with `needSubset`, at least one of the latter.
  bool CoversByCategories(const CSortQZFTLiteralOrderArray& covered, bool needSubset) const;
};

// Literals by row ID.
class CSortQZFTLiteralArray : public CSortDBWrapArray {};

} // namespace zelkor
