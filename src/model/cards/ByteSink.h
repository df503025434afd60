// Sinks of the little-endian binary records that property cards and the
// bit-string cache write: one into memory (tests, building a file in one
// piece) and one into a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelkor {

class ByteSink {
public:
  virtual ~ByteSink() = default;

  // Writes all `size` bytes. False when they could not be written. Nothing is
  // logged: the caller reports the failure with its own text.
  [[nodiscard]] virtual bool WriteBytes(const void* buffer, std::size_t size) = 0;

  // Little-endian 32-bit values.
  [[nodiscard]] bool WriteInt32(int32_t value);
  [[nodiscard]] bool WriteUInt32(uint32_t value);
  [[nodiscard]] bool WriteUInt32Array(const uint32_t* values, std::size_t count);
  [[nodiscard]] bool WriteInt32Array(const int32_t* values, std::size_t count);
};

// Appends to a byte vector; never fails.
class MemoryByteSink final : public ByteSink {
public:
  [[nodiscard]] bool WriteBytes(const void* buffer, std::size_t size) override;
  const std::vector<std::byte>& Bytes() const { return m_bytes; }

private:
  std::vector<std::byte> m_bytes;
};

} // namespace zelkor
