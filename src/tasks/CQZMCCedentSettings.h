// The clustering cedents (tdMCCedentD) in the object model: the groups of
// attributes an MCluster task clusters the rows by. Their literals are
// CQZMCLiteralSettings.
#pragma once

#include "schema/tasks/CDBMCCedentSettings.h"
#include "schema/tasks/CDBMCLiteralSettings.h"
#include "tasks/AttributeCedentSettings.h"

namespace zelkor {

class CQZTaskMC;
class CQZMCLiteralSettings;
class CSortQZMCLiteralSettingsOrderArray;

struct MCDefinition {
  using Task = CQZTaskMC;
  using CedentRow = CDBMCCedentSettings;
  using LiteralRow = CDBMCLiteralSettings;
  using Literal = CQZMCLiteralSettings;
  using LiteralList = CSortQZMCLiteralSettingsOrderArray;
  static constexpr const char* kLiteralArrayMap = "MtbExport.QZMCCedentSettings.Array";
  static constexpr const char* kLiteralArrayTag = "MCLiteralSettings";
  static constexpr bool kLiteralTextTag = true;
  static constexpr bool kAttributeChangeText = false;
  static constexpr bool kSurveyCategoryColumn = true;
};

class CQZAttributeArray;

// A cedent's clustering literals by Ord, then ID; owns them.
class CSortQZMCLiteralSettingsOrderArray : public AttributeLiteralList<MCDefinition> {
public:
  CQZMCLiteralSettings* GetLiteral(int32_t index) const;
  // Every literal's normalised weight = its Weight / the sum of the
  // Weights; nothing changes when the sum is 0. True.
  bool NormalizeWeights() const;
  // The literals' attributes appended to `attributes`,
  // each once, in list order; true when it holds any.
  bool CollectAttributes(CQZAttributeArray& attributes) const;
};

using CQZMCCedentSettings = AttributeCedentSettings<MCDefinition>;
using CSortQZMCCedentSettingsOrderArray = AttributeCedentList<MCDefinition>;

extern template class AttributeLiteralSettings<MCDefinition>;
extern template class AttributeLiteralList<MCDefinition>;
extern template class AttributeCedentSettings<MCDefinition>;
extern template class AttributeCedentList<MCDefinition>;

} // namespace zelkor
