/*
 * Makes a uniquely named directory under the system's temporary path and removes it with its
 * contents.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace zelkor::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zelkor-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, hence the writable string; on failure m_path stays empty
  // and the destructor removes nothing.
  if (char* made = ::mkdtemp(pattern.data()))
    m_path = made;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!m_path.empty())
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::File(std::string_view name) const { return (m_path / name).string(); }

std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace zelkor::test
