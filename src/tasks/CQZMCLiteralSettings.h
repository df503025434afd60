// A clustering literal (tdMCLiteralD) in the object model: one attribute of
// a clustering cedent with the kind of its cluster centre, its weight in the
// distance and whether category fractions are used.
#pragma once

#include <cstdint>
#include <string>

#include "tasks/CQZMCCedentSettings.h"

namespace zelkor {

class CQZMCLiteralSettings : public AttributeLiteralSettings<MCDefinition> {
public:
  // A new literal (the row's defaults follow the attribute's data
  // character); Ord -1 places it after the cedent's last literal.
  CQZMCLiteralSettings(Cedent* cedent, CQZAttribute* attribute, int32_t ord);
  CQZMCLiteralSettings(Cedent* cedent, Row* record) : AttributeLiteralSettings(cedent, record) {}

  // A Weight other than the stored one (beyond the rounding tolerance) is
  // stored and noted; the caller saves.
  void SetWeight(double weight);
  // A changed flag is stored and noted; the caller saves.
  void SetCategoryFraction(bool on);
  // The Weight's share of the cedent's weights, 0 until the cedent's list
  // normalised them.
  double GetNormalizedWeight() const { return m_normalizedWeight; }
  void SetNormalizedWeight(double weight) { m_normalizedWeight = weight; }

  // "<attribute> [<centre type>] <weight with one decimal>", "?" without
  // an attribute.
  std::string GetText() const override;

private:
  double m_normalizedWeight = 0;
};

} // namespace zelkor
