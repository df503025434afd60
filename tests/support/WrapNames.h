// The names of a sorted list's objects, in the list's order.
#pragma once

#include <string>
#include <vector>

#include "model/CSortDBWrapArray.h"

namespace zelkor::test {

inline std::vector<std::string> NamesOf(const CSortDBWrapArray& array) {
  std::vector<std::string> names;
  for (const CDBWrap* element : array)
    names.push_back(element->GetName());
  return names;
}

} // namespace zelkor::test
