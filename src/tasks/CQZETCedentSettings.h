// The tree cedents (tdETCedentD) in the object model: the attributes an
// ETree task may split by, and its class attribute. Their literals are
// CQZETLiteralSettings.
#pragma once

#include "schema/tasks/CDBETCedentSettings.h"
#include "schema/tasks/CDBETLiteralSettings.h"
#include "tasks/AttributeCedentSettings.h"

namespace zelkor {

class CQZTaskET;
class CQZETLiteralSettings;

struct ETDefinition {
  using Task = CQZTaskET;
  using CedentRow = CDBETCedentSettings;
  using LiteralRow = CDBETLiteralSettings;
  using Literal = CQZETLiteralSettings;
  static constexpr const char* kLiteralArrayMap = "MtbExport.QZETCedentSettings.Array";
  static constexpr const char* kLiteralArrayTag = "ETLiteralSettings";
  static constexpr bool kLiteralTextTag = true;
  static constexpr bool kAttributeChangeText = false;
  static constexpr bool kSurveyCategoryColumn = true;
};

using CQZETCedentSettings = AttributeCedentSettings<ETDefinition>;
using CSortQZETCedentSettingsOrderArray = AttributeCedentList<ETDefinition>;
using CSortQZETLiteralSettingsOrderArray = AttributeLiteralList<ETDefinition>;

extern template class AttributeLiteralSettings<ETDefinition>;
extern template class AttributeLiteralList<ETDefinition>;
extern template class AttributeCedentSettings<ETDefinition>;
extern template class AttributeCedentList<ETDefinition>;

} // namespace zelkor
