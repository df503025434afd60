// A list that owns its elements: Owning<CSortQZCategoryOrderArray> is the
// list class with its order and searches, holding its elements. They come
// in only as std::unique_ptr (by move) and leave only as std::unique_ptr
// (TakeAt, Take) or deleted (DeleteAt, DeleteAll, the destructor). A
// plain pointer does not go in: the one exception is an object that lists
// itself through the list's Adopt (core/arrays/SelfListing.h).
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/arrays/CSortObArray.h"

namespace zelkor {

template <class List>
class Owning : public List {
  using T = typename List::Element;

public:
  Owning() = default;
  // The list class's own constructor arguments (a table's database).
  template <class... Args>
    requires(sizeof...(Args) > 0)
  explicit Owning(Args&&... args) : List(std::forward<Args>(args)...) {}
  ~Owning() override { this->DeleteSlots(); }
  Owning(const Owning&) = delete;
  Owning& operator=(const Owning&) = delete;

  bool OwnsElements() const final { return true; }

  // Appends at the end; returns the index.
  template <std::derived_from<T> U>
  int32_t Append(std::unique_ptr<U> object) {
    return this->AppendSlot(ToSlot(object));
  }
  template <std::derived_from<T> U>
  void InsertAt(int32_t index, std::unique_ptr<U> object) {
    this->InsertSlot(index, ToSlot(object));
  }

  // Takes the element at index out and hands it to the caller.
  std::unique_ptr<T> TakeAt(int32_t index) { return std::unique_ptr<T>(this->RemoveSlot(index)); }
  // Takes this very element out and hands it to the caller (as the kind it
  // is given as); null when it is not here.
  template <std::derived_from<T> U>
  std::unique_ptr<U> Take(const U* element) {
    const int32_t index = this->IndexOfElement(element);
    return index < 0 ? nullptr : std::unique_ptr<U>(static_cast<U*>(this->RemoveSlot(index)));
  }
  void DeleteAt(int32_t index) { TakeAt(index).reset(); }
  // Deletes every element, from index 0 upwards, and empties the list.
  void DeleteAll() { this->DeleteSlots(); }

  // The sorted inserts (see CSortObArray): each takes the object when it is
  // stored and leaves it with the caller when it is rejected (-1).
  template <std::derived_from<T> U>
    requires SortedList<List>
  int32_t Add(std::unique_ptr<U>& object) {
    return KeepIfStored(object, this->AddSorted(object.get()));
  }
  template <std::derived_from<T> U>
    requires SortedList<List>
  int32_t InsertUnique(std::unique_ptr<U>& object) {
    return KeepIfStored(object, this->InsertUniqueSorted(object.get()));
  }
  // With duplicates off and an equal element present, replace deletes that
  // element and stores the object in its place; otherwise -1.
  template <std::derived_from<T> U>
    requires SortedList<List>
  int32_t AddOrReplace(std::unique_ptr<U>& object, bool replace) {
    T* displaced = nullptr;
    const int32_t index = KeepIfStored(object, this->AddOrReplaceSorted(object.get(), replace, displaced));
    std::unique_ptr<T> doomed(displaced);
    return index;
  }
  // A batch in any order (see CSortObArray::MergeUnsortedSlots).
  void MergeUnsorted(std::vector<std::unique_ptr<T>> batch)
    requires SortedList<List>
  {
    std::vector<T*> slots;
    slots.reserve(batch.size());
    for (std::unique_ptr<T>& object : batch)
      slots.push_back(ToSlot(object));
    this->MergeUnsortedSlots(std::move(slots));
  }

private:
  // The one place where an owning slot is filled from a std::unique_ptr.
  template <class U>
  static T* ToSlot(std::unique_ptr<U>& object) {
    return object.release();
  }
  template <class U>
  static int32_t KeepIfStored(std::unique_ptr<U>& object, int32_t index) {
    if (index >= 0)
      static_cast<void>(ToSlot(object)); // stored: the slot owns it
    return index;
  }
};

} // namespace zelkor
