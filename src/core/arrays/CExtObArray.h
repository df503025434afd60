// The list base of every in-memory collection of objects (tables, child
// lists, XML nodes): the side that reads, shared by owning and borrowing
// lists, and the slots that hold the elements.
//
// Whether a list owns its elements is its type, chosen where it is
// declared: Owning<List> (core/arrays/Owning.h) takes and hands back its
// elements only as std::unique_ptr and alone deletes them; Borrowing<List>
// (core/arrays/Borrowing.h) takes and removes plain pointers and cannot
// delete. Code that only reads takes the list class itself (a const
// List&), whatever the holding.
//
// The slots are plain pointers in both kinds: a reader walks a plain
// pointer array and a sorted insert moves pointers. The slot primitives
// are protected; in an owning list only Owning fills a slot (from a
// std::unique_ptr) or empties one (into a std::unique_ptr, or by deleting),
// apart from the self-listing channel (Adopt, Unlist; SelfListing.h).
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/arrays/SelfListing.h"

namespace zelkor {

template <class T>
class CExtObArray {
public:
  using Element = T;

  CExtObArray(const CExtObArray&) = delete;
  CExtObArray& operator=(const CExtObArray&) = delete;
  // Owning deletes its elements in its own destructor; a list class alone
  // cannot be made (OwnsElements is for Owning and Borrowing to answer).
  virtual ~CExtObArray() = default;

  virtual bool OwnsElements() const = 0;

  int32_t GetSize() const { return static_cast<int32_t>(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }
  int32_t GetCapacity() const { return static_cast<int32_t>(m_items.capacity()); }

  T* GetAt(int32_t index) const {
    assert(index >= 0 && index < GetSize() && "CExtObArray index outside the array");
    return m_items[static_cast<size_t>(index)];
  }
  T* operator[](int32_t index) const { return GetAt(index); }
  T* GetLast() const { return m_items.empty() ? nullptr : m_items.back(); }

  auto begin() const { return m_items.cbegin(); }
  auto end() const { return m_items.cend(); }

  // Index of this very object, by a linear scan; -1 when absent.
  virtual int32_t Find(const T* object) const {
    for (size_t i = 0; i < m_items.size(); ++i)
      if (m_items[i] == object)
        return static_cast<int32_t>(i);
    return -1;
  }
  // By the array's own Find (a sorted array searches by its order).
  bool Contains(const T* object) const { return Find(object) != -1; }
  // Index of this very object: the list's own Find when it answers with
  // this object, else a scan (an element whose key changed behind a sorted
  // list's back, or one of a run of equal elements); -1 when absent.
  int32_t IndexOfElement(const T* element) const {
    const int32_t index = Find(element);
    if (index >= 0 && GetAt(index) == element)
      return index;
    return CExtObArray::Find(element);
  }

  // Capacity for at least count + n elements, so a batch grows storage once.
  void ReserveMore(int32_t n) {
    if (n > 0)
      m_items.reserve(m_items.size() + static_cast<size_t>(n));
  }
  void Reserve(int32_t n) {
    if (n > 0)
      m_items.reserve(static_cast<size_t>(n));
  }

  // The self-listing channel (SelfListing.h): an object lists itself at
  // its place (a sorted list's order, else the end) and returns the index,
  // -1 when a sorted list already holds an equal element (nothing stored);
  // AdoptAtEnd appends it whatever the order (a list loaded in another
  // order); Unlist takes this very object out without deleting it, false
  // when it is not listed.
  int32_t Adopt(T* self, ListingKey<T>) { return ListSlot(self); }
  int32_t AdoptAtEnd(T* self, ListingKey<T>) { return AppendSlot(self); }
  bool Unlist(const T* self, ListingKey<T>) {
    const int32_t index = IndexOfElement(self);
    if (index < 0)
      return false;
    static_cast<void>(RemoveSlot(index)); // the caller keeps the element
    return true;
  }

protected:
  CExtObArray() = default;

  // Where Adopt lists an object: the end; a sorted list its order.
  virtual int32_t ListSlot(T* object) { return AppendSlot(object); }

  int32_t AppendSlot(T* object) {
    m_items.push_back(object);
    return GetSize() - 1;
  }
  void InsertSlot(int32_t index, T* object) {
    assert(index >= 0 && index <= GetSize() && "CExtObArray insert position outside the array");
    m_items.insert(m_items.begin() + index, object);
  }
  T* RemoveSlot(int32_t index) {
    T* object = GetAt(index);
    m_items.erase(m_items.begin() + index);
    return object;
  }
  // Empties the slots, keeping the storage, which first grows to n slots
  // when n (not -1) is above the count.
  void ClearSlots(int32_t n = -1) {
    if (n != -1 && n > GetSize())
      Reserve(n);
    m_items.clear();
  }
  // Deletes every element, from index 0 upwards, and empties the slots:
  // for Owning only.
  void DeleteSlots() {
    for (T* object : m_items)
      std::unique_ptr<T> doomed(object);
    m_items.clear();
  }

  std::vector<T*> m_items;
};

} // namespace zelkor
