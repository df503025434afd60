// A byte source over a file opened for reading (stdio buffered). Files are
// always shared for reading on this platform, so several workers can read one
// bit-string cache file at the same time.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "model/cards/ByteSource.h"

namespace zelkor {

class FileByteSource final : public ByteSource {
public:
  // False when the file cannot be opened; nothing is logged (a missing cache
  // file only means that the cards are built another way).
  [[nodiscard]] bool Open(const std::string& path);
  [[nodiscard]] bool ReadBytes(void* buffer, std::size_t size) override;
  // The file's size at Open less what was read since.
  std::size_t Remaining() const override { return m_size - m_position; }

private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> m_file;
  std::size_t m_size = 0;
  std::size_t m_position = 0;
};

} // namespace zelkor
