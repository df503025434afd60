/*
 * Ties a literal of a condition to its attribute and to the categories its coefficient rows name.
 * Loading turns coefficients into categories; removal deletes the coefficients before the
 * literal's own row. The cedent's list holds the literals in the order their attributes have in
 * the metabase.
 */
#include "model/CQZBKMILiteral.h"

#include "model/CQZAttribute.h"
#include "model/CQZBKMICedent.h"
#include "model/CQZMetabase.h"
#include "schema/knowledge/CDBBKMICedent.h"

namespace zelkor {

namespace {

int32_t AttributePosition(const CDBWrap* wrap) {
  // BKLiteralMatch is a second base beside CDBWrap, so only a dynamic_cast gets from one to the
  // other; a wrapper of another kind would throw std::bad_cast.
  const CQZAttribute* attribute = dynamic_cast<const BKLiteralMatch&>(*wrap).GetAttribute();
  CQZMetabase* root = CQZMetabase::Current();
  return attribute == nullptr || root == nullptr ? -1 : root->Attributes().IndexOfElement(attribute);
}

CDBBKMICoefficient* CoefficientOf(CDBBKMILiteral& literal, const CDBCategory* category) {
  // Categories are matched by the identity of their row, not by name or ID.
  for (CDBBKMICoefficient* coefficient : literal.Coefficients())
    if (coefficient->GetCategory() == category)
      return coefficient;
  return nullptr;
}

} // namespace

CQZBKMILiteral::CQZBKMILiteral(CDBBKMILiteral* record, CQZBKMICedent& cedent, CQZAttribute* attribute)
    : CDBWrap(record), BKLiteralMatch(attribute), m_cedent(&cedent) {}

CDBBKMILiteral* CQZBKMILiteral::GetLiteralRecord() const { return static_cast<CDBBKMILiteral*>(GetRecord()); }

bool CQZBKMILiteral::Remove() {
  // Each round drops the first category, with or without a coefficient, so the loop ends.
  while (!GetCategories().empty()) {
    if (CDBBKMICoefficient* coefficient =
            CoefficientOf(*GetLiteralRecord(), GetCategories().front()->GetCategoryRecord())) {
      // On failure this category stays listed while the earlier ones are gone, so another Remove
      // goes on from here.
      if (!coefficient->Remove())
        return false;
    }
    RemoveFirstCategory();
  }
  return CDBWrap::Remove();
}

bool CQZBKMILiteral::IsRegistered() const { return m_cedent->Literals().IndexOfElement(this) != -1; }

void CQZBKMILiteral::Register() {
  (void)m_cedent->Literals().InsertElement(this);
  CDBWrap::Register();
}

void CQZBKMILiteral::Unregister() {
  m_cedent->Literals().RemoveElement(this);
  CDBWrap::Unregister();
}

bool CQZBKMILiteral::LinkAfterLoad() {
  if (!CDBWrap::LinkAfterLoad())
    return false;
  // Without an attribute there are no categories to find; the literal still loads, and the load
  // goes on.
  if (GetAttribute() == nullptr)
    return true;
  // A coefficient whose category the attribute does not know adds nothing.
  for (const CDBBKMICoefficient* coefficient : GetLiteralRecord()->Coefficients())
    if (const CQZCategory* category = GetAttribute()->FindCategoryByRecord(coefficient->GetCategory()))
      AddCategory(category);
  return true;
}

int CSortQZBKMILiteralOrderArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  // Positions are looked up at each comparison, not stored. A literal at attribute position 2
  // precedes one at 5, and one without an attribute, at -1, precedes both.
  const int32_t left = AttributePosition(a);
  const int32_t right = AttributePosition(b);
  if (left != right)
    return left < right ? -1 : 1;
  return CSortDBWrapArray::Compare(a, b);
}

// The list is sorted by attribute first, so an ID can only be found by a scan.
bool CSortQZBKMILiteralOrderArray::FindIndexByID(int32_t id, int32_t& index) const { return ScanForID(id, index); }

} // namespace zelkor
