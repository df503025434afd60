/*
 * Makes new grid columns for a pattern and names the pattern's list they belong in, which the
 * shared grid line base needs to treat rows and columns alike.
 */
#include "model/laq/CQZLaqPatternGridCol.h"

#include "model/description/CQZAttributeGroup.h"
#include "model/laq/CQZLaqPattern.h"
#include "schema/description/CDBAttributeGroup.h"
#include "schema/laq/CDBLaqPattern.h"
#include "schema/laq/CDBLaqPatternGridLine.h"

namespace zelkor {

// The place is worked out against the pattern's columns, not its rows. A null group is allowed and
// gives a row without one.
CQZLaqPatternGridCol::CQZLaqPatternGridCol(CQZLaqPattern& pattern, CQZAttributeGroup* group, int32_t ord)
    : LaqPatternGridLineWrap(std::make_unique<CDBLaqPatternGridCol>(CDBLaqPatternGridCol::NewID(), pattern.GetTextRecord(),
                                                    group == nullptr ? nullptr : group->GetGroupRecord(),
                                                    PlaceOrd(pattern.GridCols(), ord)),
                             pattern, group) {}

CQZLaqPatternGridCol::~CQZLaqPatternGridCol() = default;

CSortDBWrapArray& CQZLaqPatternGridCol::PatternList(CQZLaqPattern& pattern) { return pattern.GridCols(); }

// The Ord is passed on explicitly, so gaps survive: columns at 0 and 3 are copied to 0 and 3.
std::unique_ptr<CQZLaqPatternGridCol> CQZLaqPatternGridCol::CopyTo(CQZLaqPattern& pattern) const {
  return std::make_unique<CQZLaqPatternGridCol>(pattern, GetAttributeGroup(), GetLineRecord()->GetOrd());
}

} // namespace zelkor
