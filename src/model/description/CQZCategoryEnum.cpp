/*
 * Keeps a category as a list of single values, where each value has its own row and a membership
 * row that ties it to the category. Loading builds the value objects from the membership rows, and
 * AddValue and RemoveListedValue change rows and list together; Remove and Subtract both go
 * through RemoveListedValue. The queries walk the list or pass the question on to it. Null is no
 * list entry but a flag of the base class, so the tests for emptiness, content and numeric use
 * look at both.
 */
#include "model/description/CQZCategoryEnum.h"

#include <cassert>
#include <vector>

#include "core/files/AppLog.h"
#include "core/dialogs/CWaitDlg.h"
#include "db/DBTableUnit.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZInterval.h"
#include "model/description/CQZValue.h"
#include "schema/description/CDBCategory.h"

namespace zelkor {

namespace {

// Only the constructor for a new category passes this on; one built from a record takes the
// sub-type its row already has.
constexpr int32_t kEnumerationSubType = 1;

} // namespace

CQZCategoryEnum::CQZCategoryEnum(CQZAttribute& attribute, CDBCategory* record) : CQZCategory(attribute, record) {}

CQZCategoryEnum::CQZCategoryEnum(CQZAttribute& attribute, const std::string& name, int32_t ord)
    : CQZCategory(attribute, kEnumerationSubType, name, ord) {}

CQZCategoryEnum::CQZCategoryEnum(const CQZCategoryEnum& source, CQZAttribute& attribute)
    : CQZCategory(source, attribute) {}

bool CQZCategoryEnum::LinkAfterLoad() {
  if (!CQZCategory::LinkAfterLoad())
    return false;
  for (const CDBCategoryEnumValue* row : GetCategoryRecord()->EnumValues().Snapshot()) {
    std::unique_ptr<CQZValue> value = NewValueForRecord(static_cast<CDBValue*>(row->GetValue()));
    if (value == nullptr) {
      LogError("CQZCategoryEnum::LinkAfterLoad - category '" + GetName() + "' lists a value of no known type");
      return false;
    }
    // An equal value listed twice is kept once: the second is dropped here.
    static_cast<void>(m_values.Add(value));
  }
  return true;
}

// The match is by record object, not by equal value, so the value must be one whose record a
// membership row points to; otherwise the result is null.
CDBCategoryEnumValue* CQZCategoryEnum::FindEnumValueRow(const CQZValue& value) const {
  for (CDBCategoryEnumValue* row : GetCategoryRecord()->EnumValues())
    if (row->GetValue() == value.GetRecord())
      return row;
  return nullptr;
}

// The membership row goes before the value's row because it refers to it. A value without a
// membership row passes on to the next step. The value object is destroyed when this method
// returns, so a caller must not use its pointer afterwards.
bool CQZCategoryEnum::RemoveListedValue(CQZValue* value) {
  if (CDBCategoryEnumValue* row = FindEnumValueRow(*value); row != nullptr && !row->Remove())
    return false;
  ClearCardsReady();
  const std::unique_ptr<CQZValue> owned = m_values.Take(value);
  assert(owned != nullptr && "the value is one of the category's");
  // Its membership row is gone; a value row left behind is only unused.
  return owned->Remove();
}

bool CQZCategoryEnum::Remove() {
  const std::unique_ptr<CWaitDlg> wait = OpenDeletionWait("values", m_values.GetSize());
  // Taking the last value each time needs no copy of the list, since each removal shortens it.
  while (!m_values.IsEmpty()) {
    // Values already deleted stay deleted when a later one fails; the category row is then left in
    // place.
    if (!RemoveListedValue(m_values.GetValue(m_values.GetSize() - 1)))
      return false;
    if (wait != nullptr)
      wait->StepIt();
  }
  return CQZCategory::Remove();
}

bool CQZCategoryEnum::GetTagArray(TagArray*& array, std::string_view name) {
  if (CQZCategory::GetTagArray(array, name))
    return true;
  CTagQZObjectArrayMap map("MtbExport.QZCategoryEnum.Array");
  (void)map.Add("Enum", &m_values);
  return map.Lookup(name, array);
}

std::unique_ptr<CQZCategory> CQZCategoryEnum::Clone(CQZAttribute& attribute) const {
  auto copy = std::make_unique<CQZCategoryEnum>(*this, attribute);
  (void)AppendClones(copy->m_values, m_values);
  return copy;
}

std::string CQZCategoryEnum::GetText() const {
  std::string text;
  // Values 1, 2 and 5 give "1/2/5"; an empty list gives an empty text, even when the category
  // includes null.
  for (int32_t i = 0; i < m_values.GetSize(); ++i)
    text += (i == 0 ? "" : "/") + m_values.GetValue(i)->GetText();
  return text;
}

bool CQZCategoryEnum::Contains(const CQZValue& value) const {
  // Null can belong to the category through the flag alone, without being listed.
  if (value.IsNull() && IsIncludeNull())
    return true;
  return m_values.Contains(value);
}

bool CQZCategoryEnum::ContainsLong(int32_t n) const { return m_values.ContainsLong(n); }
bool CQZCategoryEnum::ContainsDouble(double x) const { return m_values.ContainsDouble(x); }
bool CQZCategoryEnum::ContainsBool(bool b) const { return m_values.ContainsBool(b); }
bool CQZCategoryEnum::ContainsText(std::string_view text) const { return m_values.ContainsText(text); }

bool CQZCategoryEnum::OverlapsInterval(const CQZInterval& interval) const {
  for (const CDBWrap* element : m_values)
    if (interval.Contains(*static_cast<const CQZValue*>(element)))
      return true;
  return false;
}

// One value of another sub-type is enough for false; an empty list gives true, as nothing in it
// disagrees.
bool CQZCategoryEnum::HasValueSubType(int32_t valueSubTypeID) const {
  for (const CDBWrap* element : m_values)
    if (static_cast<const CQZValue*>(element)->GetSubTypeID() != valueSubTypeID)
      return false;
  return true;
}

// The early test matters: without it an empty list would pass the loop and count as numeric, and
// null has no number to offer.
bool CQZCategoryEnum::IsNumeric() const {
  if (m_values.IsEmpty() || IsIncludeNull())
    return false;
  for (const CDBWrap* element : m_values)
    if (!static_cast<const CQZValue*>(element)->IsCardinal())
      return false;
  return true;
}

// Each listed value weighs the same, however often it occurs in the data: 1, 2 and 6 give 3. The
// empty list is answered first to avoid dividing by zero.
double CQZCategoryEnum::GetMean() const {
  if (m_values.IsEmpty())
    return 0.0;
  double sum = 0.0;
  for (const CDBWrap* element : m_values)
    sum += static_cast<const CQZValue*>(element)->GetNumber();
  return sum / m_values.GetSize();
}

bool CQZCategoryEnum::Overlaps(const CQZCategory& other) const {
  if (CQZCategory::Overlaps(other))
    return true;
  for (const CDBWrap* element : m_values)
    if (other.Contains(*static_cast<const CQZValue*>(element)))
      return true;
  return false;
}

// Takes out every listed value that the other category contains: 1, 2, 3 less a category holding 2
// and 3 leaves 1. A category that was empty beforehand succeeds with emptied false, so emptied
// tells of a change made by this call. A failure part way keeps the removals already made.
bool CQZCategoryEnum::Subtract(const CQZCategory& other, bool& emptied) {
  emptied = false;
  if (IsEmpty())
    return true;
  if (!SubtractBase(other))
    return false;
  // The pointers are copied because RemoveListedValue shortens m_values during the walk.
  const std::vector<CDBWrap*> values(m_values.begin(), m_values.end());
  for (CDBWrap* element : values) {
    auto* value = static_cast<CQZValue*>(element);
    if (other.Contains(*value) && !RemoveListedValue(value))
      return false;
  }
  emptied = IsEmpty();
  return true;
}

bool CQZCategoryEnum::IsEmpty() const { return m_values.IsEmpty() && !IsIncludeNull(); }

// The value's row is inserted first, as the membership row is built on its record. If the second
// insert fails, the first is undone, so that no value row stays without a member.
bool CQZCategoryEnum::AddValue(std::unique_ptr<CQZValue> value) {
  if (value == nullptr || !value->Add())
    return false;
  auto row = std::make_unique<CDBCategoryEnumValue>(CDBCategoryEnumValue::NewID(), GetCategoryRecord(),
                                                    value->GetRecord());
  if (AddNewRow(std::move(row)) == nullptr) {
    if (!value->Remove())
      LogError("CQZCategoryEnum::AddValue - the value row of a failed member could not be deleted");
    return false;
  }
  ClearCardsReady();
  // An equal value already listed keeps its place and this one is dropped;
  // the rows stand all the same, as a reload lists the value once too.
  static_cast<void>(m_values.Add(value));
  return true;
}

} // namespace zelkor
