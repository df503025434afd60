// CF literals (tdCFLiteralD): one attribute of a CF cedent. The attribute
// counts the literal.
#pragma once

#include <string_view>

#include "schema/tasks/CDBCFCedentSettings.h"

namespace zelkor {

inline constexpr DBTableInfo kTdCFLiteralD{"tdCFLiteralD", 431, 2};

class CDBCFLiteralSettings : public DBAttributeLiteralRow<CDBCFLiteralSettings, CDBCFCedentSettings> {
public:
  static constexpr const DBTableInfo& kTable = kTdCFLiteralD;
  static constexpr std::string_view kCedentColumn = "CFCedentDID";
  using DBAttributeLiteralRow::DBAttributeLiteralRow;

  // Moves the literal's count and its reference in the task's attributes
  // in use from the old attribute to the new one (either may be none);
  // nothing when unchanged. Before the row is added only the member
  // changes: Add counts it. The caller saves.
  void SetQuantity(CDBAttribute* attribute);
};

class CSortDBCFLiteralSettingsArray : public DBTableArray<CDBCFLiteralSettings> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
