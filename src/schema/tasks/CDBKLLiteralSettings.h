// KL literals (tdKLLiteralD): one attribute of a KL cedent. The attribute
// counts the literal. In these programs the rows come from loading, the
// text dump and the copy of a task.
#pragma once

#include <string_view>

#include "schema/tasks/CDBKLCedentSettings.h"

namespace zelkor {

inline constexpr DBTableInfo kTdKLLiteralD{"tdKLLiteralD", 421, 2};

class CDBKLLiteralSettings : public DBAttributeLiteralRow<CDBKLLiteralSettings, CDBKLCedentSettings> {
public:
  static constexpr const DBTableInfo& kTable = kTdKLLiteralD;
  static constexpr std::string_view kCedentColumn = "KLCedentDID";
  using DBAttributeLiteralRow::DBAttributeLiteralRow;
};

class CSortDBKLLiteralSettingsArray : public DBTableArray<CDBKLLiteralSettings> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
