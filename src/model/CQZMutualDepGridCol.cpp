/*
 * Names the two lists a grid column line belongs to: its grid's Cols and its attribute's GridCols.
 */
#include "model/CQZMutualDepGridCol.h"

#include "model/CQZAttribute.h"
#include "model/CQZMutualDepGridGroup.h"

namespace zelkor {

CSortDBWrapArray& CQZMutualDepGridCol::GridList(CQZMutualDepGridGroup& grid) { return grid.Cols(); }

CSortDBWrapArray& CQZMutualDepGridCol::AttributeList(CQZAttribute& attribute) { return attribute.GridCols(); }

} // namespace zelkor
