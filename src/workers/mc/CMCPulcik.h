// A lower-triangular table of doubles for n objects: the distance of objects
// a and b (a != b) is the entry [max(a, b)][min(a, b)]. Hierarchical
// clustering keeps the distances of its rows and of its current clusters in
// two such tables. The table is one block of n(n-1)/2 doubles (row i starts
// at i(i-1)/2), so removing and merging rows happens in place and a 5000-row
// table costs no more than its entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace zelkor {

class CMCPulcik {
public:
  // Gives the bytes of a table or null; tests hand in one that fails.
  using Allocator = void* (*)(size_t bytes);

  // The allocator of a table that nothing makes fail.
  static void* SystemAllocate(size_t bytes) { return std::malloc(bytes); }

  explicit CMCPulcik(Allocator allocator = &SystemAllocate) : m_allocator(allocator) {}

  // -1 when never sized.
  int32_t GetRowCount() const { return m_rowCount; }

  // Nothing when the table already has n rows; else a new table of n rows,
  // every entry undefined. False when the memory cannot be had (logged); the
  // table is then empty and unsized.
  [[nodiscard]] bool Resize(int32_t n);
  [[nodiscard]] bool AllocaTab();
  void Free();
  [[nodiscard]] bool CopyFrom(const CMCPulcik& other);

  double Get(int32_t row, int32_t column) const { return m_entries[Offset(row, column)]; }
  void Set(int32_t row, int32_t column, double value) { m_entries[Offset(row, column)] = value; }
  // The entry of two different objects in either order.
  double GetDistance(int32_t a, int32_t b) const { return a > b ? Get(a, b) : Get(b, a); }

  // The first smallest entry in row-major order (i > j); false for fewer
  // than 2 rows.
  [[nodiscard]] bool FindMinimum(int32_t& i, int32_t& j) const;
  // Drops row k and column k; n - 1 rows remain.
  void RemoveRowAndColumn(int32_t k);
  // Drops the rows and columns a and b and appends an undefined row; returns
  // its index (the old n - 2), which the caller fills.
  int32_t Merge(int32_t a, int32_t b);

private:
  struct FreeBlock {
    void operator()(double* block) const { std::free(block); }
  };

  static size_t RowStart(int32_t row) { return static_cast<size_t>(row) * static_cast<size_t>(row - 1) / 2; }
  static size_t Offset(int32_t row, int32_t column) { return RowStart(row) + static_cast<size_t>(column); }

  Allocator m_allocator;
  int32_t m_rowCount = -1;
  std::unique_ptr<double[], FreeBlock> m_entries;
};

} // namespace zelkor
