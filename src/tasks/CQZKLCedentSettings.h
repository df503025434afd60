// The KL cedents (tdKLCedentD) and literals (tdKLLiteralD) in the object
// model: the row or column attributes of a K x L task (or of an SDKL task), each literal naming one attribute.
#pragma once

#include "schema/tasks/CDBKLCedentSettings.h"
#include "schema/tasks/CDBKLLiteralSettings.h"
#include "tasks/AttributeCedentSettings.h"

namespace zelkor {

class CQZTaskKL;

struct KLDefinition {
  using Task = CQZTaskKL;
  using CedentRow = CDBKLCedentSettings;
  using LiteralRow = CDBKLLiteralSettings;
  static constexpr const char* kLiteralArrayMap = nullptr;
  static constexpr const char* kLiteralArrayTag = nullptr;
  static constexpr bool kLiteralTextTag = false;
};

using CQZKLCedentSettings = AttributeCedentSettings<KLDefinition>;
using CQZKLLiteralSettings = AttributeLiteralSettings<KLDefinition>;
using CSortQZKLCedentSettingsOrderArray = AttributeCedentList<KLDefinition>;
using CSortQZKLLiteralSettingsOrderArray = AttributeLiteralList<KLDefinition>;

extern template class AttributeLiteralSettings<KLDefinition>;
extern template class AttributeLiteralList<KLDefinition>;
extern template class AttributeCedentSettings<KLDefinition>;
extern template class AttributeCedentList<KLDefinition>;

} // namespace zelkor
