#include "support/ErrorLogWatch.h"

#include <filesystem>

#include "support/TempDir.h"

namespace zelkor::test {

namespace {
constexpr const char* kErrorLog = "_AppLog.dat";
}

ErrorLogWatch::ErrorLogWatch() {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(kErrorLog, error);
  m_start = error ? 0 : size;
}

std::string ErrorLogWatch::NewText() const {
  const std::string text = ReadFileText(kErrorLog);
  return m_start < text.size() ? text.substr(m_start) : std::string();
}

} // namespace zelkor::test
