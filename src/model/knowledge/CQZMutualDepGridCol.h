// A column attribute of a mutual-influence grid (a tmQuantityGridCol row). The
// grid owns it; its attribute lists it.
#pragma once

#include "core/arrays/Borrowing.h"
#include "model/knowledge/MutualDepGridLine.h"
#include "schema/knowledge/CDBMutualInfluenceGridGroup.h"

namespace zelkor {

class CQZMutualDepGridCol : public MutualDepGridLine<CQZMutualDepGridCol, CDBMutualInfluenceGridCol> {
public:
  using MutualDepGridLine::MutualDepGridLine;
  static CSortDBWrapArray& GridList(CQZMutualDepGridGroup& grid);
  static CSortDBWrapArray& AttributeList(CQZAttribute& attribute);
};

// A grid's columns by Ord, then ID (a grid owns them).
class CSortQZMutualDepGridColOrderArray : public MutualDepGridLineOrderArray<CDBMutualInfluenceGridCol> {};

// Columns listed elsewhere (by an attribute) by ID; borrowing.
class CSortQZMutualDepGridColArray : public Borrowing<CSortDBWrapArray> {};

} // namespace zelkor
