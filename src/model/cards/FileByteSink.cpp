/*
 * Writes bytes to a stdio file and latches the first failure in m_failed, which only Create
 * resets.
 */
#include "model/cards/FileByteSink.h"

namespace zelkor {

bool FileByteSink::Create(const std::string& path) {
  m_file.reset(std::fopen(path.c_str(), "wb"));
  m_failed = m_file == nullptr;
  return !m_failed;
}

bool FileByteSink::WriteBytes(const void* buffer, std::size_t size) {
  if (m_failed || m_file == nullptr)
    return false;
  if (size > 0 && std::fwrite(buffer, 1, size, m_file.get()) != size)
    m_failed = true;
  return !m_failed;
}

bool FileByteSink::Close() {
  if (m_file == nullptr)
    return !m_failed;
  // release() empties m_file first, so its deleter cannot close the same stream a second time.
  bool closed = std::fclose(m_file.release()) == 0;
  return closed && !m_failed;
}

} // namespace zelkor
