// Wrappers of ordered rows kept in the order of their rows' Ord, then their
// IDs: the settings lists of a task and its hypotheses.
#pragma once

#include <cstdint>

#include "model/CSortDBWrapArray.h"

namespace zelkor {

class CSortDBWrapOrderArray : public CSortDBWrapArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  // A linear scan, the order being by Ord.
  bool FindIndexByID(int32_t id, int32_t& index) const override;
  // Ord 0, 1, 2... in the current list order. Each element whose Ord moves
  // is unregistered, renumbered and registered again with activity rows
  // suppressed (the positions are taken first: a moved element may pass
  // others still waiting), then the moved ones are saved in list order.
  // False when a save failed (the later ones are still tried).
  [[nodiscard]] bool RenumberOrder();
};

} // namespace zelkor
