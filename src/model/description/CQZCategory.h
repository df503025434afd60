// A category of an attribute: one class of the attribute's values, whose
// rows form the category's property card. The base wraps the tmCategory
// row and holds the card; its kinds (intervals, enumerated values) decide
// membership. Also the category lists: a plain borrowed list, categories
// by ID, and an attribute's own categories in order (Ord, then ID).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/arrays/Borrowing.h"
#include "core/arrays/CExtObArray.h"
#include "model/CDBWrapName.h"
#include "model/CSortDBWrapArray.h"
#include "model/CSortDBWrapNameArray.h"
#include "model/cards/CardSlot.h"
#include "model/knowledge/CQZMutualDep.h"

namespace zelkor {

class CDBCategory;
class CKartaVlastnosti;
class CQZAttribute;
class CQZInterval;
class CQZValue;
class CardPools;
class CWaitDlg;

class CQZCategory : public CDBWrapName {
public:
  // Over a loaded row of the attribute.
  CQZCategory(CQZAttribute& attribute, CDBCategory* record);
  // A new category of the tsCategorySubType row `subTypeID`, not yet added.
  // Ord -1 places it after the attribute's last category (or keeps -1 for
  // an attribute without categories).
  CQZCategory(CQZAttribute& attribute, int32_t subTypeID, const std::string& name, int32_t ord);
  // A copy of `source` for `attribute` on a new row (Ord -1), not yet added.
  CQZCategory(const CQZCategory& source, CQZAttribute& attribute);
  // A card still held is deleted unless it is borrowed (its owner frees it).
  ~CQZCategory() override;

  CDBCategory* GetCategoryRecord() const;
  CQZAttribute* GetAttribute() const { return m_attribute; }
  // The dependencies whose row category this is.
  CSortQZMutualDepBorrowedArray& MutualDeps() { return m_mutualDeps; }
  // The row's Name, without the attribute's.
  std::string GetCategoryName() const;
  int32_t GetOrd() const;
  bool IsXCategory() const;
  bool IsIncludeNull() const;
  int32_t GetBoolTypeID() const;

  // The row, then the attribute's cards are stale.
  [[nodiscard]] bool Add() override;
  // Background knowledge that names it first (its dependencies, literals
  // choosing it), then the row; false at the first that cannot go.
  [[nodiscard]] bool Remove() override;
  bool IsRegistered() const override;
  // Into (out of) the attribute's ordered list; never an X-category.
  void Register() override;
  void Unregister() override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return 200; }
  int32_t GetLogLevel() const override { return 3; }
  // "<attribute>.<category>".
  std::string GetName() const override;
  // "Frequency": the rows of the card (the attribute builds its cards
  // first when they are not ready), "Not computed" without a card; other
  // names as the row.
  bool GetTagValue(std::string& text, std::string_view name) override;
  int32_t GetParentID() const override;

  virtual std::unique_ptr<CQZCategory> Clone(CQZAttribute& attribute) const;
  virtual bool IsAllOthers() const { return false; }
  virtual std::string GetText() const;
  virtual bool Contains(const CQZValue& value) const;
  virtual bool ContainsLong(int32_t n) const;
  virtual bool ContainsDouble(double x) const;
  virtual bool ContainsBool(bool b) const;
  virtual bool ContainsText(std::string_view text) const;
  // The "YYYYMMDD" key of a day number, as a text.
  bool ContainsDate(int32_t year, int32_t month, int32_t day) const;
  virtual bool OverlapsInterval(const CQZInterval& interval) const;
  virtual bool HasValueSubType(int32_t valueSubTypeID) const;
  virtual bool IsNumeric() const { return false; }
  virtual double GetMean() const { return 0.0; }
  // Both hold NULL.
  virtual bool Overlaps(const CQZCategory& other) const;
  // Takes `other` out of this category (NULL, truth value, then the
  // kind's values or intervals). `emptied` answers IsEmpty afterwards.
  // False when a row could not be written or a split part could not be
  // inserted; what was done before stays, saved.
  [[nodiscard]] virtual bool Subtract(const CQZCategory& other, bool& emptied);
  virtual bool IsEmpty() const;

