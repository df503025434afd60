/*
 * Tests that a cache file opens for binary reading and logs the path when it does not.
 */
#include "model/CBitStringCache.h"

#include <fstream>

#include "core/AppLog.h"

namespace zelkor {

bool CBitStringCache::LoadDataBin(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) {
    LogError("CBitStringCache::LoadDataBin - the file '" + path + "' cannot be opened!");
    return false;
  }
  return true;
}

} // namespace zelkor
