/*
 * Turns 32-bit values into little-endian bytes and passes them to the WriteBytes of the concrete
 * sink; single values go out as arrays of one, so one template serves every typed write.
 */
#include "model/cards/ByteSink.h"

#include <bit>
#include <cstring>

namespace zelkor {

namespace {

// Writes 32-bit values in little-endian order, converting in chunks on a
// big-endian machine so that large word arrays need no whole copy.
template <typename T>
bool WriteLittleEndian(ByteSink& sink, const T* values, std::size_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    return sink.WriteBytes(values, count * sizeof(T));
  } else {
    // The buffer holds 256 values, so 600 values go out as 256, 256 and 88. A chunk that fails
    // ends the loop, with the earlier chunks already written.
    unsigned char chunk[1024];
    std::size_t done = 0;
    while (done < count) {
      std::size_t n = 0;
      for (; n < sizeof(chunk) / 4 && done + n < count; ++n) {
        uint32_t word = static_cast<uint32_t>(values[done + n]);
        for (int b = 0; b < 4; ++b)
          chunk[n * 4 + b] = static_cast<unsigned char>(word >> (8 * b));
      }
      if (!sink.WriteBytes(chunk, n * 4))
        return false;
      done += n;
    }
    return true;
  }
}

} // namespace

bool ByteSink::WriteInt32(int32_t value) { return WriteInt32Array(&value, 1); }

bool ByteSink::WriteUInt32(uint32_t value) { return WriteUInt32Array(&value, 1); }

bool ByteSink::WriteUInt32Array(const uint32_t* values, std::size_t count) {
  return WriteLittleEndian(*this, values, count);
}

bool ByteSink::WriteInt32Array(const int32_t* values, std::size_t count) {
  return WriteLittleEndian(*this, values, count);
}

bool MemoryByteSink::WriteBytes(const void* buffer, std::size_t size) {
  const auto* bytes = static_cast<const std::byte*>(buffer);
  // Appends behind the earlier writes, so the vector holds the records in call order.
  m_bytes.insert(m_bytes.end(), bytes, bytes + size);
  return true;
}

} // namespace zelkor
