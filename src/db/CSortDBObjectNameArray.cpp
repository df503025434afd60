#include "db/CSortDBObjectNameArray.h"

#include <algorithm>

#include "core/Texts.h"

namespace zelkor {

bool RowNameLess::operator()(const CDBObjectName* a, const CDBObjectName* b) const {
  return CSortDBObjectNameArray::CompareByName(*a, *b) < 0;
}

int CSortDBObjectNameArray::CompareByName(const CDBObjectName& a, const CDBObjectName& b) {
  if (const int byName = CompareNoCase(a.GetName(), b.GetName()); byName != 0)
    return byName;
  return a.GetID() == b.GetID() ? 0 : (a.GetID() < b.GetID() ? -1 : 1);
}

bool CSortDBObjectNameArray::BinarySearchByName(std::string_view name, size_t& index) const {
  const auto& rows = Rows();
  const auto at = std::lower_bound(rows.begin(), rows.end(), name, [](const CDBObjectName* row, std::string_view n) {
    return CompareNoCase(row->GetName(), n) < 0;
  });
  index = static_cast<size_t>(at - rows.begin());
  return at != rows.end() && CompareNoCase((*at)->GetName(), name) == 0;
}

CDBObjectName* CSortDBObjectNameArray::FindByName(std::string_view name) const {
  size_t index = 0;
  return BinarySearchByName(name, index) ? GetAt(index) : nullptr;
}

} // namespace zelkor
