/*
 * Tells a grid row line which two lists it belongs to: its grid's Rows and its attribute's
 * GridRows.
 */
#include "model/CQZMutualDepGridRow.h"

#include "model/CQZAttribute.h"
#include "model/CQZMutualDepGridGroup.h"

namespace zelkor {

CSortDBWrapArray& CQZMutualDepGridRow::GridList(CQZMutualDepGridGroup& grid) { return grid.Rows(); }

CSortDBWrapArray& CQZMutualDepGridRow::AttributeList(CQZAttribute& attribute) { return attribute.GridRows(); }

} // namespace zelkor
