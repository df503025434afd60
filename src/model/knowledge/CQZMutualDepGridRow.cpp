/*
 * Names the two lists that the shared grid line code enters a row in: its grid's and its
 * attribute's.
 */
#include "model/knowledge/CQZMutualDepGridRow.h"

#include "model/description/CQZAttribute.h"
#include "model/knowledge/CQZMutualDepGridGroup.h"

namespace zelkor {

CSortDBWrapArray& CQZMutualDepGridRow::GridList(CQZMutualDepGridGroup& grid) { return grid.Rows(); }

CSortDBWrapArray& CQZMutualDepGridRow::AttributeList(CQZAttribute& attribute) { return attribute.GridRows(); }

} // namespace zelkor
