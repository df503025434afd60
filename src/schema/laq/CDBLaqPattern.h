// LAQ patterns (tqLaqPattern): a procedure with a source and a mapped
// text, its maps and its grid of attribute groups, from whose cells LAQs
// are made.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "schema/laq/CDBLaqPatternGroup.h"
#include "schema/laq/LaqTextRow.h"

namespace zelkor {

class CDBLaqPatternMap;
class CDBLaqPatternGridRow;
class CDBLaqPatternGridCol;
class CDBLaqPatternGridItem;

inline constexpr DBTableInfo kTqLaqPattern{"tqLaqPattern", 253, -1};

class CDBLaqPattern : public LaqTextRow<CDBLaqPattern, CDBObjectName, CDBLaqPatternGroup> {
public:
  static constexpr const DBTableInfo& kTable = kTqLaqPattern;
  static constexpr std::string_view kInUseMessage = "Laq Pattern '%s' cannot be deleted because it is used!";
  static std::span<const ColumnSpec> OwnColumns();
  // Listed by its group.
  static std::span<const ParentLink> ParentLinks();

  using LaqTextRow::LaqTextRow;

  // A new pattern, not yet added, with a new key, this one's name, task
  // type, group and texts; no counts, maps or grid.
  std::unique_ptr<CDBLaqPattern> Clone() const;
  // Adds a clone of every map of `source` to this pattern; false at the
  // first that cannot be added (the maps added before stay).
  [[nodiscard]] bool CopyMapsFrom(const CDBLaqPattern& source);

  DBChildList<CDBLaqPatternMap>& Maps() { return m_maps; }
  DBChildList<CDBLaqPatternGridRow>& GridRows() { return m_gridRows; }
  DBChildList<CDBLaqPatternGridCol>& GridCols() { return m_gridCols; }
  DBChildList<CDBLaqPatternGridItem>& GridItems() { return m_gridItems; }

private:
  DBChildList<CDBLaqPatternMap> m_maps;
  DBChildList<CDBLaqPatternGridRow> m_gridRows;
  DBChildList<CDBLaqPatternGridCol> m_gridCols;
  DBChildList<CDBLaqPatternGridItem> m_gridItems;
};

class CSortDBLaqPatternArray : public DBTableArray<CDBLaqPattern> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
