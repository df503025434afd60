/*
 * Builds a LAQ's maps by type, from a pattern's map and a cell, or from another LAQ's map;
 * whichever way, a fresh row is made first and passed to the shared base.
 */
#include "model/laq/CQZLaqMap.h"

#include "model/laq/CQZLaq.h"
#include "model/laq/CQZLaqPatternGridItem.h"
#include "model/laq/CQZLaqPatternMap.h"
#include "model/laq/LaqMapWrapImpl.h"
#include "schema/laq/CDBLaq.h"
#include "schema/laq/CDBLaqMap.h"
#include "schema/laq/CDBLaqPatternGridItem.h"
#include "schema/laq/CDBLaqPatternMap.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

template class LaqMapWrap<CDBLaqMap, CQZLaq>;

CQZLaqMap::CQZLaqMap(CQZLaq& laq, int32_t mapTypeID)
    : LaqMapWrap(std::make_unique<CDBLaqMap>(CDBLaqMap::NewID(), laq.GetTextRecord(),
                                             FindDBRow<CDBLaqMapType>(mapTypeID, GetGlobalMetabaseTables())),
                 laq) {}

// The cell's group is settled while the new row is made, so the base finds the attribute group
// from that row as it does for a loaded one.
CQZLaqMap::CQZLaqMap(CQZLaq& laq, const CQZLaqPatternMap& patternMap, const CQZLaqPatternGridItem& item)
    : LaqMapWrap(std::make_unique<CDBLaqMap>(CDBLaqMap::NewID(), laq.GetTextRecord(), *patternMap.GetMapRecord(),
                                             item.GetItemRecord()),
                 laq) {}

CQZLaqMap::~CQZLaqMap() = default;

// No cell is consulted here: a group once filled in from a cell is copied as the row holds it.
std::unique_ptr<CQZLaqMap> CQZLaqMap::CopyTo(CQZLaq& parent) const {
  return std::make_unique<CQZLaqMap>(GetMapRecord()->Clone(parent.GetTextRecord()), parent);
}

} // namespace zelkor
