// The shape shared by the small named maps: a sorted array of unique keys and
// a value array parallel to it, with a name and an enabled switch.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/arrays/SortedSearch.h"

namespace zelkor {

// Three-way order of keys by std::less (pointers included).
struct LessOrder {
  template <class A, class B>
  int operator()(const A& a, const B& b) const {
    if (std::less<>()(a, b))
      return -1;
    return std::less<>()(b, a) ? 1 : 0;
  }
};

template <class Key, class Value, class KeyOrder = LessOrder>
class SortedKeyMap {
public:
  explicit SortedKeyMap(std::string name) : m_name(std::move(name)) {}
  virtual ~SortedKeyMap() = default;

  const std::string& GetName() const { return m_name; }
  // Off after construction; owners fill the map first and then switch it on.
  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }

  int32_t GetSize() const { return static_cast<int32_t>(m_keys.size()); }

  // Stores the pair when the key is absent; an existing key keeps its old
  // value. Always true.
  template <class KeyArg>
  bool Add(KeyArg&& key, Value value) {
    int32_t index = 0;
    if (!FindKey(key, index)) {
      m_keys.insert(m_keys.begin() + index, Key(std::forward<KeyArg>(key)));
      m_values.insert(m_values.begin() + index, std::move(value));
    }
    return true;
  }

protected:
  template <class KeyArg>
  bool FindKey(const KeyArg& key, int32_t& index) const {
    return SortedFindInsertPos(
        GetSize(), false, [&](int32_t i) { return KeyOrder()(m_keys[static_cast<size_t>(i)], key); }, index);
  }
  const Value& ValueAt(int32_t index) const { return m_values[static_cast<size_t>(index)]; }

private:
  std::string m_name;
  bool m_enabled = false;
  std::vector<Key> m_keys;
  std::vector<Value> m_values;
};

} // namespace zelkor
