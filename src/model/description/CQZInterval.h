// One interval of an interval category: the wrapper of a tmInterval row with
// its two bounds (values of the attribute's value sub-type, owned) and its
// brackets. Membership, overlap and texts follow IntervalRules; this class
// adds the rows: inserting and deleting the interval with its bounds, and
// cutting a value or another interval out of it, splitting it in two when
// the cut lies inside.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"
#include "model/description/IntervalRules.h"

namespace zelkor {

class CDBInterval;
class CQZCategoryInterval;
class CQZValue;

class CQZInterval : public CDBWrap {
public:
  // Over a loaded row; the bounds come with LinkAfterLoad.
  CQZInterval(CQZCategoryInterval& category, CDBInterval* record);
  // A new interval of the category over new bounds, not yet added.
  CQZInterval(CQZCategoryInterval& category, std::unique_ptr<CQZValue> from, std::unique_ptr<CQZValue> to,
              int32_t leftBracketID, int32_t rightBracketID);
  ~CQZInterval() override;

  CDBInterval* GetIntervalRecord() const;
  CQZCategoryInterval* GetCategory() const { return m_category; }
  const CQZValue* GetFrom() const { return m_from.get(); }
  const CQZValue* GetTo() const { return m_to.get(); }
  int32_t GetLeftBracketID() const;
  int32_t GetRightBracketID() const;
  IntervalBounds GetBounds() const;
  // New brackets, the interval moved to its new place; no Save.
  void SetBrackets(int32_t leftBracketID, int32_t rightBracketID);

  // The from value, the to value, then the row. False when one cannot be
  // inserted: whatever was inserted is deleted again, so no bound is left
  // without its interval.
  [[nodiscard]] bool Add() override;
  // The row, then both bounds.
  [[nodiscard]] bool Save() override;
  // The row, then both bounds; false (the interval kept) when the row
  // could not be deleted.
  [[nodiscard]] bool Remove() override;
  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  // "Name" or "": the text; "FromValue.<tag>" / "ToValue.<tag>": the
  // bound's tag; "Closure": closedOpen and so on; else the row's columns.
  bool GetTagValue(std::string& text, std::string_view name) override;
  // The bounds from the row's values, then Register; false for a bound of
  // an unknown sub-type.
  [[nodiscard]] bool LinkAfterLoad() override;

  // A copy over copies of both bounds for `category`, not yet added.
  std::unique_ptr<CQZInterval> Clone(CQZCategoryInterval& category) const;
  bool Contains(const CQZValue& value) const;
  std::string GetText() const;
  bool IsNumeric() const;
  double GetMidpoint() const;
  // The bound takes the value (the interval moves to its new place); no Save.
  void SetFrom(const CQZValue& value);
  void SetTo(const CQZValue& value);

  // Takes one value out of the interval. `removeWhole` tells the caller to
  // delete the interval (it was that value alone); `split` receives the
  // right part when the value lay inside (inserted, saved and registered in
  // the category). False when the split part could not be inserted: the
  // interval stays as it was, the failure is logged.
  [[nodiscard]] bool RemoveValue(const CQZValue& value, bool& removeWhole, CQZInterval*& split);
  // Takes another interval out of this one, with the same answers.
  [[nodiscard]] bool SubtractInterval(const CQZInterval& removed, bool& removeWhole, CQZInterval*& split);

private:
  // The bounds and brackets as they were before a change.
  struct Shape {
    std::unique_ptr<CQZValue> from;
    std::unique_ptr<CQZValue> to;
    int32_t left = 0;
    int32_t right = 0;
  };
  Shape TakeShape() const;
  // Saves the changed interval. When that fails the interval takes its old
  // shape back and is saved again, so that memory keeps saying what is
  // stored, and a part split off (`split`, may be null) is deleted again.
  [[nodiscard]] bool SaveOrRestore(Shape& old, CQZInterval*& split);
  // Inserts a copy of this interval whose left end is `start`; on success
  // it is saved and returned, else logged and null.
  CQZInterval* InsertRightPart(const RestBound& start);
  void ClearCardsReady();

  CQZCategoryInterval* m_category;
  std::unique_ptr<CQZValue> m_from;
  std::unique_ptr<CQZValue> m_to;
};

// Intervals by from value, closed start first, then to value, open end
// first; equal intervals are kept apart by their row IDs. Owning.
class CSortQZIntervalArray : public CSortDBWrapArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  CQZInterval* GetInterval(int32_t index) const { return static_cast<CQZInterval*>(GetAt(index)); }

  bool ContainsValue(const CQZValue& value) const;
  bool ContainsLong(int32_t n) const;
  bool ContainsDouble(double x) const;
  bool ContainsBool(bool b) const;
  bool ContainsText(std::string_view text) const;
  bool OverlapsInterval(const CQZInterval& interval) const;
  // Neighbours in array order adjoin; false for fewer than two.
  bool IsContiguous() const;
  // Clones every interval of `source` into `category` and inserts it; false
  // at the first that cannot be inserted (those inserted before stay).
  [[nodiscard]] static bool CloneIntervals(const CSortQZIntervalArray& source, CQZCategoryInterval& category);
};

} // namespace zelkor
