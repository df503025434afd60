// Grows an object array's capacity once before a batch of inserts.
#pragma once

#include "core/arrays/CExtObArray.h"

namespace zelkor {

template <class T>
class CBatchGrowObArray {
public:
  CBatchGrowObArray(CExtObArray<T>& array, int32_t count) { array.ReserveMore(count); }
  CBatchGrowObArray(const CBatchGrowObArray&) = delete;
  CBatchGrowObArray& operator=(const CBatchGrowObArray&) = delete;
};

} // namespace zelkor
