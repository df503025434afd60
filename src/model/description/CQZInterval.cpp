/*
 * Keeps an interval's row, its two owned bound values and its place in the category's sorted list
 * in step. An edit unlists the interval, changes a bound or the brackets, clears the attribute's
 * cards-ready flag and lists it again, because the order depends on what was changed. A cut first
 * plans what remains, then remembers the old shape, edits, and ends in SaveOrRestore, which undoes
 * the edit when saving fails. A cut in the middle inserts the right part as a new interval before
 * this one is shortened. The sorted array answers membership by asking its intervals in turn.
 */
#include "model/description/CQZInterval.h"

#include "core/files/AppLog.h"
#include "core/texts/Texts.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategoryInterval.h"
#include "model/description/CQZValue.h"
#include "schema/description/CDBCategory.h"

namespace zelkor {

namespace {

constexpr std::string_view kFromValueTag = "FromValue";
constexpr std::string_view kToValueTag = "ToValue";

std::unique_ptr<CDBInterval> NewIntervalRow(CQZCategoryInterval& category, CQZValue& from, CQZValue& to,
                                            int32_t left, int32_t right) {
  auto row = std::make_unique<CDBInterval>(CDBInterval::NewID(), category.GetCategoryRecord(), from.GetRecord(),
                                           to.GetRecord());
  row->SetBracketIDs(left, right);
  return row;
}

// The tag of a bound named by the rest of `name` after the prefix and one
// separator character ("FromValue.Value" asks the bound for "Value").
bool BoundTag(CQZValue* bound, std::string& text, std::string_view name, std::string_view prefix) {
  if (bound == nullptr)
    return false;
  // A bare "FromValue" gives an empty rest. The length check also keeps substr in range:
  // "FromValue." has 10 characters, and substr(10) on it is empty.
  const std::string_view rest = name.size() > prefix.size() ? name.substr(prefix.size() + 1) : std::string_view();
  return bound->GetTagValue(text, rest);
}

// Removes a value row that was inserted for an interval that then failed.
void DropInsertedValue(CQZValue& value) {
  if (!value.Remove())
    LogError("CQZInterval::Add - a bound of a failed interval could not be deleted");
}

} // namespace

CQZInterval::CQZInterval(CQZCategoryInterval& category, CDBInterval* record)
    : CDBWrap(record), m_category(&category) {}

// The base is initialised before the members, so the row is built from *from and *to while both
// pointers still hold their values; the moves come after. Neither pointer may be null.
CQZInterval::CQZInterval(CQZCategoryInterval& category, std::unique_ptr<CQZValue> from, std::unique_ptr<CQZValue> to,
                         int32_t leftBracketID, int32_t rightBracketID)
    : CDBWrap(NewIntervalRow(category, *from, *to, leftBracketID, rightBracketID)), m_category(&category),
      m_from(std::move(from)), m_to(std::move(to)) {}

CQZInterval::~CQZInterval() = default;

CDBInterval* CQZInterval::GetIntervalRecord() const { return static_cast<CDBInterval*>(GetRecord()); }

int32_t CQZInterval::GetLeftBracketID() const { return GetIntervalRecord()->GetLeftBracketID(); }

int32_t CQZInterval::GetRightBracketID() const { return GetIntervalRecord()->GetRightBracketID(); }

// The bounds are borrowed pointers, and SetFrom and SetTo assign to the values in place, so a
// result held across an edit shows the new values with the old brackets.
IntervalBounds CQZInterval::GetBounds() const {
  return IntervalBounds{m_from.get(), m_to.get(), GetLeftBracketID(), GetRightBracketID()};
}

void CQZInterval::SetBrackets(int32_t leftBracketID, int32_t rightBracketID) {
  // Unlisted before the change: Compare reads the brackets, so altering them while listed would
  // leave the interval at a place that no longer fits its order.
  Unregister();
  GetIntervalRecord()->SetBracketIDs(leftBracketID, rightBracketID);
  ClearCardsReady();
  Register();
}

void CQZInterval::ClearCardsReady() {
  if (CQZAttribute* attribute = m_category->GetAttribute())
    attribute->SetCardsReady(false);
}

bool CQZInterval::Add() {
  // The bounds go in first because the row refers to their records. On failure they are taken out
  // in reverse order.
  if (m_from == nullptr || m_to == nullptr || !m_from->Add())
    return false;
  if (!m_to->Add()) {
    DropInsertedValue(*m_from);
    return false;
  }
  if (!CDBWrap::Add()) {
    DropInsertedValue(*m_to);
    DropInsertedValue(*m_from);
    return false;
  }
  ClearCardsReady();
  return true;
}

bool CQZInterval::Save() { return CDBWrap::Save() && m_from->Save() && m_to->Save(); }

bool CQZInterval::Remove() {
  ClearCardsReady();
  if (!CDBWrap::Remove())
    return false;
  // The row is gone; a bound left behind is only an unused value row.
  const bool fromRemoved = m_from == nullptr || m_from->Remove();
  // A statement of its own, so the to bound is still deleted when the from bound could not be.
  const bool toRemoved = m_to == nullptr || m_to->Remove();
  return fromRemoved && toRemoved;
}

bool CQZInterval::IsRegistered() const { return m_category->Intervals().IndexOfElement(this) != -1; }

void CQZInterval::Register() { ListIn(m_category->Intervals()); }

void CQZInterval::Unregister() { UnlistFrom(m_category->Intervals()); }

bool CQZInterval::GetTagValue(std::string& text, std::string_view name) {
  if (name.empty() || EqualsNoCase(name, "Name")) {
    text = GetText();
    return true;
  }
  if (StartsWithNoCase(name, kFromValueTag))
    return BoundTag(m_from.get(), text, name, kFromValueTag);
  if (StartsWithNoCase(name, kToValueTag))
    return BoundTag(m_to.get(), text, name, kToValueTag);
  if (EqualsNoCase(name, "Closure")) {
    text = std::string(GetLeftBracketID() == kSharpBracket ? "closed" : "open") +
           (GetRightBracketID() == kSharpBracket ? "Closed" : "Open");
    return true;
  }
  return CDBWrap::GetTagValue(text, name);
}

bool CQZInterval::LinkAfterLoad() {
  const CDBInterval* row = GetIntervalRecord();
  // Both bounds must exist before the interval is listed, since Compare dereferences them to find
  // its place.
  m_from = NewValueForRecord(static_cast<CDBValue*>(row->GetFromValue()));
  m_to = NewValueForRecord(static_cast<CDBValue*>(row->GetToValue()));
  if (m_from == nullptr || m_to == nullptr) {
    LogError("CQZInterval::LinkAfterLoad - interval " + std::to_string(row->GetID()) + " has a bound without a value");
    return false;
  }
  return CDBWrap::LinkAfterLoad();
}

std::unique_ptr<CQZInterval> CQZInterval::Clone(CQZCategoryInterval& category) const {
  auto from = CloneValue(*m_from);
  auto to = CloneValue(*m_to);
  if (from == nullptr || to == nullptr)
    return nullptr;
  return std::make_unique<CQZInterval>(category, std::move(from), std::move(to), GetLeftBracketID(),
                                       GetRightBracketID());
}

bool CQZInterval::Contains(const CQZValue& value) const { return IntervalContains(GetBounds(), value); }

std::string CQZInterval::GetText() const { return IntervalText(GetBounds()); }

bool CQZInterval::IsNumeric() const { return m_from->IsCardinal() && m_to->IsCardinal(); }

// The brackets play no part: bounds 10 and 20 give 15 whether they are open or closed.
double CQZInterval::GetMidpoint() const { return (m_from->GetNumber() + m_to->GetNumber()) / 2; }

void CQZInterval::SetFrom(const CQZValue& value) {
  Unregister();
  m_from->Assign(value);
  ClearCardsReady();
  Register();
}

void CQZInterval::SetTo(const CQZValue& value) {
  Unregister();
  m_to->Assign(value);
  ClearCardsReady();
  Register();
}

CQZInterval* CQZInterval::InsertRightPart(const RestBound& start) {
  std::unique_ptr<CQZInterval> part = Clone(*m_category);
  // The part carries its final bounds before it is inserted, so its rows
  // never hold the whole interval a second time.
  if (part != nullptr) {
    // For [1;9] and a start of 5 with a round bracket, the copy becomes (5;9]. This interval still
    // ends at 9 afterwards; shortening it is left to the caller.
    part->m_from->Assign(*start.value);
    part->GetIntervalRecord()->SetBracketIDs(start.bracketID, GetRightBracketID());
  }
  CQZInterval* added = part == nullptr ? nullptr : AddAndHandOver(std::move(part));
  if (added == nullptr)
    LogError("Interval " + GetText() + " of category '" + m_category->GetName() +
             "' could not be split: it stays as it was");
  return added;
}

// Copies the bounds rather than pointing at them, since later edits overwrite the values in place.
// If a copy comes back null, SaveOrRestore skips the restoring.
CQZInterval::Shape CQZInterval::TakeShape() const {
  return Shape{CloneValue(*m_from), CloneValue(*m_to), GetLeftBracketID(), GetRightBracketID()};
}

bool CQZInterval::SaveOrRestore(Shape& old, CQZInterval*& split) {
  if (Save())
    return true;
  if (old.from != nullptr && old.to != nullptr) {
    // The setters change memory only, so the second Save is needed to bring back whatever the
    // failed one had already written.
    SetFrom(*old.from);
    SetTo(*old.to);
    SetBrackets(old.left, old.right);
    if (!Save())
      LogError("Interval " + GetText() + " could not be saved as it was");
  }
  // A part that cannot be deleted stays registered and stored.
  if (split != nullptr && !RemoveAndDestroy(split))
    LogError("The part split off interval " + GetText() + " could not be deleted");
  // Cleared even when the part could not be deleted, so a caller that gets false never receives a
  // split part.
  split = nullptr;
  return false;
}

bool CQZInterval::RemoveValue(const CQZValue& value, bool& removeWhole, CQZInterval*& split) {
  removeWhole = false;
  split = nullptr;
  const ValueRemoval plan = PlanValueRemoval(GetBounds(), value);
  if (plan == ValueRemoval::NotContained)
    return true;
  if (plan == ValueRemoval::WholeInterval) {
    removeWhole = true;
    return true;
  }
  Shape old = TakeShape();
  // On [1;9], OpenLeft leaves (1;9], OpenRight leaves [1;9), and Split at 5 leaves [1;5) here and
  // (5;9] in the new part. The first two cases have returned above and only complete the switch.
  switch (plan) {
    case ValueRemoval::NotContained:
    case ValueRemoval::WholeInterval: break;
    case ValueRemoval::OpenLeft: SetBrackets(kRoundBracket, GetRightBracketID()); break;
    case ValueRemoval::OpenRight: SetBrackets(GetLeftBracketID(), kRoundBracket); break;
    case ValueRemoval::Split:
      // The right part must be made first: it is cloned from this interval and needs the old to
      // value, which SetTo overwrites. A failure here has not changed this interval yet.
      split = InsertRightPart(RestBound{&value, kRoundBracket});
      if (split == nullptr)
        return false;
      SetTo(value);
      SetBrackets(GetLeftBracketID(), kRoundBracket);
      break;
  }
  return SaveOrRestore(old, split);
}

bool CQZInterval::SubtractInterval(const CQZInterval& removed, bool& removeWhole, CQZInterval*& split) {
  removeWhole = false;
  split = nullptr;
  const IntervalSubtraction plan = PlanIntervalSubtraction(GetBounds(), removed.GetBounds());
  if (plan.untouched)
    return true;
  if (!plan.leftRestEnd && !plan.rightRestStart) {
    removeWhole = true;
    return true;
  }
  // The rest bounds may point into this interval's own bounds: copy them
  // before either changes.
  std::unique_ptr<CQZValue> leftEnd = plan.leftRestEnd ? CloneValue(*plan.leftRestEnd->value) : nullptr;
  std::unique_ptr<CQZValue> rightStart = plan.rightRestStart ? CloneValue(*plan.rightRestStart->value) : nullptr;
  if ((plan.leftRestEnd && leftEnd == nullptr) || (plan.rightRestStart && rightStart == nullptr))
    return false;
  Shape old = TakeShape();
  // Rests on both sides need a second interval: [1;9] without [3;5) keeps [1;3) here, and [5;9]
  // becomes the new part. With a right rest alone, this interval moves its own start and no row is
  // added.
  if (leftEnd != nullptr && rightStart != nullptr) {
    split = InsertRightPart(RestBound{rightStart.get(), plan.rightRestStart->bracketID});
    if (split == nullptr)
      return false;
  } else if (rightStart != nullptr) {
    SetFrom(*rightStart);
    SetBrackets(plan.rightRestStart->bracketID, GetRightBracketID());
  }
  // Also runs after a split, where this interval becomes the left part; its to value may be
  // overwritten only now that the right part has been cloned.
  if (leftEnd != nullptr) {
    SetTo(*leftEnd);
    SetBrackets(GetLeftBracketID(), plan.leftRestEnd->bracketID);
  }
  return SaveOrRestore(old, split);
}

int CSortQZIntervalArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  const auto* x = static_cast<const CQZInterval*>(a);
  const auto* y = static_cast<const CQZInterval*>(b);
  if (const int c = CompareValues(*x->GetFrom(), *y->GetFrom()); c != 0)
    return c;
  if (x->GetLeftBracketID() != y->GetLeftBracketID())
    return x->GetLeftBracketID() < y->GetLeftBracketID() ? -1 : 1;
  if (const int c = CompareValues(*x->GetTo(), *y->GetTo()); c != 0)
    return c;
  // Turned round against the left brackets: the larger ID comes first, so [1;5) sorts before
  // [1;5].
  if (x->GetRightBracketID() != y->GetRightBracketID())
    return x->GetRightBracketID() > y->GetRightBracketID() ? -1 : 1;
  return CSortDBWrapArray::Compare(a, b);
}

