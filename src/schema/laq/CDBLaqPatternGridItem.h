// The cells of a pattern's grid (tqLaqPatternGridItem): a row and a column
// attribute group, both counted as used, a state (tsLaqPatternGridFlagType)
// and the LAQs made from the cell. The table shares its type code with the
// grid columns.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "schema/description/CDBAttributeGroup.h"
#include "schema/laq/CDBLaqPattern.h"

namespace zelkor {

class CDBLaq;

inline constexpr DBTableInfo kTqLaqPatternGridItem{"tqLaqPatternGridItem", 257, -1, TableKind::UserData, true};

class CDBLaqPatternGridItem : public DBTableRow<CDBLaqPatternGridItem, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTqLaqPatternGridItem;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const CountedRef> CountedRefs();
  // Listed by its pattern.
  static std::span<const ParentLink> ParentLinks();

  CDBLaqPatternGridItem() = default;
  // A new cell in state 1 (NotSet) of the process-wide metabase, without
  // texts.
  CDBLaqPatternGridItem(int32_t id, CDBLaqPattern* pattern, CDBAttributeGroup* rowGroup, CDBAttributeGroup* colGroup);

  // A new cell, not yet added, of the given pattern and groups with this
  // cell's state and texts and no LAQs.
  std::unique_ptr<CDBLaqPatternGridItem> Clone(CDBLaqPattern* pattern, CDBAttributeGroup* rowGroup,
                                               CDBAttributeGroup* colGroup) const;

  CDBLaqPattern* GetPattern() const { return m_pattern; }
  CDBAttributeGroup* GetRowGroup() const { return m_rowGroup; }
  CDBAttributeGroup* GetColGroup() const { return m_colGroup; }
  CDBObjectList* GetState() const { return m_state; }
  const std::string& GetDescription() const { return m_description; }
  const std::string& GetNotice() const { return m_notice; }
  DBChildList<CDBLaq>& Laqs() { return m_laqs; }

private:
  friend DBTableRow;
  CDBLaqPattern* m_pattern = nullptr;
  CDBAttributeGroup* m_rowGroup = nullptr;
  CDBAttributeGroup* m_colGroup = nullptr;
  CDBObjectList* m_state = nullptr;
  std::string m_description;
  std::string m_notice;
  DBChildList<CDBLaq> m_laqs;
};

class CSortDBLaqPatternGridItemArray : public DBTableArray<CDBLaqPatternGridItem> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
