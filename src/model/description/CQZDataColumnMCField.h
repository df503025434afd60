// One field cut out of a text column that packs several fields (a
// multi-column), by fixed width or by a one-character delimiter. Its Formula
// names the multi-column; the database reads the whole text, the program
// cuts the field out of it. Positions and widths count characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/description/CQZDataColumnSQLBase.h"

namespace zelkor {

class CQZDataColumnMCField : public CQZDataColumnSQLBase {
public:
  using CQZDataColumnSQLBase::CQZDataColumnSQLBase;
  // A new field over a new row, not yet added: kind MCField, Formula the
  // multi-column's name, field `position` of width `length` (0: delimited
  // by `delimiter`), values of `valueSubType`.
  CQZDataColumnMCField(CQZDataTable& matrix, const std::string& name, const std::string& multiColumn, int32_t position,
                       int32_t length, const std::string& delimiter, CDBObjectList* valueSubType,
                       const std::string& notice);

  // The field's text in `text`: with a width, `length` characters from
  // character position * length (fewer at the end, none past it); without,
  // the position-th part split at a one-character delimiter (none when
  // there are fewer parts, or the delimiter is not one character).
  static std::string FieldText(std::string_view text, int32_t position, int32_t length, std::string_view delimiter);

  bool IsDerived() const override { return true; }
  bool IsMCField() const override { return true; }
  CQZDataColumn* Clone() const override;
  // The multi-column is read as text.
  int32_t GetReadValueSubType() const override;
  // "<matrix>.<Formula>", or the parent's expression in a view.
  std::string GetSQLExpression() const override;
  // "<matrix>.<Formula>.<name>[<position>;<length>]", or with the quoted
  // delimiter in place of the width.
  std::string GetDefinitionText() const override;
  // Also the Formula must be a valid SQL name.
  bool CheckSQLNames() const override;
  // The field of a text value, as a value of the column's type (an empty
  // text is NULL); NULL for a NULL or a value that is no text.
  void SetValueFromVariant(CQZValue& value, const DBVariant& variant) const override;
  // The fields counted after they are cut out, not the multi-column's
  // grouped texts.
  [[nodiscard]] bool ReadValueCounts(CSortQZValueArray& values, std::vector<uint32_t>& counts, bool limited,
                                     int32_t maximum, bool& tooMany, bool& interrupted) override;
  // The statistics of the cut fields over every row: lengths of texts,
  // numbers of numbers and Booleans (NULLs skipped). Ready is not changed
  // unless the statement fails; Cancel writes nothing.
  bool LoadStatInfo() override;
};

} // namespace zelkor
