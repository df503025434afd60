// Wrappers of named rows kept in the order of their Names (the system's
// case-insensitive comparison), then their IDs; searched by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/CSortDBWrapArray.h"

namespace zelkor {

class CSortDBWrapNameArray : public CSortDBWrapArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  // A linear scan (the order is by name): true with the first match, or
  // false with index -1.
  bool FindIndexByID(int32_t id, int32_t& index) const override;
  // Binary search by name, case ignored: the first equal element met, or
  // the leftmost one when duplicates are allowed; false with the insertion
  // index.
  virtual bool FindIndexByName(std::string_view name, int32_t& index) const;
  CDBWrap* FindByName(std::string_view name) const;
  // The first element in array order whose name equals, case ignored.
  bool FindIndexByNameLinear(std::string_view name, int32_t& index) const;
  // The name itself when no element has it, else the name numbered
  // " (01)", " (02)"... (a numbered name counts on from its number). Names
  // are looked up through FindIndexByName.
  std::string MakeUniqueName(const std::string& name) const;
};

} // namespace zelkor
