#include "schema/description/CDBStoredPattern.h"
#include "schema/system/CDBUser.h"

namespace zelkor {

namespace {


} // namespace

std::span<const ColumnSpec> CDBStoredPattern::OwnColumns() {
  using Row = CDBStoredPattern;
  static constexpr ColumnSpec kColumns[] = {
      Col<&Row::m_rows>("Rows", DBColumnType::Long),
      Col<&Row::m_cols>("Cols", DBColumnType::Long),
      Col<&Row::m_rowLabel>("RowLabel", DBColumnType::Text),
      Col<&Row::m_colLabel>("ColLabel", DBColumnType::Text),
      Col<&Row::m_rowItemsNames>("RowItemsNames", DBColumnType::Text),
      Col<&Row::m_colItemsNames>("ColItemsNames", DBColumnType::Text),
      RefCol<&Row::m_user>("UserID", &TableOf<CDBUser>),
      Col<&Row::m_savedCountUsed>("wSavedCountUsed", DBColumnType::Long),
  };
  return kColumns;
}

CDBStoredPattern::CDBStoredPattern(int32_t id, std::string name, int32_t rows, int32_t cols, CDBObjectName* owner)
    : DBTableRow(id, std::move(name)), m_rows(rows), m_cols(cols), m_user(owner) {}

void CDBStoredPattern::SetLabels(std::string rowLabel, std::string colLabel, std::string rowItems,
                                 std::string colItems) {
  m_rowLabel = std::move(rowLabel);
  m_colLabel = std::move(colLabel);
  m_rowItemsNames = std::move(rowItems);
  m_colItemsNames = std::move(colItems);
}

bool CDBStoredPattern::CanDelete(const WindowContext* context) {
  if (!DBTableRow::CanDelete(context))
    return false;
  const auto* table = static_cast<const CSortDBStoredPatternArray*>(GetTable());
  const CDBObjectName* currentUser = table == nullptr ? nullptr : table->GetCurrentUser();
  if (m_user == nullptr || m_user != currentUser)
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          FormatMessage("You have no right to delete StoredPattern '%s'!", {GetName()}));
  if (ReadInUse(*this, m_savedCountUsed))
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          FormatMessage("StoredPattern '%s' cannot be deleted because it is used!", {GetName()}));
  return true;
}

std::unique_ptr<CDBStoredPattern> CDBStoredPattern::Clone(CDBObjectName* currentUser) const {
  auto copy = std::make_unique<CDBStoredPattern>(NewID(), GetName(), m_rows, m_cols, currentUser);
  copy->SetLabels(m_rowLabel, m_colLabel, m_rowItemsNames, m_colItemsNames);
  return copy;
}

bool CDBStoredPattern::CopyFrequenciesFrom(const CDBStoredPattern& other) {
  for (const CDBStoredPatternFrequency* cell : other.GetCells().Snapshot()) {
    auto copy = std::make_unique<CDBStoredPatternFrequency>(this, cell->GetRow(), cell->GetCol(),
                                                            cell->GetFrequency());
    if (AddNewRow(std::move(copy)) == nullptr)
      return false;
  }
  return true;
}

std::span<const ColumnSpec> CDBStoredPatternFrequency::OwnColumns() {
  using Row = CDBStoredPatternFrequency;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_pattern>("StoredPatternID", &TableOf<CDBStoredPattern>),
      Col<&Row::m_row>("Row", DBColumnType::Long),
      Col<&Row::m_col>("Col", DBColumnType::Long),
      Col<&Row::m_frequency>("Frequency", DBColumnType::Long),
  };
  return kColumns;
}

std::span<const ParentLink> CDBStoredPatternFrequency::ParentLinks() {
  static constexpr ParentLink kLinks[] = {
      LinkInto<&CDBStoredPatternFrequency::m_pattern, &CDBStoredPattern::Cells>()};
  return kLinks;
}

CDBStoredPatternFrequency::CDBStoredPatternFrequency(CDBStoredPattern* pattern, int32_t row, int32_t col,
                                                     int32_t frequency)
    : DBTableRow(-1), m_pattern(pattern), m_row(row), m_col(col), m_frequency(frequency) {}

bool CDBStoredPatternFrequency::Add() {
  if (const CSortDBObjectArray* table = GetTable())
    SetID(table->NewID());
  return DBTableRow::Add();
}

} // namespace zelkor
