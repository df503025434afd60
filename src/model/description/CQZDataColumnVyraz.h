// An expression column: its Formula is an SQL expression over the matrix's
// tables that the database evaluates for every row. The user's expression is
// the feature and runs as written.
#pragma once

#include <string>

#include "model/description/CQZDataColumnSQLBase.h"

namespace zelkor {

class CQZDataColumnVyraz : public CQZDataColumnSQLBase {
public:
  using CQZDataColumnSQLBase::CQZDataColumnSQLBase;
  // A new expression of the matrix over a new row, not yet added: kind
  // Derived, Integer values, Formula "0".
  CQZDataColumnVyraz(CQZDataTable& matrix, const std::string& name);

  bool IsDerived() const override { return true; }
  bool IsVyraz() const override { return true; }
  CQZDataColumn* Clone() const override;
  // "(<Formula>)".
  std::string GetSQLExpression() const override;
  std::string GetDefinitionText() const override;
  // Only the matrix's name stands in the statements as a name; the
  // expression is the user's own SQL.
  bool CheckSQLNames() const override;

  // A new expression and value type: nothing happens when both are
  // unchanged (the text compared case-sensitively). Otherwise the column is
  // no longer Ready, its values and its attributes' local caches go, and
  // with `loadStatistics` the statistics are loaded, which makes it Ready
  // again when the database accepts the expression. False when that load
  // failed.
  [[nodiscard]] bool SetFormula(const std::string& formula, CDBObjectList* valueSubType, bool loadStatistics);
};

} // namespace zelkor
