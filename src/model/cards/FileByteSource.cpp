#include "model/cards/FileByteSource.h"

#include <sys/stat.h>

namespace zelkor {

bool FileByteSource::Open(const std::string& path) {
  m_file.reset(std::fopen(path.c_str(), "rb"));
  m_size = 0;
  m_position = 0;
  if (m_file == nullptr)
    return false;
  // Only a regular file has a size to check counts against.
  struct stat status {};
  if (::fstat(fileno(m_file.get()), &status) != 0 || !S_ISREG(status.st_mode)) {
    m_file.reset();
    return false;
  }
  m_size = static_cast<std::size_t>(status.st_size);
  return true;
}

bool FileByteSource::ReadBytes(void* buffer, std::size_t size) {
  if (m_file == nullptr)
    return false;
  if (size == 0)
    return true;
  const std::size_t read = std::fread(buffer, 1, size, m_file.get());
  m_position += read;
  if (m_position > m_size)
    m_size = m_position; // the file grew since it was opened
  return read == size;
}

} // namespace zelkor
