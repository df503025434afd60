// The CF cedents (tdCFCedentD) and literals (tdCFLiteralD) in the object
// model: the histogram attributes of a CF task (or the sets of an SDCF task), each literal naming one attribute.
#pragma once

#include "schema/tasks/CDBCFCedentSettings.h"
#include "schema/tasks/CDBCFLiteralSettings.h"
#include "tasks/AttributeCedentSettings.h"

namespace zelkor {

class CQZTaskCF;

struct CFDefinition {
  using Task = CQZTaskCF;
  using CedentRow = CDBCFCedentSettings;
  using LiteralRow = CDBCFLiteralSettings;
  static constexpr const char* kLiteralArrayMap = "MtbExport.QZCFCedentSettings.Array";
  static constexpr const char* kLiteralArrayTag = "CFLiteralSettings";
  static constexpr bool kLiteralTextTag = true;
};

using CQZCFCedentSettings = AttributeCedentSettings<CFDefinition>;
using CQZCFLiteralSettings = AttributeLiteralSettings<CFDefinition>;
using CSortQZCFCedentSettingsOrderArray = AttributeCedentList<CFDefinition>;
using CSortQZCFLiteralSettingsOrderArray = AttributeLiteralList<CFDefinition>;

extern template class AttributeLiteralSettings<CFDefinition>;
extern template class AttributeLiteralList<CFDefinition>;
extern template class AttributeCedentSettings<CFDefinition>;
extern template class AttributeCedentList<CFDefinition>;

} // namespace zelkor
