// The distances of the clustered rows (objects) to one another: the object
// table of hierarchical clustering.
//
// Average linkage sums the distances of every member pair of the merged
// cluster and each other cluster at every merge, in the order of the
// members, hundreds of millions of pairs at 5000 rows. Read from a lower
// triangle of doubles (100 MB at 5000 rows), half of those pairs lie in
// other rows' columns and miss the processor's caches. The distances of
// category values take few values, so where there are at most 65535 of them
// the table can keep them as 16-bit codes of a full square instead: the
// distances of one object to all others then lie side by side, in half the
// triangle's memory. A table asked for codes falls back to the triangle
// (decoding what it holds) once a further value turns up. Either way it
// gives back the very doubles it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "workers/mc/CMCPulcik.h"

namespace zelkor {

class MCObjectDistances {
public:
  explicit MCObjectDistances(CMCPulcik::Allocator allocator = &CMCPulcik::SystemAllocate);

  // -1 when never sized (or freed).
  int32_t GetRowCount() const { return m_rowCount; }
  // True while the distances are kept as codes.
  bool IsCoded() const { return m_codes != nullptr; }

  // A table of n objects, every distance undefined; `coded` asks for the
  // codes. False when the memory cannot be had (logged); the table is then
  // unsized.
  [[nodiscard]] bool Resize(int32_t n, bool coded);
  void Free();

  // The distance of objects a and b (a != b). False when a coded table
  // must fall back to the triangle and that memory cannot be had (logged);
  // the table is then unsized.
  [[nodiscard]] bool Set(int32_t a, int32_t b, double distance);
  // The distance of two different objects in either order.
  double GetDistance(int32_t a, int32_t b) const {
    return m_codes ? m_values[m_codes[Square(a, b)]] : m_triangle.GetDistance(a, b);
  }

  // The mean distance of every object of `outer` to every object of
  // `inner`: summed in pair order (the inner objects for the first outer
  // one, then for the next) and divided once by the number of pairs; 0
  // without a pair.
  double MeanOverPairs(std::span<const int32_t> outer, std::span<const int32_t> inner) const;
  // The same for `outer` and each group of `objects` (group g holds the
  // objects from starts[g] to before starts[g + 1]), bit for bit, with the
  // distances of each outer object read once for all groups.
  std::vector<double> MeansOverGroups(std::span<const int32_t> outer, std::span<const int32_t> objects,
                                      std::span<const size_t> starts) const;

  // `table` made a table of the same objects holding their distances. False
  // when its memory cannot be had (logged).
  [[nodiscard]] bool CopyTo(CMCPulcik& table) const;

private:
  struct FreeBlock {
    void operator()(uint16_t* block) const { std::free(block); }
  };

  size_t Square(int32_t a, int32_t b) const {
    return static_cast<size_t>(a) * static_cast<size_t>(m_rowCount) + static_cast<size_t>(b);
  }
  // The code of a distance, a new one for a value not seen yet; 0 (the
  // undefined value's) when all codes are taken.
  uint16_t CodeOf(double distance);
  // Replaces the codes by the triangle of their values.
  [[nodiscard]] bool LeaveCodes();

  CMCPulcik::Allocator m_allocator;
  int32_t m_rowCount = -1;
  CMCPulcik m_triangle;
  // The coded square: code c stands for m_values[c]; code 0 is the
  // undefined value every entry starts with.
  std::unique_ptr<uint16_t[], FreeBlock> m_codes;
  std::vector<double> m_values;
  // The codes by bit pattern of their values (open addressing, size a power
  // of two, code 0 marking a free slot), and the last one found.
  std::vector<uint64_t> m_slotBits;
  std::vector<uint16_t> m_slotCodes;
  uint64_t m_lastBits = 0;
  uint16_t m_lastCode = 0;
};

} // namespace zelkor
