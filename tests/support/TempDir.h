// A fresh temporary folder per test, removed with its contents afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace zelkor::test {

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  // The full path of a file inside the folder.
  std::string File(std::string_view name) const;

private:
  std::filesystem::path m_path;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);

} // namespace zelkor::test
