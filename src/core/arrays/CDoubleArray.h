// A vector of doubles with the sums and norms the measures use.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelkor {

class CDoubleArray {
public:
  CDoubleArray() = default;
  // count zeros.
  explicit CDoubleArray(int32_t count);

  int32_t GetSize() const { return static_cast<int32_t>(m_values.size()); }
  bool IsEmpty() const { return m_values.empty(); }
  double GetAt(int32_t index) const {
    assert(index >= 0 && index < GetSize() && "CDoubleArray index outside the array");
    return m_values[static_cast<std::size_t>(index)];
  }
  double operator[](int32_t index) const { return GetAt(index); }
  // The values in one block, for loops that read many arrays.
  const double* GetData() const { return m_values.data(); }
  auto begin() const { return m_values.cbegin(); }
  auto end() const { return m_values.cend(); }

  void Add(double value) { m_values.push_back(value); }
  // Room for count values, so that as many Adds allocate once.
  void Reserve(int32_t count) { m_values.reserve(static_cast<std::size_t>(count > 0 ? count : 0)); }
  void SetSizeZeroed(int32_t count);
  void SetAllZero();
  // False, and nothing changes, for an index outside the array.
  [[nodiscard]] bool SetAt(int32_t index, double value);

  // The undefined value for an empty array.
  double GetSum() const;
  double GetNorm() const;
  double GetMin() const;
  double GetMax() const;

  // Every value equals 0 by DoublesEqual; true for an empty array.
  bool IsZero() const;

  // Vector arithmetic of the clustering: centres are sums of row vectors
  // scaled by a count or a length.
  void Scale(double factor);
  // Adds the other's values element by element; the other is at least as long.
  void AddVector(const CDoubleArray& other);
  // Sum of squares; the undefined value for an empty array.
  double GetSquaredLength() const;

private:
  friend void NormalizeVector(CDoubleArray& vector);

  std::vector<double> m_values;
};

// Scales the vector to norm 1, unless it is empty or its norm equals 0 by
// DoublesEqual.
void NormalizeVector(CDoubleArray& vector);

} // namespace zelkor
