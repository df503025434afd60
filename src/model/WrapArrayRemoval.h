// Removing the elements of an array of model objects from the metabase and
// from memory, from the last element to the first. An element whose Remove
// fails stays listed, registered and alive with its row, so nothing is left
// pointing at a freed object.
#pragma once

#include <cstdint>

#include "core/arrays/CExtObArray.h"
#include "model/ObjectOwnership.h"

namespace zelkor {

// Removes the last element from the metabase and deletes it. False when its
// Remove failed; the element is then back in the array at its place.
template <class T>
[[nodiscard]] bool RemoveLastArrayObject(CExtObArray<T>& array) {
  const int32_t last = array.GetSize() - 1;
  T* element = array.RemoveAt(last);
  // Taken out first: its Unregister may take it out of this very array.
  if (RemoveAndDestroy(element))
    return true;
  if (array.Find(element) == -1)
    array.InsertAt(last, element);
  return false;
}

// Every element's Remove and its deletion, from the last to the first; then
// the array is empty. False at the first element whose Remove failed: it
// and the elements before it stay in the array.
template <class T>
[[nodiscard]] bool DeleteArrayObjectsFromDB(CExtObArray<T>& array) {
  while (!array.IsEmpty())
    if (!RemoveLastArrayObject(array))
      return false;
  return true;
}

} // namespace zelkor
