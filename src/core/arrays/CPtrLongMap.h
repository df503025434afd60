// A named map from object addresses to 32-bit values, answering only while
// switched on.
#pragma once

#include "core/arrays/SortedKeyMap.h"

namespace zelkor {

template <class T>
class CPtrLongMap : public SortedKeyMap<const T*, int32_t> {
public:
  using SortedKeyMap<const T*, int32_t>::SortedKeyMap;

  // The value, or 0 when the key is absent or the map is switched off.
  int32_t Lookup(const T* key) const {
    int32_t index = 0;
    if (!this->IsEnabled() || !this->FindKey(key, index))
      return 0;
    return this->ValueAt(index);
  }
};

} // namespace zelkor
