/*
 * Sorts wrappers by their row's Ord, then ID, and can rewrite the Ords to match the current list
 * order. Ord is the sort key, so an element leaves its lists before its Ord changes and returns
 * afterwards.
 */
#include "model/CSortDBWrapOrderArray.h"

#include "db/CDBObjectOrder.h"

#include <vector>

#include "core/process/CAutoOnOff.h"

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

bool CSortDBWrapOrderArray::RenumberOrder() {
  std::vector<CDBWrap*> moved;
  {
    CAutoOnOff quiet(CDBWrap::ActivityLogSuppressed);
    // A copy, because Unregister and Register can change this list while the loop runs.
    const std::vector<CDBWrap*> order(begin(), end());
    for (size_t i = 0; i < order.size(); ++i) {
      CDBWrap* element = order[i];
      auto* row = dynamic_cast<CDBObjectOrder*>(element->GetRecord());
      // Ords 0, 2, 5 become 0, 1, 2: the first element is skipped here and the other two are moved
      // and saved. A row without an Ord is skipped but still uses up its position.
      if (row == nullptr || row->GetOrd() == static_cast<int32_t>(i))
        continue;
      element->Unregister();
      row->SetOrd(static_cast<int32_t>(i));
      element->Register();
      moved.push_back(element);
    }
  }
  bool saved = true;
  for (CDBWrap* element : moved)
    saved = element->Save() && saved;
  return saved;
}

} // namespace zelkor
