/*
 * Names the two lists that the shared grid line code enters a column in: its grid's and its
 * attribute's.
 */
#include "model/knowledge/CQZMutualDepGridCol.h"

#include "model/description/CQZAttribute.h"
#include "model/knowledge/CQZMutualDepGridGroup.h"

namespace zelkor {

CSortDBWrapArray& CQZMutualDepGridCol::GridList(CQZMutualDepGridGroup& grid) { return grid.Cols(); }

CSortDBWrapArray& CQZMutualDepGridCol::AttributeList(CQZAttribute& attribute) { return attribute.GridCols(); }

} // namespace zelkor
