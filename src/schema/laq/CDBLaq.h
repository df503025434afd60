// LAQs (tqLaq): made from one cell of a pattern grid, a LAQ names its
// procedure, keeps a source and a mapped text and has its maps.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "schema/laq/CDBLaqGroup.h"
#include "schema/laq/LaqTextRow.h"

namespace zelkor {

class CDBLaqMap;
class CDBLaqPatternGridItem;

inline constexpr DBTableInfo kTqLaq{"tqLaq", 250, -1};

class CDBLaq : public LaqTextRow<CDBLaq, CDBObjectName, CDBLaqGroup> {
public:
  static constexpr const DBTableInfo& kTable = kTqLaq;
  static constexpr std::string_view kInUseMessage = "Laq '%s' cannot be deleted because it is used!";
  static std::span<const ColumnSpec> OwnColumns();
  // Listed by its group and by its grid cell.
  static std::span<const ParentLink> ParentLinks();

  CDBLaq() = default;
  // A new LAQ, whose source text is that of the cell's pattern (empty
  // without either).
  CDBLaq(int32_t id, std::string name, CDBObjectList* taskType, CDBLaqGroup* group, CDBLaqPatternGridItem* gridItem);

  // A new LAQ, not yet added, with a new key, this one's name, task type,
  // group, cell and texts; no counts and no maps.
  std::unique_ptr<CDBLaq> Clone() const;
  // Adds a clone of every map of `source` to this LAQ; false at the first
  // that cannot be added (the maps added before stay).
  [[nodiscard]] bool CopyMapsFrom(const CDBLaq& source);
  // Moves the LAQ to another cell (null: none), in memory only.
  void SetGridItem(CDBLaqPatternGridItem* gridItem);

  CDBLaqPatternGridItem* GetGridItem() const { return m_gridItem; }
  DBChildList<CDBLaqMap>& Maps() { return m_maps; }

private:
  friend DBTableRow;
  CDBLaqPatternGridItem* m_gridItem = nullptr;
  DBChildList<CDBLaqMap> m_maps;
};

class CSortDBLaqArray : public DBTableArray<CDBLaq> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
