// The binary search and insert rule shared by every sorted container: object
// arrays, string and integer arrays, and the maps built on them.
#pragma once

#include <cstdint>
#include <span>

namespace zelkor {

// Binary search over count elements; compareAt(i) compares stored element i
// with the key (element first). With duplicates on, index is the first of the
// run of equal elements; with duplicates off, whichever equal element the
// search met. Without an equal element, index is the insert position.
template <class CompareAt>
bool SortedFindInsertPos(int32_t count, bool duplicates, CompareAt&& compareAt, int32_t& index) {
  int32_t lo = 0;
  int32_t hi = count - 1;
  bool found = false;
  while (hi >= lo) {
    int32_t mid = lo + (hi - lo) / 2;
    int c = compareAt(mid);
    if (c < 0) {
      lo = mid + 1;
      continue;
    }
    if (c == 0) {
      if (!duplicates) {
        index = mid;
        return true;
      }
      found = true;
    }
    hi = mid - 1;
  }
  index = lo;
  return found;
}

// Where Add stores a new element, or -1 when an equal element exists and
// duplicates are off. Elements arriving in order are appended without a search;
// one equal to the last element goes after it, one equal to an earlier run
// goes before that run.
template <class CompareAt>
int32_t SortedAddPos(int32_t count, bool duplicates, CompareAt&& compareAt) {
  if (count == 0)
    return 0;
  int lastOrder = compareAt(count - 1);
  if (lastOrder < 0)
    return count;
  if (lastOrder == 0)
    return duplicates ? count : -1;
  int32_t index = 0;
  bool found = SortedFindInsertPos(count, duplicates, compareAt, index);
  return found && !duplicates ? -1 : index;
}

// Binary search of elements in ascending order of a signed 32-bit key
// (keyOf(element), such as a record's ID or row): true with the index of an
// element with that key (whichever equal element the halving meets first),
// else false with the position an element with that key would be inserted
// at (0 in an empty array, the size for a key above every key). The
// elements are only read.
template <class Element, class KeyOf>
bool SortedArrayFindByIntKey(std::span<const Element> elements, int32_t key, KeyOf&& keyOf, int32_t& index) {
  const auto compareAt = [&](int32_t i) {
    const int32_t stored = keyOf(elements[static_cast<size_t>(i)]);
    return stored < key ? -1 : (stored > key ? 1 : 0);
  };
  return SortedFindInsertPos(static_cast<int32_t>(elements.size()), false, compareAt, index);
}

// The index SortedArrayFindByIntKey finds, or -1 when the key is absent.
template <class Element, class KeyOf>
int32_t SortedArrayIndexByIntKey(std::span<const Element> elements, int32_t key, KeyOf&& keyOf) {
  int32_t index = 0;
  return SortedArrayFindByIntKey(elements, key, keyOf, index) ? index : -1;
}

} // namespace zelkor
