// A clustering literal (tdMCLiteralD) in the object model: one attribute of
// a clustering cedent with the kind of its cluster centre, its weight in the
// distance and whether category fractions are used.
#pragma once

#include <cstdint>
#include <string>

#include "counting/MCLiteralView.h"
#include "tasks/CQZMCCedentSettings.h"

namespace zelkor {

// It is also what the clustering reads of its attribute (MCLiteralView).
class CQZMCLiteralSettings : public AttributeLiteralSettings<MCDefinition>, public MCLiteralView {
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

  // The clustering's view; without an attribute, no categories.
  int32_t GetCategoryCount() const override;
  // The category card's rows among the matrix's records; 0 without a card
  // or records.
  double GetCategoryShare(int32_t category) const override;
  // i / (K - 1); 0 for a single category.
  double GetCategoryValue(int32_t category) const override;
  int32_t GetCenterTypeID() const override;
  double GetWorkingWeight() const override { return m_normalizedWeight; }
  bool GetCategoryFractionFlag() const override { return GetLiteralRecord()->GetCategoryFraction(); }
  bool HasCategoryCards() const override;
  const CKartaVlastnosti* GetCategoryCard(int32_t category) const override;
  std::string GetAttributeName() const override { return GetName(); }

private:
  double m_normalizedWeight = 0;
};

} // namespace zelkor
