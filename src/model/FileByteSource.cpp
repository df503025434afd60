/*
 * Reads a binary file in pieces of exact size: Open must succeed first, and a read that comes up
 * short returns false.
 */
#include "model/FileByteSource.h"

namespace zelkor {

bool FileByteSource::Open(const std::string& path) {
  m_file.reset(std::fopen(path.c_str(), "rb"));
  return m_file != nullptr;
}

bool FileByteSource::ReadBytes(void* buffer, std::size_t size) {
  if (m_file == nullptr)
    return false;
  if (size == 0)
    return true;
  return std::fread(buffer, 1, size, m_file.get()) == size;
}

} // namespace zelkor
