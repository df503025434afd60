// The local data-cache files: one bit-string cache file per attribute whose
// matrix has LocalDataCache set, kept by the importer and the exporter so
// that the cards built once by reading the data are loaded next time,
// while the attribute's stamp is unchanged. Each metabase has a folder of
// its own (its identity, never the user or password of its connection).
//
// Failures around these files are silent: they only mean that the cards
// are built by reading the data.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/cards/CBitStringCache.h"

namespace zelkor {

class CDBMetabase;
class CKartaVlastnosti;

// The metabase's local data-cache folder, with a trailing '/'.
std::string LocalDataCacheFolder(CDBMetabase& metabase);
// "<folder>BitStringCache.%04d.bin" with the attribute's ID.
std::string LocalDataCacheFileName(const std::string& folder, int32_t attributeID);

// Writes the attribute's cards, in category order, into its file (made
// under a temporary name, then renamed). The cards stay the categories'.
// False when the folder cannot be made or the file not written; a file
// already there is then left as it was.
[[nodiscard]] bool SaveLocalDataCache(const std::string& folder, int32_t attributeID, int32_t stamp, int32_t rowCount,
                                      std::span<const CBitStringCache::Category> categories);
// The attribute's cards from its file, one per category ID in order. False
// when there is no file or it does not read (it stays, the next save
// replaces it); false after deleting the file when it is stale: another
// attribute, stamp or row count, or other category IDs than `categoryIDs`.
[[nodiscard]] bool LoadLocalDataCache(const std::string& folder, int32_t attributeID, int32_t stamp, int32_t rowCount,
                                      std::span<const int32_t> categoryIDs,
                                      std::vector<std::unique_ptr<CKartaVlastnosti>>& cards);
// Removes the attribute's file; true when it is gone (or was never there).
// A file that stays is logged with the cause.
[[nodiscard]] bool DeleteLocalDataCache(const std::string& folder, int32_t attributeID);

} // namespace zelkor
