/*
 * Stores the distances between pairs of objects in one of two forms, a full square of 16-bit codes
 * or a triangle of doubles, and averages them over groups of objects. Resize must come first and
 * picks the form. While codes are in use, Set turns each distance into a code through a hash table
 * of bit patterns; when the codes run out it decodes everything into the triangle and stays there
 * until the next Resize. The presence of the code block is what tells every reader which form
 * holds.
 */
#include "workers/mc/MCObjectDistances.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/files/AppLog.h"
#include "core/values/Numbers.h"

namespace zelkor {

namespace {

// Codes 1 .. 65535 name distances; 0 is the undefined value.
constexpr size_t kCodeCount = size_t{std::numeric_limits<uint16_t>::max()} + 1;
// A power of two, as the slot masks need; doubling keeps it one.
constexpr size_t kFirstSlotCount = 256;
const uint64_t kUndefinedBits = std::bit_cast<uint64_t>(kUndefinedValue);

size_t SlotOfBits(uint64_t bits, size_t slotCount) {
  // Bits 40 to 63 of the product are 24 bits, enough for the largest table: 65536 values at most
  // half filling it need 131072 slots, or 17 bits.
  return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 40) & (slotCount - 1);
}

} // namespace

MCObjectDistances::MCObjectDistances(CMCPulcik::Allocator allocator)
    : m_allocator(allocator), m_triangle(allocator) {}

bool MCObjectDistances::Resize(int32_t n, bool coded) {
  // Freeing first means that a failure below leaves the table unsized, not with its former
  // contents.
  Free();
  if (!coded || n <= 0) {
    if (!m_triangle.Resize(n)) // logged by the table
      return false;
    m_rowCount = n;
    return true;
  }
  const size_t count = static_cast<size_t>(n) * static_cast<size_t>(n);
  void* block = m_allocator(count * sizeof(uint16_t));
  if (block == nullptr) {
    LogError("CMCPulcik::AllocaTab - out of memory");
    return false;
  }
  // The block is later given to std::free, so the allocator must return memory that std::free
  // accepts.
  m_codes.reset(static_cast<uint16_t*>(block));
  // Zero is the undefined value's code and m_values[0] holds that value, so unset entries decode
  // without a special case.
  std::memset(m_codes.get(), 0, count * sizeof(uint16_t));
  m_values.assign(1, kUndefinedValue);
  m_slotBits.assign(kFirstSlotCount, 0);
  m_slotCodes.assign(kFirstSlotCount, 0);
  m_rowCount = n;
  return true;
}

void MCObjectDistances::Free() {
  m_triangle.Free();
  m_codes.reset();
  m_values = std::vector<double>();
  m_slotBits = std::vector<uint64_t>();
  m_slotCodes = std::vector<uint16_t>();
  m_lastBits = 0;
  // A code remembered from an earlier filling would point into a value list that is gone.
  m_lastCode = 0;
  m_rowCount = -1;
}

bool MCObjectDistances::Set(int32_t a, int32_t b, double distance) {
  if (m_codes) {
    const uint16_t code = CodeOf(distance);
    // Code 0 means either the undefined value or that no code is left; the distance's own bits
    // tell which.
    if (code != 0 || std::bit_cast<uint64_t>(distance) == kUndefinedBits) {
      // Both halves are written so that one object's row can be read straight through.
      m_codes[Square(a, b)] = code;
      m_codes[Square(b, a)] = code;
      return true;
    }
    if (!LeaveCodes())
      return false;
  }
  // The triangle is addressed with the larger index first.
  m_triangle.Set(a > b ? a : b, a > b ? b : a, distance);
  return true;
}

