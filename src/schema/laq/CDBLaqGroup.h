// Groups of LAQs (tqLaqGroup).
#pragma once

#include <string_view>

#include "schema/laq/LaqGroupRow.h"

namespace zelkor {

class CDBLaq;

inline constexpr DBTableInfo kTqLaqGroup{"tqLaqGroup", 251, -1};

class CDBLaqGroup : public LaqGroupRow<CDBLaqGroup, CDBLaq> {
public:
  static constexpr const DBTableInfo& kTable = kTqLaqGroup;
  static constexpr BuiltInRootRow kRootRow{"Root LAQ group", "Root", "Root group of LAQ cannot be deleted!"};
  static constexpr std::string_view kNotEmptyMessage = "Group of LAQ cannot be deleted because it is not empty!";
  using LaqGroupRow::LaqGroupRow;
};

class CSortDBLaqGroupArray : public DBGroupTreeArray<CDBLaqGroup> {
public:
  using DBGroupTreeArray::DBGroupTreeArray;
};

using CSortDBLaqGroupNameArray = DBChildList<CDBLaqGroup, ByName>;
// The groups in tree order, as the object model makes their objects.
using CSortDBLaqGroupLevelNameArray = DBChildList<CDBLaqGroup, TreeOrder<CDBLaqGroup>>;

} // namespace zelkor
