/*
 * Keeps a category as a sorted set of intervals, each an object that lists itself in m_intervals
 * and brings its own bounds. Loading, adding and cloning create intervals that belong to this
 * category, and removal deletes them from the last to the first before the category row. Most
 * questions go to the array or to the single intervals, with null handled by the base class's
 * flag. Subtract hands each value or interval of the other category to CutFromIntervals, which
 * applies it to the intervals held here.
 */
#include "model/description/CQZCategoryInterval.h"

#include <vector>

#include "core/files/AppLog.h"
#include "core/dialogs/CWaitDlg.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategoryEnum.h"
#include "model/description/CQZValue.h"
#include "schema/description/CDBCategory.h"

namespace zelkor {

namespace {

// Only the constructor for a new category passes this on; one built from a record takes the
// sub-type its row already has.
constexpr int32_t kIntervalSubType = 2;

} // namespace

CQZCategoryInterval::CQZCategoryInterval(CQZAttribute& attribute, CDBCategory* record)
    : CQZCategory(attribute, record) {}

CQZCategoryInterval::CQZCategoryInterval(CQZAttribute& attribute, const std::string& name, int32_t ord)
    : CQZCategory(attribute, kIntervalSubType, name, ord) {}

CQZCategoryInterval::CQZCategoryInterval(const CQZCategoryInterval& source, CQZAttribute& attribute)
    : CQZCategory(source, attribute) {}

bool CQZCategoryInterval::LinkAfterLoad() {
  if (!CQZCategory::LinkAfterLoad())
    return false;
  // Each interval is built with this category as its owner and handed over once linked; those
  // handed over before a failure stay listed.
  for (CDBInterval* row : GetCategoryRecord()->Intervals().Snapshot())
    if (!LinkAndHandOver(std::make_unique<CQZInterval>(*this, row)))
      return false;
  return true;
}

bool CQZCategoryInterval::Remove() {
  const std::unique_ptr<CWaitDlg> wait = OpenDeletionWait("intervals", m_intervals.GetSize());
  // The size is read again in every round because each interval removed leaves the array; going
  // from the end keeps the positions of the others.
  while (!m_intervals.IsEmpty()) {
    if (!RemoveAndDestroy(m_intervals.GetInterval(m_intervals.GetSize() - 1)))
      return false;
    if (wait != nullptr)
      wait->StepIt();
  }
  return CQZCategory::Remove();
}

bool CQZCategoryInterval::GetTagArray(TagArray*& array, std::string_view name) {
  // The base class's names come first, so "Interval" is looked up only when the base does not know
  // the name.
  if (CQZCategory::GetTagArray(array, name))
    return true;
  CTagQZObjectArrayMap map("MtbExport.QZCategoryInterval.Array");
  (void)map.Add("Interval", &m_intervals); // a fresh map: always stored
  return map.Lookup(name, array);
}

std::unique_ptr<CQZCategory> CQZCategoryInterval::Clone(CQZAttribute& attribute) const {
  auto copy = std::make_unique<CQZCategoryInterval>(*this, attribute);
  (void)CSortQZIntervalArray::CloneIntervals(m_intervals, *copy); // as for every copy: a failure keeps those copied
  return copy;
}

std::string CQZCategoryInterval::GetText() const {
  // Adjoining intervals read as one: [0;10) and [10;20] become a single text from 0 to 20, with
  // the left bracket of the first and the right bracket of the last. This relies on the array's
  // order, since only its two ends are used.
  if (m_intervals.IsContiguous()) {
    const CQZInterval* first = m_intervals.GetInterval(0);
    const CQZInterval* last = m_intervals.GetInterval(m_intervals.GetSize() - 1);
    return IntervalText(
        IntervalBounds{first->GetFrom(), last->GetTo(), first->GetLeftBracketID(), last->GetRightBracketID()});
  }
  std::string text;
  for (int32_t i = 0; i < m_intervals.GetSize(); ++i)
    text += (i == 0 ? "" : ", ") + m_intervals.GetInterval(i)->GetText();
  return text;
}

bool CQZCategoryInterval::Contains(const CQZValue& value) const {
  // Null lies in no range of bounds, so the flag decides before the intervals are asked.
  if (value.IsNull() && IsIncludeNull())
    return true;
  return m_intervals.ContainsValue(value);
}

bool CQZCategoryInterval::ContainsLong(int32_t n) const { return m_intervals.ContainsLong(n); }
bool CQZCategoryInterval::ContainsDouble(double x) const { return m_intervals.ContainsDouble(x); }
bool CQZCategoryInterval::ContainsBool(bool b) const { return m_intervals.ContainsBool(b); }
bool CQZCategoryInterval::ContainsText(std::string_view text) const { return m_intervals.ContainsText(text); }

bool CQZCategoryInterval::OverlapsInterval(const CQZInterval& interval) const {
  return m_intervals.OverlapsInterval(interval);
}

// Both bounds of every interval must have the sub-type; with no intervals the answer is true, as
// nothing disagrees.
bool CQZCategoryInterval::HasValueSubType(int32_t valueSubTypeID) const {
  for (const CDBWrap* element : m_intervals) {
    const auto* interval = static_cast<const CQZInterval*>(element);
    if (interval->GetFrom()->GetSubTypeID() != valueSubTypeID || interval->GetTo()->GetSubTypeID() != valueSubTypeID)
      return false;
  }
  return true;
}

// The early test keeps an empty category, which would pass the loop, and one that includes null
// from counting as numeric.
bool CQZCategoryInterval::IsNumeric() const {
  if (m_intervals.IsEmpty() || IsIncludeNull())
    return false;
  for (const CDBWrap* element : m_intervals)
    if (!static_cast<const CQZInterval*>(element)->IsNumeric())
      return false;
  return true;
}

// The midpoints are averaged without regard to the width of the intervals: midpoints 5 and 30 give
// 17.5 even if the second interval is far wider. An empty array is answered first to avoid
// dividing by zero.
double CQZCategoryInterval::GetMean() const {
  if (m_intervals.IsEmpty())
    return 0.0;
  double sum = 0.0;
  for (const CDBWrap* element : m_intervals)
    sum += static_cast<const CQZInterval*>(element)->GetMidpoint();
  return sum / m_intervals.GetSize();
}

// The other category is asked about each interval in turn, so the answer fits whatever kind it is,
// be it a list of values or another set of intervals.
bool CQZCategoryInterval::Overlaps(const CQZCategory& other) const {
  if (CQZCategory::Overlaps(other))
    return true;
  for (const CDBWrap* element : m_intervals)
    if (other.OverlapsInterval(*static_cast<const CQZInterval*>(element)))
      return true;
  return false;
}

// The cut works on one interval and reports back: false for a failure, which ends the walk, or
// removeWhole when nothing of the interval is to remain. Shortening an interval is the cut's own
// work; only a whole one is deleted here, row and object, after which its pointer is dead.
template <class Cut>
bool CQZCategoryInterval::CutFromIntervals(Cut cut) {
  // A copy: parts split off during the walk are not walked again.
  const std::vector<CDBWrap*> intervals(m_intervals.begin(), m_intervals.end());
  for (CDBWrap* element : intervals) {
    auto* interval = static_cast<CQZInterval*>(element);
    bool removeWhole = false;
    CQZInterval* split = nullptr;
    if (!cut(*interval, removeWhole, split))
      return false;
    if (!removeWhole)
      continue;
    if (!RemoveAndDestroy(interval))
      return false;
    break;
  }
  return true;
}

// A category that was empty beforehand succeeds with emptied false. The base part is subtracted
// first, then the kind of the other category decides whether values or intervals are cut. Cuts
// made before a failure stay made.
bool CQZCategoryInterval::Subtract(const CQZCategory& other, bool& emptied) {
  emptied = false;
  if (IsEmpty())
    return true;
  if (!SubtractBase(other))
    return false;
  if (const auto* values = dynamic_cast<const CQZCategoryEnum*>(&other)) {
    for (const CDBWrap* element : values->Values()) {
      const auto& value = *static_cast<const CQZValue*>(element);
      if (!CutFromIntervals([&](CQZInterval& interval, bool& whole, CQZInterval*& split) {
            return interval.RemoveValue(value, whole, split);
          }))
        return false;
    }
  } else if (const auto* intervals = dynamic_cast<const CQZCategoryInterval*>(&other)) {
    for (const CDBWrap* element : intervals->Intervals()) {
      const auto& removed = *static_cast<const CQZInterval*>(element);
      if (!CutFromIntervals([&](CQZInterval& interval, bool& whole, CQZInterval*& split) {
            return interval.SubtractInterval(removed, whole, split);
          }))
        return false;
    }
  } else {
    // Other kinds of category have no list of values or intervals to walk, so the intervals stay
    // as they are.
    return true;
  }
  emptied = IsEmpty();
  return true;
}

// A category without intervals that still includes null is not empty, as it can match a null
// value.
bool CQZCategoryInterval::IsEmpty() const { return m_intervals.IsEmpty() && !IsIncludeNull(); }

// The new interval takes ownership of both bounds, so the caller's pointers are empty afterwards,
// whether or not the insert succeeds.
bool CQZCategoryInterval::AddInterval(std::unique_ptr<CQZValue> from, std::unique_ptr<CQZValue> to,
                                      int32_t leftBracketID, int32_t rightBracketID) {
  return AddAndHandOver(std::make_unique<CQZInterval>(*this, std::move(from), std::move(to), leftBracketID,
                                                      rightBracketID)) != nullptr;
}

} // namespace zelkor