uint16_t MCObjectDistances::CodeOf(double distance) {
  const auto bits = std::bit_cast<uint64_t>(distance);
  if (m_lastCode != 0 && bits == m_lastBits)
    return m_lastCode;
  // Never entered in the hash table, where code 0 marks a free slot.
  if (bits == kUndefinedBits)
    return 0;
  size_t slot = SlotOfBits(bits, m_slotBits.size());
  // A free slot is known by its code, not its bits, as the distance 0.0 has all bits zero too.
  while (m_slotCodes[slot] != 0 && m_slotBits[slot] != bits)
    slot = (slot + 1) & (m_slotBits.size() - 1);
  if (m_slotCodes[slot] == 0) {
    // Refused before anything changes, so the codes given so far still decode.
    if (m_values.size() == kCodeCount)
      return 0;
    m_slotBits[slot] = bits;
    // The value list's size is the index the value is about to get, and so its code.
    m_slotCodes[slot] = static_cast<uint16_t>(m_values.size());
    m_values.push_back(distance);
    // Kept at most half full, so that a search ends soon.
    if (m_values.size() * 2 > m_slotBits.size()) {
      std::vector<uint64_t> bitsBefore(m_slotBits.size() * 2, 0);
      std::vector<uint16_t> codesBefore(m_slotBits.size() * 2, 0);
      m_slotBits.swap(bitsBefore);
      m_slotCodes.swap(codesBefore);
      for (size_t old = 0; old < bitsBefore.size(); ++old) {
        if (codesBefore[old] == 0)
          continue;
        size_t moved = SlotOfBits(bitsBefore[old], m_slotBits.size());
        while (m_slotCodes[moved] != 0)
          moved = (moved + 1) & (m_slotBits.size() - 1);
        m_slotBits[moved] = bitsBefore[old];
        m_slotCodes[moved] = codesBefore[old];
      }
      // The slot found above is void after the move. The second call finds the value already
      // entered, so it goes no deeper.
      return CodeOf(distance);
    }
  }
  m_lastBits = bits;
  m_lastCode = m_slotCodes[slot];
  return m_lastCode;
}

bool MCObjectDistances::LeaveCodes() {
  const int32_t n = m_rowCount;
  // The codes must outlive this call, as the triangle is filled from them; for that time both are
  // in memory.
  if (!m_triangle.Resize(n)) { // logged by the table
    Free();
    return false;
  }
  for (int32_t a = 1; a < n; ++a) {
    for (int32_t b = 0; b < a; ++b)
      m_triangle.Set(a, b, m_values[m_codes[Square(a, b)]]);
  }
  m_codes.reset();
  m_values = std::vector<double>();
  m_slotBits = std::vector<uint64_t>();
  m_slotCodes = std::vector<uint16_t>();
  m_lastCode = 0;
  return true;
}

double MCObjectDistances::MeanOverPairs(std::span<const int32_t> outer, std::span<const int32_t> inner) const {
  const size_t starts[] = {0, inner.size()};
  return MeansOverGroups(outer, inner, starts).front();
}

std::vector<double> MCObjectDistances::MeansOverGroups(std::span<const int32_t> outer,
                                                       std::span<const int32_t> objects,
                                                       std::span<const size_t> starts) const {
  // The starts hold one entry more than there are groups, so they must not be empty: {0, 2, 5}
  // makes two groups, of two and three objects.
  const size_t groups = starts.size() - 1;
  std::vector<double> sums(groups, 0.0);
  // Each group's sum goes on over the outer objects in order; the groups
  // share each outer object's distances, by object.
  const auto addGroups = [&](auto distanceTo) {
    for (size_t g = 0; g < groups; ++g) {
      double sum = sums[g];
      for (size_t k = starts[g]; k < starts[g + 1]; ++k)
        sum += distanceTo(objects[k]);
      sums[g] = sum;
    }
  };
  std::vector<double> distances;
  for (const int32_t a : outer) {
    if (m_codes) {
      const uint16_t* row = m_codes.get() + Square(a, 0);
      addGroups([this, row](int32_t b) { return m_values[row[b]]; });
    } else {
      distances.resize(static_cast<size_t>(m_rowCount));
      // Lays the distances of one object out by object number once, so that the groups can index
      // them like a coded row.
      m_triangle.GetDistancesOf(a, distances.data());
      addGroups([&distances](int32_t b) { return distances[static_cast<size_t>(b)]; });
    }
  }
  std::vector<double> means(groups, 0.0);
  for (size_t g = 0; g < groups; ++g) {
    // Counted in 64 bits, since the product of two large clusters can exceed 32. Without a pair
    // the mean stays 0 rather than becoming 0 / 0.
    const auto pairs = static_cast<int64_t>(outer.size()) * static_cast<int64_t>(starts[g + 1] - starts[g]);
    if (pairs != 0)
      means[g] = sums[g] / static_cast<double>(pairs);
  }
  return means;
}

bool MCObjectDistances::CopyTo(CMCPulcik& table) const {
  if (!m_codes)
    return table.CopyFrom(m_triangle);
  if (!table.Resize(m_rowCount))
    return false;
  // The lower half is enough, since Set wrote both halves alike.
  for (int32_t a = 1; a < m_rowCount; ++a) {
    const uint16_t* row = m_codes.get() + Square(a, 0);
    for (int32_t b = 0; b < a; ++b)
      table.Set(a, b, m_values[row[b]]);
  }
  return true;
}

} // namespace zelkor
