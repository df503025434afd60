// A lower-triangular table of doubles for n objects: the distance of objects
// a and b (a != b) is the entry [max(a, b)][min(a, b)]. Hierarchical
// clustering keeps the distances of its rows and of its current clusters in
// two such tables.
//
// The entries lie in one block of n(n-1)/2 doubles, laid out by slot (slot
// s starts at s(s-1)/2), and a row of the table is a slot: removing a row
// only drops its slot from the row order, and a merged row takes a freed
// slot. So a merge moves no entries and never needs more memory than the
// table had at the start, and a 5000-row table costs no more than its
// entries. Each row also remembers where its smallest entry lies, so that
// after a merge the search for the smallest entry reads only the rows whose
// smallest entry went away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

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

  // Entry [row][column], column < row.
  double Get(int32_t row, int32_t column) const { return Entry(SlotOf(row), SlotOf(column)); }
  void Set(int32_t row, int32_t column, double value);
  // The entry of two different objects in either order.
  double GetDistance(int32_t a, int32_t b) const { return a > b ? Get(a, b) : Get(b, a); }

  // The entries of object k with every other object, by object (entry k of
  // `out` is left as it was); `out` holds a value per row.
  void GetDistancesOf(int32_t k, double* out) const;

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

  // A row's remembered smallest entry: its column, or one of these.
  static constexpr int32_t kUnknown = -1; // to be searched again
  static constexpr int32_t kNone = -2;    // the row holds no number

  static size_t SlotStart(int32_t slot) { return static_cast<size_t>(slot) * static_cast<size_t>(slot - 1) / 2; }
  int32_t SlotOf(int32_t row) const { return m_slots[static_cast<size_t>(row)]; }
  double& Entry(int32_t slotA, int32_t slotB) const {
    return slotA > slotB ? m_entries[SlotStart(slotA) + static_cast<size_t>(slotB)]
                         : m_entries[SlotStart(slotB) + static_cast<size_t>(slotA)];
  }
  // The first smallest number of the row (NaN entries left out).
  int32_t FindRowMinimum(int32_t row) const;

  Allocator m_allocator;
  int32_t m_rowCount = -1;
  std::unique_ptr<double[], FreeBlock> m_entries;
  // The slot of each row, in row order; slots that rows left, for new rows.
  std::vector<int32_t> m_slots;
  std::vector<int32_t> m_freeSlots;
  // Per row, the column of its smallest entry (kUnknown, kNone).
  mutable std::vector<int32_t> m_rowMinimum;
};

} // namespace zelkor
