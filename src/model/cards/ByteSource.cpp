/*
 * Reads 32-bit values through the ReadBytes of the concrete source and then puts them in native
 * byte order in place; a short read returns before that conversion.
 */
#include "model/cards/ByteSource.h"

#include <bit>
#include <cstring>

namespace zelkor {

namespace {

// Turns `count` 32-bit values read in file order into native order.
template <typename T>
void FromLittleEndian([[maybe_unused]] T* values, [[maybe_unused]] std::size_t count) {
  if constexpr (std::endian::native != std::endian::little) {
    for (std::size_t i = 0; i < count; ++i) {
      // The word is assembled in full before values[i] is overwritten, so source and target may
      // share memory.
      auto* bytes = reinterpret_cast<const unsigned char*>(&values[i]);
      uint32_t word =
          uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
      values[i] = static_cast<T>(word);
    }
  }
}

} // namespace

bool ByteSource::ReadInt32(int32_t& value) { return ReadInt32Array(&value, 1); }

bool ByteSource::ReadUInt32(uint32_t& value) { return ReadUInt32Array(&value, 1); }

bool ByteSource::ReadUInt32Array(uint32_t* values, std::size_t count) {
  if (!ReadBytes(values, count * sizeof(uint32_t)))
    return false;
  FromLittleEndian(values, count);
  return true;
}

bool ByteSource::ReadInt32Array(int32_t* values, std::size_t count) {
  if (!ReadBytes(values, count * sizeof(int32_t)))
    return false;
  FromLittleEndian(values, count);
  return true;
}

bool MemoryByteSource::ReadBytes(void* buffer, std::size_t size) {
  // With 5 bytes left, a request for 8 copies 5, moves to the end and returns false. The test
  // below keeps memcpy away from an empty range, whose pointer may be null.
  std::size_t available = Remaining();
  std::size_t taken = size < available ? size : available;
  if (taken > 0)
    std::memcpy(buffer, m_bytes.data() + m_position, taken);
  m_position += taken;
  return taken == size;
}

} // namespace zelkor
