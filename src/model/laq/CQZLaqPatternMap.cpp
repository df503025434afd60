/*
 * Builds a pattern's maps, either empty ones from a map type ID or copies for another pattern;
 * both start from a new row that the shared base takes over.
 */
#include "model/laq/CQZLaqPatternMap.h"

#include "model/laq/CQZLaqPattern.h"
#include "model/laq/LaqMapWrapImpl.h"
#include "schema/laq/CDBLaqPattern.h"
#include "schema/laq/CDBLaqPatternMap.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

template class LaqMapWrap<CDBLaqPatternMap, CQZLaqPattern>;

CQZLaqPatternMap::CQZLaqPatternMap(CQZLaqPattern& pattern, int32_t mapTypeID)
    : LaqMapWrap(std::make_unique<CDBLaqPatternMap>(CDBLaqPatternMap::NewID(), pattern.GetTextRecord(),
                                                    FindDBRow<CDBLaqMapType>(mapTypeID, GetGlobalMetabaseTables())),
                 pattern) {}

CQZLaqPatternMap::~CQZLaqPatternMap() = default;

// The parent given is the receiving pattern, used for the row and the wrapper alike, so the two
// cannot disagree about the owner.
std::unique_ptr<CQZLaqPatternMap> CQZLaqPatternMap::CopyTo(CQZLaqPattern& parent) const {
  return std::make_unique<CQZLaqPatternMap>(GetMapRecord()->Clone(parent.GetTextRecord()), parent);
}

} // namespace zelkor
