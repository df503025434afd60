// Sources of the little-endian binary records that property cards and the
// bit-string cache read. A source from memory is the entry point for fuzzing
// and for replaying saved files; a file source reads through stdio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zelkor {

class ByteSource {
public:
  virtual ~ByteSource() = default;

  // Reads exactly `size` bytes. False on a short read; the bytes read so far
  // are consumed. Nothing is logged: the caller knows what it was reading.
  [[nodiscard]] virtual bool ReadBytes(void* buffer, std::size_t size) = 0;
  // The bytes not read yet: a reader checks a count it read against them
  // before it allocates anything for that count.
  virtual std::size_t Remaining() const = 0;

  // Little-endian 32-bit values; false on a short read.
  [[nodiscard]] bool ReadInt32(int32_t& value);
  [[nodiscard]] bool ReadUInt32(uint32_t& value);
  [[nodiscard]] bool ReadUInt32Array(uint32_t* values, std::size_t count);
  [[nodiscard]] bool ReadInt32Array(int32_t* values, std::size_t count);
};

// Reads from a byte range that outlives the source.
class MemoryByteSource final : public ByteSource {
public:
  explicit MemoryByteSource(std::span<const std::byte> bytes) : m_bytes(bytes) {}

  [[nodiscard]] bool ReadBytes(void* buffer, std::size_t size) override;
  std::size_t Remaining() const override { return m_bytes.size() - m_position; }

private:
  std::span<const std::byte> m_bytes;
  std::size_t m_position = 0;
};

} // namespace zelkor
