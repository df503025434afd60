// The property cards of many attributes and their file. Only the reading of
// the file is declared so far: the object-model load calls it when a cache
// file is named.
#pragma once

#include <string>

namespace zelkor {

class CBitStringCache {
public:
  virtual ~CBitStringCache() = default;

  // Reads the cache file. False, logged, when the file does not open.
  [[nodiscard]] virtual bool LoadDataBin(const std::string& path);
};

} // namespace zelkor
