/*
 * Names an attribute's cache file and saves, loads or deletes it, each time through a
 * CBitStringCache that lives for one call. A load checks the whole description of the attribute
 * before it moves the first card out, so `cards` is either complete or empty.
 */
#include "model/cards/LocalDataCache.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/files/AppLog.h"
#include "core/files/FilePaths.h"
#include "db/CDBMetabase.h"
#include "model/cards/CKartaVlastnosti.h"

namespace zelkor {

std::string LocalDataCacheFolder(CDBMetabase& metabase) {
  std::string folder = metabase.GetLocalDataCachePath();
  // The empty test guards back(), which is undefined on an empty string.
  if (folder.empty() || folder.back() != '/')
    folder += '/';
  return folder;
}

std::string LocalDataCacheFileName(const std::string& folder, int32_t attributeID) {
  char name[40];
  // %04d pads but never cuts: ID 7 gives BitStringCache.0007.bin, ID 12345 keeps its five digits.
  std::snprintf(name, sizeof name, "BitStringCache.%04d.bin", static_cast<int>(attributeID));
  return folder + name;
}

bool SaveLocalDataCache(const std::string& folder, int32_t attributeID, int32_t stamp, int32_t rowCount,
                        std::span<const CBitStringCache::Category> categories) {
  if (!CreateDirectoryPath(folder))
    return false;
  // The temporary cache only refers to the cards: they stay the categories'.
  CBitStringCache cache;
  return cache.AddAttribute(attributeID, stamp, rowCount, categories) &&
         cache.SaveDataBin(LocalDataCacheFileName(folder, attributeID));
}

bool LoadLocalDataCache(const std::string& folder, int32_t attributeID, int32_t stamp, int32_t rowCount,
                        std::span<const int32_t> categoryIDs, std::vector<std::unique_ptr<CKartaVlastnosti>>& cards) {
  cards.clear();
  const std::string path = LocalDataCacheFileName(folder, attributeID);
  std::error_code error;
  // With the error code a failing lookup does not throw; it counts as no file.
  if (!std::filesystem::is_regular_file(path, error))
    return false;
  CBitStringCache cache;
  if (!cache.LoadDataBin(path))
    return false;
  const CBitStringCache::AttributeEntry* attribute = cache.FindAttribute(attributeID);
  // The four-iterator std::equal compares lengths and order too, so one category more, fewer or
  // moved makes the file stale.
  const bool current =
      cache.GetAttributeCount() == 1 && attribute != nullptr && attribute->stamp == stamp &&
      attribute->rowCount == rowCount &&
      std::equal(attribute->categoryIDs.begin(), attribute->categoryIDs.end(), categoryIDs.begin(), categoryIDs.end());
  if (!current) {
    (void)DeleteLocalDataCache(folder, attributeID); // a stale file that stays is found stale again next time
    return false;
  }
  for (int32_t categoryID : categoryIDs)
    cards.push_back(cache.TakeCard(categoryID));
  return true;
}

bool DeleteLocalDataCache(const std::string& folder, int32_t attributeID) {
  const std::string path = LocalDataCacheFileName(folder, attributeID);
  std::error_code error;
  // Removing a file that does not exist sets no error, so it counts as success.
  std::filesystem::remove(path, error);
  if (!error)
    return true;
  LogError("The local data cache file '" + path + "' cannot be deleted: " + error.message());
  return false;
}

} // namespace zelkor
