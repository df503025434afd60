/*
 * Stores named frequency tables with their cells and guards who may delete them. A pattern takes
 * its owner from the current user when it is constructed, and CanDelete later compares the current
 * user with that owner. Copying takes two steps: Clone makes a pattern without cells, and once the
 * caller has added it, CopyFrequenciesFrom fills it cell by cell. Cells list themselves under
 * their pattern and leave ownership questions to it.
 */
#include "schema/description/CDBStoredPattern.h"
#include "schema/system/CDBUser.h"

namespace zelkor {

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

std::span<const CountedRef> CDBStoredPattern::CountedRefs() {
  static constexpr CountedRef kRefs[] = {Counts<&CDBStoredPattern::m_user>()};
  return kRefs;
}

CDBStoredPattern::CDBStoredPattern(int32_t id, std::string name, int32_t rows, int32_t cols)
    : DBTableRow(id, std::move(name)), m_rows(rows), m_cols(cols), m_user(GetCurrentUser()) {}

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
  // The null test matters on its own: without it a pattern with no owner would pass whenever
  // GetCurrentUser gives null as well.
  if (m_user == nullptr || m_user != GetCurrentUser())
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          FormatMessage("You have no right to delete StoredPattern '%s'!", {GetName()}));
  if (ReadInUse(*this, m_savedCountUsed))
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          FormatMessage("StoredPattern '%s' cannot be deleted because it is used!", {GetName()}));
  return true;
}

bool CDBStoredPattern::BelongsTo(const CDBObject* owner, bool deep) const {
  if (owner == nullptr || owner == this)
    return true;
  // The question is turned round and put to the owner. Without the cast test, pattern A asked
  // about pattern B would ask B, which would ask A again, without end.
  return dynamic_cast<const CDBStoredPattern*>(owner) == nullptr && owner->BelongsTo(this, deep);
}

bool CDBStoredPattern::BelongsToSet(const CDBObject* set) const {
  if (set == nullptr || set == this)
    return true;
  return dynamic_cast<const CDBStoredPattern*>(set) == nullptr && set->BelongsToSet(this);
}

std::unique_ptr<CDBStoredPattern> CDBStoredPattern::Clone() const {
  auto copy = std::make_unique<CDBStoredPattern>(NewID(), GetName(), m_rows, m_cols);
  // The constructor has set name, size and owner, so the labels are what is left to copy; the use
  // count starts at 0 in the copy.
  copy->SetLabels(m_rowLabel, m_colLabel, m_rowItemsNames, m_colItemsNames);
  return copy;
}

bool CDBStoredPattern::CopyFrequenciesFrom(const CDBStoredPattern& other) {
  // The walk uses a snapshot because each added cell links itself into its pattern's list, which
  // is the very list being walked when other is this pattern.
  for (const CDBStoredPatternFrequency* cell : other.GetCells().Snapshot()) {
    auto copy = std::make_unique<CDBStoredPatternFrequency>(this, cell->GetRow(), cell->GetCol(), cell->GetFrequency());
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
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBStoredPatternFrequency::m_pattern, &CDBStoredPattern::Cells>()};
  return kLinks;
}

CDBStoredPatternFrequency::CDBStoredPatternFrequency(CDBStoredPattern* pattern, int32_t row, int32_t col,
                                                     int32_t frequency)
    : DBTableRow(-1), m_pattern(pattern), m_row(row), m_col(col), m_frequency(frequency) {}

bool CDBStoredPatternFrequency::BelongsTo(const CDBObject* owner, bool deep) const {
  // Here deep is passed on but not required: asked with its own pattern as owner, a cell answers
  // true even to a shallow query.
  return owner == nullptr || (m_pattern != nullptr && m_pattern->BelongsTo(owner, deep));
}

bool CDBStoredPatternFrequency::Add() {
  // Cells made by the constructor all start with key -1, so each needs a key of its own before the
  // base adds it. Without a table the key stays as it was.
  if (const CSortDBObjectArray* table = GetTable())
    SetID(table->NewID());
  return DBTableRow::Add();
}

} // namespace zelkor
