// Groups of LAQ patterns (tqLaqPatternGroup).
#pragma once

#include <string_view>

#include "schema/laq/LaqGroupRow.h"

namespace zelkor {

// Declared but not included: CDBLaqPattern.h includes this header, so including it back would be
// circular.
class CDBLaqPattern;

inline constexpr DBTableInfo kTqLaqPatternGroup{"tqLaqPatternGroup", 254, -1};

// Adds just the table, the root row and the wording; the parent column, member list and deletion
// check come from LaqGroupRow.
class CDBLaqPatternGroup : public LaqGroupRow<CDBLaqPatternGroup, CDBLaqPattern> {
public:
  static constexpr const DBTableInfo& kTable = kTqLaqPatternGroup;
  static constexpr BuiltInRootRow kRootRow{"Root LAQ Pattern group", "Root", "Root group of LAQ cannot be deleted!"};
  // LaqGroupRow::CanDelete reads this through Self, so the name must stay as it is.
  static constexpr std::string_view kNotEmptyMessage =
      "Group of LAQ Patterns cannot be deleted because it is not empty!";
  using LaqGroupRow::LaqGroupRow;
};

class CSortDBLaqPatternGroupArray : public DBGroupTreeArray<CDBLaqPatternGroup> {
public:
  using DBGroupTreeArray::DBGroupTreeArray;
};

using CSortDBLaqPatternGroupNameArray = DBChildList<CDBLaqPatternGroup, ByName>;
// The groups in tree order, as the object model makes their objects.
using CSortDBLaqPatternGroupLevelNameArray = DBChildList<CDBLaqPatternGroup, TreeOrder<CDBLaqPatternGroup>>;

} // namespace zelkor
