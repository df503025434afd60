// A named map from 32-bit keys to borrowed pointers.
#pragma once

#include "core/arrays/SortedKeyMap.h"

namespace zelkor {

template <class T>
class CLongPtrMap : public SortedKeyMap<int32_t, T*> {
public:
  using SortedKeyMap<int32_t, T*>::SortedKeyMap;

  // True and the value when the key is stored; the enabled switch is not
  // consulted.
  bool Lookup(int32_t key, T*& value) const {
    int32_t index = 0;
    if (!this->FindKey(key, index))
      return false;
    value = this->ValueAt(index);
    return true;
  }
};

} // namespace zelkor
