#include "db/CDBMetabase.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/FilePaths.h"
#include "db/CoreStandIns.h"

namespace zelkor {

namespace {

CDBMetabase* g_metabase = nullptr;

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
  return upper;
}

// The text after `key` up to the next ';' in an upper-cased copy; empty
// when the key is absent.
std::string TakeAttribute(const std::string& upper, std::string_view key) {
  const size_t at = upper.find(key);
  if (at == std::string::npos)
    return {};
  const size_t begin = at + key.size();
  const size_t end = upper.find(';', begin);
  return upper.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

bool IsOnlyDots(const std::string& text) {
  return !text.empty() && text.find_first_not_of('.') == std::string::npos;
}

} // namespace

CDBMetabase::CDBMetabase() = default;

CDBMetabase::~CDBMetabase() = default;

std::string CDBMetabase::GetDatabaseFileName() {
  std::string name;
  if (UsesConnectString()) {
    const std::string upper = Upper(GetConnectString());
    for (std::string_view key : {"DBQ=", "FILEDSN=", "DATABASE="}) {
      name = TakeAttribute(upper, key);
      if (!name.empty())
        break;
    }
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\\', '_');
    std::replace(name.begin(), name.end(), '.', '-');
  } else {
    name = GetDSN();
  }
  // A name of dots would lead the cache folder out of its parent.
  if (IsOnlyDots(name))
    name.clear();
  if (name.empty()) {
    if (m_generatedName.empty()) {
      const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now().time_since_epoch());
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%x-%x", static_cast<unsigned>(getpid()),
                    static_cast<unsigned>(ticks.count()));
      m_generatedName = buffer;
    }
    name = m_generatedName;
  }
  std::replace(name.begin(), name.end(), ' ', '_');
  (void)MakeValidFileName(name);
  return name;
}

std::string CDBMetabase::GetLocalDataCachePath() {
  return GetInstallRoot() + "LocalDataCache/" + GetDatabaseFileName();
}

CDBMetabase* GetGlobalMetabase() { return g_metabase; }
void SetGlobalMetabase(CDBMetabase* metabase) { g_metabase = metabase; }

} // namespace zelkor
