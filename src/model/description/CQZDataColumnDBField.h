// A field of a table of the analysed database, read as it is stored (in a
// view, the field of a source matrix that the view repeats).
#pragma once

#include <string>

#include "model/description/CQZDataColumnSQLBase.h"

namespace zelkor {

class CQZDataColumnDBField : public CQZDataColumnSQLBase {
public:
  using CQZDataColumnSQLBase::CQZDataColumnSQLBase;
  // A new field of the matrix over a new row (kind Ordinary, no date part),
  // not yet added; `parent` is the column it repeats in a view, or null.
  CQZDataColumnDBField(CQZDataTable& matrix, const std::string& name, CDBObjectList* valueSubType,
                       CQZDataColumn* parent);
};

} // namespace zelkor
