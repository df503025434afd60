/*
 * Builds LAQs from grid cells, describes their columns and parents to the table layer, and copies
 * or moves them. A LAQ takes its source text from the cell's pattern once, at construction, and
 * keeps its own copy afterwards. Copying takes two steps: Clone gives the row without maps, then
 * CopyMapsFrom fills them in.
 */
#include "schema/laq/CDBLaq.h"

#include <array>

#include "schema/laq/CDBLaqMap.h"
#include "schema/laq/CDBLaqPatternGridItem.h"

namespace zelkor {

namespace {

std::string SourceTextOf(const CDBLaqPatternGridItem* gridItem) {
  const CDBLaqPattern* pattern = gridItem == nullptr ? nullptr : gridItem->GetPattern();
  return pattern == nullptr ? std::string() : pattern->GetSourceText();
}

} // namespace

// Sets the group and cell pointers but does not itself enter the LAQ in the cell's list.
CDBLaq::CDBLaq(int32_t id, std::string name, CDBObjectList* taskType, CDBLaqGroup* group,
               CDBLaqPatternGridItem* gridItem)
    : LaqTextRow(id, std::move(name), taskType, group), m_gridItem(gridItem) {
  m_sourceText = SourceTextOf(gridItem);
}

std::span<const ColumnSpec> CDBLaq::OwnColumns() {
  // The cell reference sits between the shared leading and trailing columns, which is why the base
  // offers them as two parts.
  static constexpr auto kColumns =
      JoinColumns(LeadingColumns(),
                  std::array{RefCol<&CDBLaq::m_gridItem>("LaqPatternGridItemID", &TableOf<CDBLaqPatternGridItem>)},
                  TrailingColumns());
  return kColumns;
}

std::span<const ParentLink> CDBLaq::ParentLinks() {
  static constexpr ParentLink kLinks[] = {
      LinkInto<&CDBLaq::m_group, &CDBLaqGroup::Members, CDBLaq>(),
      LinkInto<&CDBLaq::m_gridItem, &CDBLaqPatternGridItem::Laqs>(),
  };
  return kLinks;
}

std::unique_ptr<CDBLaq> CDBLaq::Clone() const {
  auto copy = std::make_unique<CDBLaq>(NewID(), m_name, m_taskType, m_group, m_gridItem);
  // Has to follow construction, which has just filled the source text from the pattern; this LAQ's
  // own text may differ by now.
  CopyTextsTo(*copy);
  return copy;
}

bool CDBLaq::CopyMapsFrom(const CDBLaq& source) { return CopyMapsInto(*this, source.m_maps); }

void CDBLaq::SetGridItem(CDBLaqPatternGridItem* gridItem) {
  if (gridItem == m_gridItem)
    return;
  // The old cell is reached through m_gridItem, so the LAQ must leave its list before the pointer
  // changes.
  if (m_gridItem != nullptr)
    m_gridItem->Laqs().Remove(this);
  m_gridItem = gridItem;
  if (m_gridItem != nullptr)
    m_gridItem->Laqs().Add(this);
}

} // namespace zelkor
