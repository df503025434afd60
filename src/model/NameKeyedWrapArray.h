// A wrapper array ordered by a list of names (the system's case-insensitive
// comparison, an absent object counting as an empty name) and then by row
// ID. Self gives the names of an element: `static std::array<std::string, N>
// SortNames(const CDBWrap*)`. The order is not by ID, so a search by ID
// scans.
#pragma once

#include <cstdint>

#include "core/texts/Texts.h"
#include "model/CSortDBWrapArray.h"

namespace zelkor {

template <class Self>
class NameKeyedWrapArray : public CSortDBWrapArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override {
    const auto left = Self::SortNames(a);
    const auto right = Self::SortNames(b);
    for (size_t i = 0; i < left.size(); ++i)
      if (const int order = CompareNoCase(left[i], right[i]); order != 0)
        return order < 0 ? -1 : 1;
    return CSortDBWrapArray::Compare(a, b);
  }
  bool FindIndexByID(int32_t id, int32_t& index) const override {
    for (index = 0; index < GetSize(); ++index)
      if (IDOf(GetAt(index)) == id)
        return true;
    index = -1;
    return false;
  }
};

} // namespace zelkor
