// A list that borrows its elements: Borrowing<CSortQZCategoryOrderArray>
// is the list class with its order and searches, listing objects that
// others own. It takes and removes plain pointers and has no way to delete
// an element; its elements must outlive their place in it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/arrays/CSortObArray.h"

namespace zelkor {

template <class List>
class Borrowing : public List {
  using T = typename List::Element;

public:
  Borrowing() = default;
  // The list class's own constructor arguments.
  template <class... Args>
    requires(sizeof...(Args) > 0)
  explicit Borrowing(Args&&... args) : List(std::forward<Args>(args)...) {}

  bool OwnsElements() const final { return false; }

  // Appends at the end; returns the index.
  int32_t Append(T* object) { return this->AppendSlot(object); }
  void InsertAt(int32_t index, T* object) { this->InsertSlot(index, object); }
  // Removes the element at index and returns it.
  T* RemoveAt(int32_t index) { return this->RemoveSlot(index); }
  // Removes this very element; false when it is not here.
  bool RemoveElement(const T* element) {
    const int32_t index = this->IndexOfElement(element);
    if (index < 0)
      return false;
    static_cast<void>(this->RemoveSlot(index)); // borrowed: nothing to destroy
    return true;
  }
  void RemoveAll() { this->ClearSlots(); }
  // Empties the list keeping its storage, which first grows to n elements
  // when n (not -1) is above the count: a generation refills the same
  // lists many times.
  void ClearKeepCapacity(int32_t n = -1) { this->ClearSlots(n); }

  // The sorted inserts (see CSortObArray); -1 when the object was not
  // stored.
  int32_t Add(T* object)
    requires SortedList<List>
  {
    return this->AddSorted(object);
  }
  // Add's answer as a flag: false when an equal element stands there.
  bool InsertElement(T* object)
    requires SortedList<List>
  {
    return this->AddSorted(object) >= 0;
  }
  int32_t InsertUnique(T* object)
    requires SortedList<List>
  {
    return this->InsertUniqueSorted(object);
  }
  // With duplicates off and an equal element present, replace puts the
  // object in that element's place (the element is only dropped from the
  // list); otherwise -1.
  int32_t AddOrReplace(T* object, bool replace)
    requires SortedList<List>
  {
    T* displaced = nullptr;
    return this->AddOrReplaceSorted(object, replace, displaced);
  }
  // Every element of the other list in its order (see
  // CSortObArray::MergeSorted); both lists then list them.
  void Merge(const CSortObArray<T>& other)
    requires SortedList<List>
  {
    this->MergeSorted(other);
  }
  void MergeUnsorted(std::vector<T*> batch)
    requires SortedList<List>
  {
    this->MergeUnsortedSlots(std::move(batch));
  }
};

} // namespace zelkor
