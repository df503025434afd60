// One part of a date/time column (its year, month, day of the week ...),
// computed by the program from the date/time values the database returns.
// Its Formula names the base column; the part's kind is the row's
// DatePartSubTypeID.
#pragma once

#include <cstdint>
#include <string>

#include "model/description/CQZDataColumnSQLBase.h"

namespace zelkor {

struct DBVariant;

class CQZDataColumnDatePart : public CQZDataColumnSQLBase {
public:
  using CQZDataColumnSQLBase::CQZDataColumnSQLBase;
  // A new part over a new row, not yet added: named "<base>.<part name>",
  // kind DatePart, Integer values, Formula the base column's name, the base
  // column as its source; `parent` is the part it repeats in a view, or null.
  CQZDataColumnDatePart(CQZDataTable& matrix, const std::string& baseColumnName, CQZDataColumn* baseColumn,
                        CQZDataColumn* parent, CDBObjectList* datePartSubType);

  bool IsDerived() const override { return true; }
  bool IsDatePart() const override { return true; }
  int32_t GetReadValueSubType() const override;
  // The parent's expression in a view, else "<matrix>.<Formula>".
  std::string GetSQLExpression() const override;
  // Also the Formula must be a valid SQL name.
  bool CheckSQLNames() const override;
  // Without the database: the range the base column's statistics give (see
  // DatePartRange), the average the middle of it. Ready is not changed.
  bool LoadStatInfo() override;
  // The computed parts counted (one pass over the base column's rows), not
  // the base column's grouped values.
  [[nodiscard]] bool ReadValueCounts(CSortQZValueArray& values, std::vector<uint32_t>& counts, bool limited,
                                     int32_t maximum, bool& tooMany, bool& interrupted) override;

  // The part's number for a value read as a date-time; false (a NULL value)
  // for a value that is no date-time, NULL included, and for a part kind
  // outside Year..MonthOfRange. DayOfRange and MonthOfRange count from the
  // base column's ValueMin, so its statistics are loaded first.
  [[nodiscard]] bool ComputePart(const DBVariant& value, int32_t weekStartIndex, int32_t& part) const;
  // The metabase's first day of the week (0 Monday), 0 without a metabase.
  static int32_t GetWeekStartIndex();

  void SetSourceColumn(CQZDataColumn* column);
  // The part of the read date-time, or NULL.
  void SetValueFromVariant(CQZValue& value, const DBVariant& variant) const override;
};

} // namespace zelkor
