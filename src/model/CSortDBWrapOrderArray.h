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
};

} // namespace zelkor
