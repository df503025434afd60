/*
 * Sorts literals by the place of their attribute in the root's attribute list and finds a literal
 * by its attribute.
 */
#include "model/knowledge/CQZBKMILiteral.h"

#include "model/CQZMetabase.h"
#include "model/knowledge/BKLiteralWrapImpl.h"
#include "model/knowledge/CQZBKMICedent.h"
#include "schema/knowledge/CDBBKMICedent.h"

namespace zelkor {

template class BKLiteralWrap<CDBBKMILiteral, CQZBKMICedent>;

CQZBKMILiteral::~CQZBKMILiteral() = default;

namespace {

// Gives -1 for a literal without an attribute, and for every literal while there is no root; such
// literals sort before position 0.
int32_t AttributePosition(const CDBWrap* wrap) {
  const CQZAttribute* attribute = dynamic_cast<const BKLiteralMatch&>(*wrap).GetAttribute();
  CQZMetabase* root = CQZMetabase::Current();
  return attribute == nullptr || root == nullptr ? -1 : root->Attributes().IndexOfElement(attribute);
}

} // namespace

// Positions 2 and 5 give -1; equal positions leave the order to the base class.
int CSortQZBKLiteralOrderArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  const int32_t left = AttributePosition(a);
  const int32_t right = AttributePosition(b);
  if (left != right)
    return left < right ? -1 : 1;
  return CSortDBWrapArray::Compare(a, b);
}

// The list is not ordered by ID, so it has to be scanned.
bool CSortQZBKLiteralOrderArray::FindIndexByID(int32_t id, int32_t& index) const { return ScanForID(id, index); }

BKLiteralMatch* CSortQZBKLiteralOrderArray::FindByAttribute(const CQZAttribute* attribute) const {
  for (CDBWrap* element : *this)
    if (auto* literal = dynamic_cast<BKLiteralMatch*>(element); literal->GetAttribute() == attribute)
      return literal;
  return nullptr;
}

} // namespace zelkor
