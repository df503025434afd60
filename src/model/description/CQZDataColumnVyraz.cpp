/*
 * Supplies the formula text that the SQL base class puts into its statements, and swaps it while
 * keeping the column's cached state in step. A formula change discards everything computed from
 * the old one before statistics are reloaded.
 */
#include "model/description/CQZDataColumnVyraz.h"

#include "model/description/CQZDataTable.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

CQZDataColumnVyraz::CQZDataColumnVyraz(CQZDataTable& matrix, const std::string& name)
    : CQZDataColumnSQLBase(matrix, name, static_cast<int32_t>(AttributeSubType::Derived),
                           static_cast<int32_t>(ValueSubType::Integer)) {
  // A constant that fits the Integer type, so the expression is "(0)" until SetFormula replaces
  // it.
  GetColumnRecord()->SetFormula("0");
}

CQZDataColumn* CQZDataColumnVyraz::Clone() const {
  return CloneAs([](CQZDataTable& matrix, CDBDataColumn* row) -> std::unique_ptr<CQZDataColumn> {
    return std::make_unique<CQZDataColumnVyraz>(matrix, row);
  });
}

// The parentheses keep the formula one operand inside a larger expression: "a + b" goes in as "(a
// + b)".
std::string CQZDataColumnVyraz::GetSQLExpression() const { return "(" + GetColumnRecord()->GetFormula() + ")"; }

std::string CQZDataColumnVyraz::GetDefinitionText() const { return GetColumnRecord()->GetFormula(); }

bool CQZDataColumnVyraz::CheckSQLNames() const { return CheckMatrixName(); }

bool CQZDataColumnVyraz::SetFormula(const std::string& formula, CDBObjectList* valueSubType, bool loadStatistics) {
  CDBDataColumn* row = GetColumnRecord();
  // The value type is compared by pointer, not by content.
  if (row->GetFormula() == formula && row->GetValueSubType() == valueSubType)
    return true;
  row->SetFormula(formula);
  row->SetValueSubType(valueSubType);
  SetReady(false);
  ReleaseValues();
  (void)DeleteAttributesLocalCache(); // a cache that stays is reported where it is deleted
  // With loadStatistics false this is true although the column stays not Ready.
  const bool loaded = !loadStatistics || LoadStatInfo();
  AddChangeText("Formula", formula);
  // Noted after the load, so the entry holds its outcome.
  AddChangeLong("Ready", Ready() ? 1 : 0);
  return loaded;
}

} // namespace zelkor
