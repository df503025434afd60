#include "model/CSortDBWrapOrderArray.h"

#include "db/CDBObjectOrder.h"

namespace zelkor {

namespace {

// A wrapper whose row has no Ord sorts first.
int32_t OrdOf(const CDBWrap* wrap) {
  const auto* row = wrap == nullptr ? nullptr : dynamic_cast<const CDBObjectOrder*>(wrap->GetRecord());
  return row == nullptr ? -1 : row->GetOrd();
}

} // namespace

int CSortDBWrapOrderArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  const int32_t left = OrdOf(a);
  const int32_t right = OrdOf(b);
  if (left != right)
    return left < right ? -1 : 1;
  return CSortDBWrapArray::Compare(a, b);
}

bool CSortDBWrapOrderArray::FindIndexByID(int32_t id, int32_t& index) const {
  for (index = 0; index < GetSize(); ++index)
    if (IDOf(GetAt(index)) == id)
      return true;
  index = -1;
  return false;
}

} // namespace zelkor
