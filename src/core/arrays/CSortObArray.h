// An object list kept in the order of a virtual comparison, searched by
// binary search: the base of every in-memory table, child list and XML node
// list. Its inserting operations are protected primitives that Owning and
// Borrowing (core/arrays/Owning.h, Borrowing.h) give their public forms.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <vector>

#include "core/arrays/CBatchGrowObArray.h"
#include "core/arrays/CExtObArray.h"
#include "core/arrays/SortedSearch.h"

namespace zelkor {

// Invariant: Compare of each element with the next one is not positive; with
// the duplicates flag off no two elements compare equal. Derived arrays set
// their flags in their constructors and override Compare.
//
// Inserting operations return the new index, or -1 when the object was not
// stored; a rejected object stays the caller's.
template <class T>
class CSortObArray : public CExtObArray<T> {
  using Base = CExtObArray<T>;

public:
  bool AllowsDuplicates() const { return m_duplicates; }
  void SetDuplicates(bool duplicates) { m_duplicates = duplicates; }

  // -1, 0 or 1; the default orders by the objects' addresses.
  virtual int Compare(const T* a, const T* b) const {
    if (std::less<const T*>()(a, b))
      return -1;
    return std::less<const T*>()(b, a) ? 1 : 0;
  }

  // Binary search for an element equal to key (see SortedFindInsertPos).
  bool FindInsertPos(const T* key, int32_t& index) const {
    return FindInsertPosBy([&](const T* element) { return Compare(element, key); }, index);
  }

  // The same search by any key: compareToKey(element) gives -1, 0 or 1 for
  // the element against the key, in an order that agrees with Compare.
  template <class CompareToKey>
  bool FindInsertPosBy(CompareToKey&& compareToKey, int32_t& index) const {
    return SortedFindInsertPos(
        this->GetSize(), m_duplicates, [&](int32_t i) { return compareToKey(this->m_items[static_cast<size_t>(i)]); },
        index);
  }
  // The element such a search finds (the first of a run with duplicates on),
  // or null.
  template <class CompareToKey>
  T* FindBy(CompareToKey&& compareToKey) const {
    int32_t index = 0;
    return FindInsertPosBy(compareToKey, index) ? this->GetAt(index) : nullptr;
  }

  // With duplicates off: the index of the equal element. With duplicates on:
  // the index of this very object within its run of equal elements. -1 when
  // absent.
  int32_t Find(const T* object) const override {
    int32_t index = 0;
    if (!FindInsertPos(object, index))
      return -1;
    if (!m_duplicates)
      return index;
    for (int32_t i = index; i < this->GetSize() && Compare(this->GetAt(i), object) == 0; ++i)
      if (this->GetAt(i) == object)
        return i;
    return -1;
  }

protected:
  int32_t ListSlot(T* object) override { return AddSorted(object); }

  // Inserts in order; elements arriving in order are appended without a
  // search. -1 when an equal element exists and duplicates are off.
  int32_t AddSorted(T* object) {
    int32_t index = SortedAddPos(this->GetSize(), m_duplicates,
                                 [&](int32_t i) { return Compare(this->m_items[static_cast<size_t>(i)], object); });
    if (index >= 0)
      this->InsertSlot(index, object);
    return index;
  }

  // As AddSorted, but always searching; with duplicates off and an equal
  // element present, replace puts the object in that element's slot and
  // hands the element back in `displaced` (null when it is the object
  // itself), otherwise -1.
  int32_t AddOrReplaceSorted(T* object, bool replace, T*& displaced) {
    displaced = nullptr;
    int32_t index = 0;
    if (!FindInsertPos(object, index) || m_duplicates) {
      this->InsertSlot(index, object);
      return index;
    }
    if (!replace)
      return -1;
    T*& slot = this->m_items[static_cast<size_t>(index)];
    if (slot != object)
      displaced = slot;
    slot = object;
    return index;
  }

  // Inserts at the search position; -1 whenever an equal element exists,
  // whatever the duplicates flag.
  int32_t InsertUniqueSorted(T* object) {
    int32_t index = 0;
    if (FindInsertPos(object, index))
      return -1;
    this->InsertSlot(index, object);
    return index;
  }

  // Inserts every element of the other list in its order; with duplicates
  // off an element equal to a stored one is skipped. The elements stay in
  // the other list too: only a borrowing list merges.
  void MergeSorted(const CSortObArray& other) {
    CBatchGrowObArray<T> grow(*this, std::max(this->GetSize() + other.GetSize(), 4));
    // A copy of the list, so merging an array into itself stays defined.
    const std::vector<T*> incoming(other.begin(), other.end());
    for (T* object : incoming) {
      int32_t index = 0;
      if (!FindInsertPos(object, index) || m_duplicates)
        this->InsertSlot(index, object);
    }
  }

  // Stores a batch of elements given in any order, none equal to another
  // or to a stored one (with duplicates on, equal ones follow the stored
  // ones in batch order): sorted once and merged, n log n for the batch
  // where one insertion each would move the array n times.
  void MergeUnsortedSlots(std::vector<T*> batch) {
    const auto less = [this](const T* a, const T* b) { return Compare(a, b) < 0; };
    std::stable_sort(batch.begin(), batch.end(), less);
    const auto stored = static_cast<std::ptrdiff_t>(this->m_items.size());
    this->m_items.insert(this->m_items.end(), batch.begin(), batch.end());
    std::inplace_merge(this->m_items.begin(), this->m_items.begin() + stored, this->m_items.end(), less);
  }

private:
  bool m_duplicates = false;
};

// A list class kept in order: Owning and Borrowing give it the sorted
// inserts.
template <class List>
concept SortedList = std::derived_from<List, CSortObArray<typename List::Element>>;

} // namespace zelkor