namespace {

// A linear scan that stops at the first hit; an empty array gives false. Bounds are fetched anew
// for each element, so nothing cached can go stale after an edit.
template <class Test>
bool AnyInterval(const CSortQZIntervalArray& intervals, Test test) {
  for (const CDBWrap* element : intervals)
    if (test(static_cast<const CQZInterval*>(element)->GetBounds()))
      return true;
  return false;
}

} // namespace

bool CSortQZIntervalArray::ContainsValue(const CQZValue& value) const {
  return AnyInterval(*this, [&](const IntervalBounds& b) { return IntervalContains(b, value); });
}

bool CSortQZIntervalArray::ContainsLong(int32_t n) const {
  return AnyInterval(*this, [&](const IntervalBounds& b) { return IntervalContainsLong(b, n); });
}

bool CSortQZIntervalArray::ContainsDouble(double x) const {
  return AnyInterval(*this, [&](const IntervalBounds& b) { return IntervalContainsDouble(b, x); });
}

bool CSortQZIntervalArray::ContainsBool(bool v) const {
  return AnyInterval(*this, [&](const IntervalBounds& b) { return IntervalContainsBool(b, v); });
}

bool CSortQZIntervalArray::ContainsText(std::string_view text) const {
  return AnyInterval(*this, [&](const IntervalBounds& b) { return IntervalContainsText(b, text); });
}

bool CSortQZIntervalArray::OverlapsInterval(const CQZInterval& interval) const {
  const IntervalBounds other = interval.GetBounds();
  return AnyInterval(*this, [&](const IntervalBounds& b) { return IntervalsOverlap(b, other); });
}

bool CSortQZIntervalArray::IsContiguous() const {
  if (GetSize() < 2)
    return false;
  // Checking neighbours is enough because the array is sorted: with three intervals it compares 0
  // with 1 and 1 with 2.
  for (int32_t i = 1; i < GetSize(); ++i)
    if (!IntervalsAdjoin(GetInterval(i - 1)->GetBounds(), GetInterval(i)->GetBounds()))
      return false;
  return true;
}

bool CSortQZIntervalArray::CloneIntervals(const CSortQZIntervalArray& source, CQZCategoryInterval& category) {
  // The copies are listed in the target category while this loop walks `source`, so `source` must
  // not be that category's own list.
  for (const CDBWrap* element : source) {
    std::unique_ptr<CQZInterval> copy = static_cast<const CQZInterval*>(element)->Clone(category);
    if (copy == nullptr || AddAndHandOver(std::move(copy)) == nullptr)
      return false;
  }
  return true;
}

} // namespace zelkor
