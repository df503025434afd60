/*
 * Presents one part of a base date/time column as an Integer column. The row's formula holds the
 * base field's name, so SQL reads the whole date/time, and SetValueFromVariant turns each value
 * into its part through ComputePart. Statistics come from the base column's stored range, so that
 * column's must be loaded first.
 */
#include "model/description/CQZDataColumnDatePart.h"

#include "core/files/AppLog.h"
#include "core/files/CTraceScope.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/DBVariant.h"
#include "db/SqlNames.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/description/DateParts.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

// The name joins the base name and the part's name with a dot; a null part leaves the dot at the
// end.
CQZDataColumnDatePart::CQZDataColumnDatePart(CQZDataTable& matrix, const std::string& baseColumnName,
                                             CQZDataColumn* baseColumn, CQZDataColumn* parent,
                                             CDBObjectList* datePartSubType)
    : CQZDataColumnSQLBase(
          matrix, baseColumnName + "." + (datePartSubType == nullptr ? "" : datePartSubType->GetName()),
          FindDBDataColumnSubType(static_cast<int32_t>(AttributeSubType::DatePart)),
          FindMetabaseValueSubType(static_cast<int32_t>(ValueSubType::Integer)), parent, datePartSubType) {
  GetColumnRecord()->SetFormula(baseColumnName);
  SetSourceColumn(baseColumn);
}

int32_t CQZDataColumnDatePart::GetReadValueSubType() const { return static_cast<int32_t>(ValueSubType::DateTime); }

// Uses the formula because the column's own dotted name is not the field that is read.
std::string CQZDataColumnDatePart::GetSQLExpression() const { return FieldExpression(GetColumnRecord()->GetFormula()); }

bool CQZDataColumnDatePart::CheckSQLNames() const { return CheckFieldNames(GetColumnRecord()->GetFormula()); }

bool CQZDataColumnDatePart::LoadStatInfo() {
  CTraceScope trace("CQZDataColumnDatePart::LoadStatInfo " + GetName(), IsMainThread());
  ReleaseValues();
  CDBDataColumn* row = GetColumnRecord();
  const CQZDataColumn* base = SourceColumn();
  // A missing base counts as success, and the row is not saved.
  if (base == nullptr) {
    LogError("No base date/time column of the column '" + GetName() + "': its statistics stay as they were");
    return true;
  }
  const CDBDataColumn* baseRow = base->GetColumnRecord();
  double min = 0;
  double max = 0;
  if (DatePartRange(static_cast<DatePartSubType>(row->GetDatePartSubTypeID()), baseRow->GetValueMin(),
                    baseRow->GetValueMax(), min, max)) {
    row->SetValueMin(min);
    row->SetValueMax(max);
  }
  // When no range was derived, this uses the minimum and maximum already in the row. It is the
  // midpoint, not a mean over rows: 1 and 12 give 6.5.
  row->SetValueAvg((row->GetValueMin() + row->GetValueMax()) / 2);
  row->SetValueModus(-1);
  row->SetValueVariability(-1);
  return Save();
}

// False for anything but a timestamp, database nulls included. Without a base column the range
// starts at day number 0.
bool CQZDataColumnDatePart::ComputePart(const DBVariant& value, int32_t weekStartIndex, int32_t& part) const {
  if (value.kind != DBVariantKind::Timestamp)
    return false;
  const CQZDataColumn* base = SourceColumn();
  const SDate rangeStart = RoundDayNumberToDate(base == nullptr ? 0.0 : base->GetColumnRecord()->GetValueMin());
  return ComputeDatePart(static_cast<DatePartSubType>(GetColumnRecord()->GetDatePartSubTypeID()), value.timestamp,
                         weekStartIndex, rangeStart, part);
}

int32_t CQZDataColumnDatePart::GetWeekStartIndex() {
  const CDBMetabase* metabase = GetGlobalMetabase();
  return metabase == nullptr ? 0 : metabase->GetParams().GetWeekStartIndex();
}

void CQZDataColumnDatePart::SetValueFromVariant(CQZValue& value, const DBVariant& variant) const {
  int32_t part = 0;
  // A value without a computable part becomes null instead of failing the read.
  if (!ComputePart(variant, GetWeekStartIndex(), part)) {
    value.SetNull(true);
    return;
  }
  value.SetDouble(part);
}

// Keeps the object pointer and the row's reference in step; null clears both.
void CQZDataColumnDatePart::SetSourceColumn(CQZDataColumn* column) {
  SetSourceColumnObject(column);
  GetColumnRecord()->SetSourceDataColumn(column == nullptr ? nullptr : column->GetColumnRecord());
}

bool CQZDataColumnDatePart::ReadValueCounts(CSortQZValueArray& values, std::vector<uint32_t>& counts, bool limited,
                                            int32_t maximum, bool& tooMany, bool& interrupted) {
  // Names the root class to bypass the direct base's version: its ReadValueLists pass collects
  // distinct values, which here must be parts, as different dates can share one.
  return CQZDataColumn::ReadValueCounts(values, counts, limited, maximum, tooMany, interrupted);
}

} // namespace zelkor