  // IncludeNULL of the row, cards stale; the caller saves.
  void SetIncludeNULL(bool flag);
  // The all-others category answers the negation of its base's card.
  virtual CKartaVlastnosti* GetKarta() const { return m_card.Get(); }
  // Gives the current card back (Release; a borrowed one is only let go)
  // and takes the new one, owned.
  void SetKarta(CardPools& pools, std::unique_ptr<CKartaVlastnosti> card);
  // Takes a card the bit-string cache lends: the cache frees it, never the
  // category. The category keeps its own note of borrowing, because the
  // caches die before the object model and the card may be gone by then.
  void BorrowKarta(CardPools& pools, CKartaVlastnosti* card);
  bool IsKartaBorrowed() const { return m_card.IsBorrowed(); }
  bool IsRowSet(int32_t row) const;
  void SetRow(int32_t row);
  int32_t GetValueSubTypeID() const;
  // {"Category":"<name>"} with the name HTML-encoded.
  std::string GetJson() const;

protected:
  void ClearCardsReady();
  // The wait dialog (no Cancel) "Deleting <items> form category '<name>'..."
  // over `count` steps when the category has more than 100 items to delete
  // and progress is on; null otherwise.
  std::unique_ptr<CWaitDlg> OpenDeletionWait(std::string_view items, int32_t count) const;
  // The NULL and truth-value part of Subtract; false when the row could
  // not be saved.
  [[nodiscard]] bool SubtractBase(const CQZCategory& other);

private:
  CQZAttribute* m_attribute;
  CardSlot m_card;
  CSortQZMutualDepBorrowedArray m_mutualDeps;
};

// True when every category answers HasValueSubType; a DateTime sub-type is
// asked as String, the form in which date-time categories hold their keys.
template <class List>
bool AllCategoriesHaveValueSubType(const List& categories, int32_t valueSubTypeID);

// "%04d%02d%02d".
std::string FormatDateKey(int32_t year, int32_t month, int32_t day);

// Categories in list order, borrowed.
class CQZCategoryArray : public Borrowing<CExtObArray<CQZCategory>> {};

// Categories by row ID, borrowed.
class CSortQZCategoryArray : public Borrowing<CSortDBWrapArray> {
public:
  CQZCategory* GetCategory(int32_t index) const { return static_cast<CQZCategory*>(GetAt(index)); }
};

// An attribute's ordinary categories by Ord, then row ID. Names
// are searched linearly (the order is not by name), so MakeUniqueName works
// on the categories' own names.
class CSortQZCategoryOrderArray : public CSortDBWrapNameArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  CQZCategory* GetCategory(int32_t index) const { return static_cast<CQZCategory*>(GetAt(index)); }
  // The first category whose own name equals `name`, case ignored.
  bool FindIndexByName(std::string_view name, int32_t& index) const override;
  bool FindPosByName(std::string_view name, int32_t& index) const;
  CQZCategory* FindByName(std::string_view name) const;
};

// Gives every category of the list its position as Ord (moving it in the
// list), then saves those that changed; no activity rows. The saving shows
// "Updating category order" (a level of the open progress dialog, else a
// wait dialog with Cancel above 100 changed categories); Cancel stops it and
// the categories not saved keep their new Ord in memory only. False when a
// save failed.
[[nodiscard]] bool RenumberOrder(CSortQZCategoryOrderArray& categories);

template <class List>
bool AllCategoriesHaveValueSubType(const List& categories, int32_t valueSubTypeID) {
  constexpr int32_t kDateTime = 5;
  constexpr int32_t kString = 3;
  const int32_t asked = valueSubTypeID == kDateTime ? kString : valueSubTypeID;
  for (const auto* element : categories)
    if (!static_cast<const CQZCategory*>(element)->HasValueSubType(asked))
      return false;
  return true;
}

} // namespace zelkor
