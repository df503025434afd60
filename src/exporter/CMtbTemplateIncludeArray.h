// The include files of one export, each read once and shared by every
// Include that resolves to its path.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

struct CMtbTemplateInclude {
  std::string path; // resolved
  std::vector<std::string> lines;
};

class CMtbTemplateIncludeArray {
public:
  // The include of the path (case ignored), searched from the latest; null
  // when none.
  const CMtbTemplateInclude* Find(std::string_view path) const;
  // The lines of a template file, the main one or an include, take at most
  // this much memory: a path that names a device or a file that never ends
  // is refused, not read without end.
  static constexpr size_t kMaxTemplateFileBytes = size_t{16} << 20;

  // The include of the path, read and kept when new; null when the file
  // cannot be read or is larger than the bound (nothing is kept then).
  const CMtbTemplateInclude* FindOrLoad(std::string_view path);
  int32_t GetSize() const { return static_cast<int32_t>(m_includes.size()); }

private:
  std::vector<std::unique_ptr<CMtbTemplateInclude>> m_includes;
};

} // namespace zelkor
