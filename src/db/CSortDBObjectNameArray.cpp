#include "db/CSortDBObjectNameArray.h"

#include "core/texts/Texts.h"

namespace zelkor {

int CSortDBObjectNameArray::CompareByName(const CDBObjectName& a, const CDBObjectName& b) {
  if (const int byName = CompareNoCase(a.GetName(), b.GetName()); byName != 0)
    return byName;
  return a.GetID() == b.GetID() ? 0 : (a.GetID() < b.GetID() ? -1 : 1);
}

bool CSortDBObjectNameArray::BinarySearchByName(std::string_view name, int32_t& index) const {
  // Rows of one name differ by key: the search lands on any of them, and
  // the first is found by stepping back.
  const bool found =
      FindInsertPosBy([name](const CDBObjectName* row) { return CompareNoCase(row->GetName(), name); }, index);
  while (found && index > 0 && CompareNoCase(GetAt(index - 1)->GetName(), name) == 0)
    --index;
  return found;
}

CDBObjectName* CSortDBObjectNameArray::FindByName(std::string_view name) const {
  int32_t index = 0;
  return BinarySearchByName(name, index) ? GetAt(index) : nullptr;
}

} // namespace zelkor
