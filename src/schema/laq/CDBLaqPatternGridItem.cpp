/*
 * Creates and clones the cells of a pattern's grid and describes their columns, counted groups and
 * parent to the table layer. A cell points to its pattern and to two attribute groups directly,
 * not to the grid's row and column records.
 */
#include "schema/laq/CDBLaqPatternGridItem.h"

#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

CDBLaqPatternGridItem::CDBLaqPatternGridItem(int32_t id, CDBLaqPattern* pattern, CDBAttributeGroup* rowGroup,
                                             CDBAttributeGroup* colGroup)
    : DBTableRow(id), m_pattern(pattern), m_rowGroup(rowGroup), m_colGroup(colGroup),
      m_state(FindDBRow<CDBLaqPatternGridFlagType>(CodeID(LaqPatternGridFlagType::NotSet), GetGlobalMetabaseTables())) {
}

std::span<const ColumnSpec> CDBLaqPatternGridItem::OwnColumns() {
  using Row = CDBLaqPatternGridItem;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_pattern>("LaqPatternID", &TableOf<CDBLaqPattern>),
      RefCol<&Row::m_rowGroup>("QuantityGroupRowID", &TableOf<CDBAttributeGroup>),
      RefCol<&Row::m_colGroup>("QuantityGroupColID", &TableOf<CDBAttributeGroup>),
      RefCol<&Row::m_state>("LaqPatternGridFlagTypeID", &TableOf<CDBLaqPatternGridFlagType>),
      Col<&Row::m_description>("Description", DBColumnType::Memo),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const CountedRef> CDBLaqPatternGridItem::CountedRefs() {
  // Both groups are listed, so a cell's use of its row group and of its column group is counted.
  // The pattern and the state are references too, but are not counted.
  static constexpr CountedRef kRefs[] = {Counts<&CDBLaqPatternGridItem::m_rowGroup>(),
                                         Counts<&CDBLaqPatternGridItem::m_colGroup>()};
  return kRefs;
}

std::span<const ParentLink> CDBLaqPatternGridItem::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBLaqPatternGridItem::m_pattern, &CDBLaqPattern::GridItems>()};
  return kLinks;
}

// Pattern and groups come from the caller, so a cell can be copied into another pattern's grid as
// well as within its own.
std::unique_ptr<CDBLaqPatternGridItem> CDBLaqPatternGridItem::Clone(CDBLaqPattern* pattern, CDBAttributeGroup* rowGroup,
                                                                    CDBAttributeGroup* colGroup) const {
  auto copy = std::make_unique<CDBLaqPatternGridItem>(NewID(), pattern, rowGroup, colGroup);
  // Replaces the NotSet state that the constructor has just looked up.
  copy->m_state = m_state;
  copy->m_description = m_description;
  copy->m_notice = m_notice;
  return copy;
}

} // namespace zelkor
