// The members of BKLiteralWrap; included by the .cpp files that instantiate
// it, where the cedent class is complete.
#pragma once

#include <algorithm>

#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "model/knowledge/BKLiteralWrap.h"

namespace zelkor {

template <class Row, class Cedent>
BKLiteralWrap<Row, Cedent>::BKLiteralWrap(Row* record, Cedent& cedent, CQZAttribute* attribute)
    : CDBWrap(record), BKLiteralMatch(attribute), m_cedent(&cedent) {}

template <class Row, class Cedent>
BKLiteralWrap<Row, Cedent>::BKLiteralWrap(std::unique_ptr<Row> record, Cedent& cedent, CQZAttribute* attribute)
    : CDBWrap(std::move(record)), BKLiteralMatch(attribute), m_cedent(&cedent) {}

// Works from the front of the chosen categories until none is left, then deletes the literal's own
// row.
template <class Row, class Cedent>
bool BKLiteralWrap<Row, Cedent>::Remove() {
  while (!GetCategories().empty()) {
    const CDBCategory* chosen = GetCategories().front()->GetCategoryRecord();
    auto& coefficients = GetLiteralRecord()->Coefficients();
    // Searched anew on each pass, so no iterator is kept across the removal of a row.
    auto found = std::find_if(coefficients.begin(), coefficients.end(),
                              [chosen](const auto* coefficient) { return coefficient->GetCategory() == chosen; });
    if (found != coefficients.end() && !(*found)->Remove())
      return false;
    // Dropped only after its coefficient row is gone, so after a failure the failed category and
    // those behind it are still chosen. A category without such a row is just dropped.
    RemoveFirstCategory();
  }
  return CDBWrap::Remove();
}

template <class Row, class Cedent>
bool BKLiteralWrap<Row, Cedent>::IsRegistered() const {
  return m_cedent->Literals().IndexOfElement(this) != -1;
}

// The cedent's list compares literals by attribute, fixed at construction, so the place does not
// depend on categories added later.
template <class Row, class Cedent>
void BKLiteralWrap<Row, Cedent>::Register() {
  ListIn(m_cedent->Literals());
  CDBWrap::Register();
}

// The base call still uses this object after it has left the cedent's list.
template <class Row, class Cedent>
void BKLiteralWrap<Row, Cedent>::Unregister() {
  UnlistFrom(m_cedent->Literals());
  CDBWrap::Unregister();
}

template <class Row, class Cedent>
bool BKLiteralWrap<Row, Cedent>::LinkAfterLoad() {
  if (!CDBWrap::LinkAfterLoad())
    return false;
  // Without an attribute object no category can be looked up; the literal still loads, with
  // nothing chosen.
  if (GetAttribute() == nullptr)
    return true;
  for (const auto* coefficient : GetLiteralRecord()->Coefficients())
    if (const CQZCategory* category = GetAttribute()->FindCategoryByRecord(coefficient->GetCategory()))
      AddCategory(category);
  return true;
}

} // namespace zelkor
