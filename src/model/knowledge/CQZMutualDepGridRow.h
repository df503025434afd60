// A row attribute of a mutual-influence grid (a tmQuantityGridRow row). The
// grid owns it; its attribute lists it.
#pragma once

#include "core/arrays/Borrowing.h"
#include "model/knowledge/MutualDepGridLine.h"
#include "schema/knowledge/CDBMutualInfluenceGridGroup.h"

namespace zelkor {

class CQZMutualDepGridRow : public MutualDepGridLine<CQZMutualDepGridRow, CDBMutualInfluenceGridRow> {
public:
  using MutualDepGridLine::MutualDepGridLine;
  static CSortDBWrapArray& GridList(CQZMutualDepGridGroup& grid);
  static CSortDBWrapArray& AttributeList(CQZAttribute& attribute);
};

// A grid's rows by Ord, then ID (a grid owns them).
class CSortQZMutualDepGridRowOrderArray : public MutualDepGridLineOrderArray<CDBMutualInfluenceGridRow> {};

// Rows listed elsewhere (by an attribute) by ID; borrowing.
class CSortQZMutualDepGridRowArray : public Borrowing<CSortDBWrapArray> {};

} // namespace zelkor
