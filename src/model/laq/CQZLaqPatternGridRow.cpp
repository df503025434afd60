/*
 * Makes new grid rows for a pattern and names the pattern's list they belong in; the rest of a
 * line's behaviour comes from the base shared with columns.
 */
#include "model/laq/CQZLaqPatternGridRow.h"

#include "model/description/CQZAttributeGroup.h"
#include "model/laq/CQZLaqPattern.h"
#include "schema/description/CDBAttributeGroup.h"
#include "schema/laq/CDBLaqPattern.h"
#include "schema/laq/CDBLaqPatternGridLine.h"

namespace zelkor {

// The place is worked out among the pattern's rows alone, so a row and a column may have the same
// Ord. A null group gives a line without one.
CQZLaqPatternGridRow::CQZLaqPatternGridRow(CQZLaqPattern& pattern, CQZAttributeGroup* group, int32_t ord)
    : LaqPatternGridLineWrap(std::make_unique<CDBLaqPatternGridRow>(CDBLaqPatternGridRow::NewID(), pattern.GetTextRecord(),
                                                    group == nullptr ? nullptr : group->GetGroupRecord(),
                                                    PlaceOrd(pattern.GridRows(), ord)),
                             pattern, group) {}

CQZLaqPatternGridRow::~CQZLaqPatternGridRow() = default;

CSortDBWrapArray& CQZLaqPatternGridRow::PatternList(CQZLaqPattern& pattern) { return pattern.GridRows(); }

// Both lines point to the same attribute group object; only the line's row is new.
std::unique_ptr<CQZLaqPatternGridRow> CQZLaqPatternGridRow::CopyTo(CQZLaqPattern& pattern) const {
  return std::make_unique<CQZLaqPatternGridRow>(pattern, GetAttributeGroup(), GetLineRecord()->GetOrd());
}

} // namespace zelkor
