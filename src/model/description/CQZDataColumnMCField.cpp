/*
 * Cuts one field out of a text that packs several, by width or by delimiter. The database delivers
 * only the whole packed text, so the type read is String whatever type the column itself has.
 * SetValueFromVariant takes the field from each text through FieldText and converts it, and
 * LoadStatInfo sends every row through that same path, so its statistics describe the cut fields.
 */
#include "model/description/CQZDataColumnMCField.h"

#include <cstdint>

#include "core/files/AppLog.h"
#include "core/files/CTraceScope.h"
#include "core/process/ModuleEnvironment.h"
#include "core/texts/Texts.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/DBVariant.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/description/ColumnReadRules.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/ValueSubTypes.h"

namespace zelkor {

namespace {

// The byte offset after `characters` UTF-8 characters from `from` (the end
// when the text is shorter).
size_t SkipCharacters(std::string_view text, size_t from, int64_t characters) {
  // Each turn steps over one lead byte and then its continuation bytes, so the offset does not
  // stop inside a well-formed character. In "aéb", two characters from 0 lead to offset 3, as "é"
  // takes two bytes.
  size_t at = from;
  for (int64_t n = 0; n < characters && at < text.size(); ++n) {
    ++at;
    while (at < text.size() && IsUtf8Continuation(text[at]))
      ++at;
  }
  return at;
}

std::string DelimitedPart(std::string_view text, int32_t position, std::string_view delimiter) {
  // The length is checked in characters, so a delimiter of several bytes is accepted, and the scan
  // below therefore advances by its size in bytes. For "a;b;c" position 1 gives "b", and position
  // 3 runs out of delimiters and gives an empty text.
  if (TextLength(delimiter) != 1)
    return {};
  size_t start = 0;
  for (int32_t part = 0; part < position; ++part) {
    const size_t next = text.find(delimiter, start);
    if (next == std::string_view::npos)
      return {};
    start = next + delimiter.size();
  }
  // The last part has no closing delimiter and runs to the end of the text: position 2 of "a;b;c"
  // starts at byte 4 and gives "c".
  const size_t end = text.find(delimiter, start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

} // namespace

CQZDataColumnMCField::CQZDataColumnMCField(CQZDataTable& matrix, const std::string& name,
                                           const std::string& multiColumn, int32_t position, int32_t length,
                                           const std::string& delimiter, CDBObjectList* valueSubType,
                                           const std::string& notice)
    : CQZDataColumnSQLBase(matrix, name, static_cast<int32_t>(AttributeSubType::MCField),
                           valueSubType == nullptr ? -1 : valueSubType->GetID()) {
  CDBDataColumn* row = GetColumnRecord();
  row->SetFormula(multiColumn);
  row->SetMCField(position, length, delimiter);
  row->SetNotice(notice);
}

std::string CQZDataColumnMCField::FieldText(std::string_view text, int32_t position, int32_t length,
                                            std::string_view delimiter) {
  // Negative arguments are refused before they reach the offset arithmetic.
  if (position < 0 || length < 0)
    return {};
  if (length == 0)
    return DelimitedPart(text, position, delimiter);
  // Both factors are 32-bit: their product fits 64 bits.
  const size_t start = SkipCharacters(text, 0, int64_t{position} * length);
  // Counted on from the start offset, not from the beginning. With width 4, position 2 of
  // "ABCDEFGHIJ" starts at 8 and gives the two characters left, "IJ".
  const size_t end = SkipCharacters(text, start, length);
  return std::string(text.substr(start, end - start));
}

// The factory names this class so that the copy keeps the field-cutting overrides.
CQZDataColumn* CQZDataColumnMCField::Clone() const {
  return CloneAs([](CQZDataTable& matrix, CDBDataColumn* row) -> std::unique_ptr<CQZDataColumn> {
    return std::make_unique<CQZDataColumnMCField>(matrix, row);
  });
}

int32_t CQZDataColumnMCField::GetReadValueSubType() const { return static_cast<int32_t>(ValueSubType::String); }

std::string CQZDataColumnMCField::GetSQLExpression() const { return FieldExpression(GetColumnRecord()->GetFormula()); }

// Field 1 of a column Packed in matrix T, named F, reads "T.Packed.F[1;2]" with width 2 and
// "T.Packed.F[1;',']" with a comma.
std::string CQZDataColumnMCField::GetDefinitionText() const {
  const CDBDataColumn& row = *GetColumnRecord();
  const std::string head = GetMatrix()->GetName() + "." + row.GetFormula() + "." + GetName() + "[" +
                           std::to_string(row.GetMCPosition()) + ";";
  if (row.GetMCLength() != 0)
    return head + std::to_string(row.GetMCLength()) + "]";
  return head + "'" + row.GetMCDelimiter() + "']";
}

bool CQZDataColumnMCField::CheckSQLNames() const { return CheckFieldNames(GetColumnRecord()->GetFormula()); }

void CQZDataColumnMCField::SetValueFromVariant(CQZValue& value, const DBVariant& variant) const {
  // The packed column must deliver text; a number or a date is not turned into text for cutting.
  const bool isText = variant.kind == DBVariantKind::String || variant.kind == DBVariantKind::NarrowString ||
                      variant.kind == DBVariantKind::WideString;
  if (!isText) {
    value.SetNull(true);
    return;
  }
  const CDBDataColumn& row = *GetColumnRecord();
  // A field that is no number of the column's type reads as NULL.
  if (!value.SetFromText(FieldText(variant.text, row.GetMCPosition(), row.GetMCLength(), row.GetMCDelimiter())))
    value.SetNull(true);
}

bool CQZDataColumnMCField::ReadValueCounts(CSortQZValueArray& values, std::vector<uint32_t>& counts, bool limited,
                                           int32_t maximum, bool& tooMany, bool& interrupted) {
  // Calls past the direct base on purpose: the texts "A;1" and "A;2" differ, yet both hold "A" as
  // field 0 and must count as one value.
  return CQZDataColumn::ReadValueCounts(values, counts, limited, maximum, tooMany, interrupted);
}

bool CQZDataColumnMCField::LoadStatInfo() {
  CTraceScope trace("CQZDataColumnMCField::LoadStatInfo " + GetName(), IsMainThread());
  CDBDataMiningDatabase* database = ConnectedDatabase();
  CDBValueSubType* subType = FindMetabaseValueSubType(GetValueSubTypeID());
  // Tested before ReleaseValues, so without a connection the held values and Ready stay untouched.
  if (database == nullptr)
    return false;
  ReleaseValues();
  if (subType == nullptr || !CheckSQLNames()) {
    SetReady(false);
    return false;
  }
  const CQZDataTable& matrix = *GetMatrix();
  // The Formula goes into the statement as it stands, which is why CheckSQLNames has to pass
  // first. Nothing is grouped, so repeated texts arrive once per row and weigh accordingly.
  const std::string sql =
      "SELECT " + GetColumnRecord()->GetFormula() + " FROM " + matrix.GetFromList() + " " + matrix.GetWhereText();
  const auto valueSubType = static_cast<ValueSubType>(GetValueSubTypeID());
  const int32_t recordCount = matrix.GetDataTableRecord()->GetRecordCount();
  // One value object serves all rows; SetValueFromVariant sets it anew for each.
  std::unique_ptr<CQZValue> value = NewValue(subType, nullptr);
  StatisticsSums sums;
  bool anyRow = false;
  bool interrupted = false;
  const auto count = [&](const DBVariant& field) {
    // Set before the NULL test, so rows whose fields are all NULL still count as read.
    anyRow = true;
    SetValueFromVariant(*value, field);
    if (value->IsNull())
      return RowStep::Go;
    if (valueSubType == ValueSubType::String)
      sums.Add(static_cast<double>(TextLength(value->GetText())));
    else if (valueSubType != ValueSubType::DateTime)
      sums.Add(value->GetDouble());
    return RowStep::Go;
  };
  if (!WalkSQLRows(*database, sql, GetValueSubTypeSQLCType(GetReadValueSubType()),
                   "Computing statistics for '" + GetName() + "'", recordCount, interrupted, count)) {
    SetReady(false);
    return false;
  }
  if (interrupted)
    return false;
  // With no rows the statistics already stored are kept and the call still succeeds.
  if (!anyRow)
    return true;
  CDBDataColumn* row = GetColumnRecord();
  row->SetValueMin(sums.Min());
  row->SetValueMax(sums.Max());
  row->SetValueAvg(sums.Average(recordCount));
  row->SetValueVariability(sums.Variability(recordCount, false));
  return Save();
}

} // namespace zelkor
