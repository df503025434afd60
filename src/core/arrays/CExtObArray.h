// A growable array of object pointers that may own its elements: the base of
// every in-memory collection of objects (tables, child lists, XML nodes).
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

namespace zelkor {

// An owning array (the default) deletes its elements when it is destroyed or
// by DeleteAll/DeleteAt; a borrowing one (SetOwner(false)) never deletes.
// Removal (RemoveAt, RemoveAll) never deletes either: TakeAt hands an owned
// element back to the caller.
template <class T>
class CExtObArray {
public:
  CExtObArray() = default;
  CExtObArray(const CExtObArray&) = delete;
  CExtObArray& operator=(const CExtObArray&) = delete;
  virtual ~CExtObArray() {
    if (m_owner)
      DeleteAll();
  }

  bool IsOwner() const { return m_owner; }
  void SetOwner(bool owner) { m_owner = owner; }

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

  // Appends at the end; returns the index. An owning array takes the object.
  int32_t Append(T* object) {
    m_items.push_back(object);
    return GetSize() - 1;
  }
  int32_t Append(std::unique_ptr<T> object) {
    assert(m_owner && "a borrowing array cannot take an object");
    return Append(object.release());
  }

  void InsertAt(int32_t index, T* object) {
    assert(index >= 0 && index <= GetSize() && "CExtObArray insert position outside the array");
    m_items.insert(m_items.begin() + index, object);
  }

  // Removes without deleting and returns the element.
  T* RemoveAt(int32_t index) {
    T* object = GetAt(index);
    m_items.erase(m_items.begin() + index);
    return object;
  }
  // Removes an element of an owning array and hands it to the caller.
  std::unique_ptr<T> TakeAt(int32_t index) {
    assert(m_owner && "only an owning array can hand an element over");
    return std::unique_ptr<T>(RemoveAt(index));
  }
  // Removes an element of an owning array and deletes it.
  void DeleteAt(int32_t index) { TakeAt(index).reset(); }
  // Empties the array without deleting anything.
  void RemoveAll() { m_items.clear(); }
  // Empties the array without deleting anything, keeping its storage, which
  // first grows to n elements when n (not -1) is above the count: a
  // generation refills the same arrays many times.
  void ClearKeepCapacity(int32_t n = -1) {
    if (n != -1 && n > GetSize())
      Reserve(n);
    m_items.clear();
  }

  // Deletes every element, from index 0 upwards, and empties the array. A
  // borrowing array only empties itself: its elements belong to others.
  void DeleteAll() {
    assert(m_owner && "DeleteAll on a borrowing array");
    if (m_owner)
      for (T* object : m_items)
        std::unique_ptr<T> doomed(object);
    m_items.clear();
  }

  // Index of this very object, by a linear scan; -1 when absent.
  virtual int32_t Find(const T* object) const {
    for (size_t i = 0; i < m_items.size(); ++i)
      if (m_items[i] == object)
        return static_cast<int32_t>(i);
    return -1;
  }
  // By the array's own Find (a sorted array searches by its order).
  bool Contains(const T* object) const { return Find(object) != -1; }

  // Capacity for at least count + n elements, so a batch grows storage once.
  void ReserveMore(int32_t n) {
    if (n > 0)
      m_items.reserve(m_items.size() + static_cast<size_t>(n));
  }
  void Reserve(int32_t n) {
    if (n > 0)
      m_items.reserve(static_cast<size_t>(n));
  }

protected:
  std::vector<T*> m_items;
  bool m_owner = true;
};

} // namespace zelkor
