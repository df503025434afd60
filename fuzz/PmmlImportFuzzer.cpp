// The PMML import driver on any bytes, the alias pass included: the input
// is an alias file and an import file, split at the first NUL byte. With no
// metabase loaded the import ends at the data-matrix lookup at the latest;
// up to there it reads, rewrites and parses the file without crashing,
// every failure leaves its text in the error list, and the alias pass never
// grows the text past its bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "importer/CMtbImport.h"

namespace {

std::string WriteInput(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zelkor;
  fuzz::SilenceLogs();
  (void)fuzz::Context();
  static const std::filesystem::path folder = fuzz::ProcessTempFolder("zelkor-pmml-fuzz");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\0');
  const std::string_view alias = split == std::string_view::npos ? std::string_view() : bytes.substr(0, split);
  const std::string_view pmml = split == std::string_view::npos ? bytes : bytes.substr(split + 1);
  const std::string aliasFile = WriteInput(folder / "alias.txt", alias);
  const std::string importFile = WriteInput(folder / "import.xml", pmml);

  std::vector<std::string> lines{std::string(pmml)};
  CMtbImport aliasPass;
  if (aliasPass.CheckAlias(lines, aliasFile))
    fuzz::Check(lines[0].size() <= std::max<size_t>(64 * (pmml.size() + 1), size_t{64} << 20),
                "the alias pass stays within its bound");
  else
    fuzz::Check(!aliasPass.Errors().empty(), "a refused alias pass says why");

  CMtbImport import;
  if (!import.ImportPMML(importFile, aliasFile, true, false))
    fuzz::Check(!import.Errors().empty(), "a failed import leaves its text");
  return 0;
}
