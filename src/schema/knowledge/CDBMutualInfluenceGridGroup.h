// Influence grids between attributes: the grid (tmQuantityGridGroup), its
// row attributes (tmQuantityGridRow) and its column attributes
// (tmQuantityGridCol), each with its position.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "db/DBTableUnit.h"
#include "schema/description/CDBAttribute.h"

namespace zelkor {

class CDBMutualInfluenceGridRow;
class CDBMutualInfluenceGridCol;

inline constexpr DBTableInfo kTmQuantityGridGroup{"tmQuantityGridGroup", 2101, 4};

// Removing a grid leaves its rows and columns to the caller.
class CDBMutualInfluenceGridGroup : public DBTableRow<CDBMutualInfluenceGridGroup, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTmQuantityGridGroup;
  static std::span<const ColumnSpec> OwnColumns();

  const std::string& GetDescription() const { return m_description; }
  DBChildList<CDBMutualInfluenceGridRow>& Rows() { return m_rows; }
  DBChildList<CDBMutualInfluenceGridCol>& Cols() { return m_cols; }

private:
  friend DBTableRow;
  std::string m_description;
  DBChildList<CDBMutualInfluenceGridRow> m_rows;
  DBChildList<CDBMutualInfluenceGridCol> m_cols;
};

class CSortDBMutualInfluenceGridGroupArray : public DBTableArray<CDBMutualInfluenceGridGroup> {
public:
  using DBTableArray::DBTableArray;
};

// A row or a column of a grid: its grid, its attribute and its position.
template <class Self>
class DBGridLine : public DBTableRow<Self, CDBObject> {
public:
  static std::span<const ColumnSpec> OwnColumns() {
    static constexpr ColumnSpec kColumns[] = {
        RefCol<&DBGridLine::m_grid>("QuantityGridGroupID", &TableOf<CDBMutualInfluenceGridGroup>),
        RefCol<&DBGridLine::m_attribute>("QuantityID", &TableOf<CDBAttribute>),
        Col<&DBGridLine::m_ord>("Ord", DBColumnType::Long),
    };
    return kColumns;
  }

  CDBMutualInfluenceGridGroup* GetGrid() const { return m_grid; }
  CDBAttribute* GetAttribute() const { return m_attribute; }
  int32_t GetOrd() const { return m_ord; }

protected:
  CDBMutualInfluenceGridGroup* m_grid = nullptr;
  CDBAttribute* m_attribute = nullptr;
  int32_t m_ord = 0;

public:
  // A line goes with a set as its attribute does.
  static constexpr auto kSetParent = &DBGridLine::m_attribute;
};

inline constexpr DBTableInfo kTmQuantityGridRow{"tmQuantityGridRow", 2102, 4};

class CDBMutualInfluenceGridRow : public DBGridLine<CDBMutualInfluenceGridRow> {
public:
  static constexpr const DBTableInfo& kTable = kTmQuantityGridRow;
  // Listed by its grid.
  static std::span<const ParentLink> ParentLinks();
};

class CSortDBMutualInfluenceGridRowArray : public DBTableArray<CDBMutualInfluenceGridRow> {
public:
  using DBTableArray::DBTableArray;
};

inline constexpr DBTableInfo kTmQuantityGridCol{"tmQuantityGridCol", 2103, 4};

class CDBMutualInfluenceGridCol : public DBGridLine<CDBMutualInfluenceGridCol> {
public:
  static constexpr const DBTableInfo& kTable = kTmQuantityGridCol;
  static std::span<const ParentLink> ParentLinks();
};

class CSortDBMutualInfluenceGridColArray : public DBTableArray<CDBMutualInfluenceGridCol> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
