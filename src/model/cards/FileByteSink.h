// A byte sink into a file created anew (truncated when it exists). Once a
// write fails every later write and the close fail too, so a writer may check
// only the close.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "model/cards/ByteSink.h"

namespace zelkor {

class FileByteSink final : public ByteSink {
public:
  // False when the file cannot be created; nothing is logged.
  [[nodiscard]] bool Create(const std::string& path);
  [[nodiscard]] bool WriteBytes(const void* buffer, std::size_t size) override;
  // Flushes and closes; false when anything written since Create was lost.
  [[nodiscard]] bool Close();

private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> m_file;
  bool m_failed = false;
};

} // namespace zelkor
