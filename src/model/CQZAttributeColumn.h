// An attribute over one data column: its values are the column's values.
#pragma once

#include <memory>

#include "model/CQZAttribute.h"

namespace zelkor {

class CQZAttributeColumn : public CQZAttribute {
public:
  // Over a loaded row; the column is the root's object of the row's column.
  explicit CQZAttributeColumn(CDBAttribute* record);
  // Over a new row (not yet added) of `column`.
  CQZAttributeColumn(std::unique_ptr<CDBAttribute> record, CQZDataColumn* column);

  CQZDataColumn* GetDataColumn() const override { return m_column; }

private:
  CQZDataColumn* m_column;
};

} // namespace zelkor
