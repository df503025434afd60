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
};

class CSortDBCFLiteralSettingsArray : public DBTableArray<CDBCFLiteralSettings> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
