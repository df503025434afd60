// Mutual dependencies between meta-attributes (tmMetribMutualDep) and the
// influence grids over meta-attributes (tmMetribGridGroup, tmMetribGridRow,
// tmMetribGridCol), all in the knowledge base.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "schema/knowledge/CDBMetrib.h"

namespace zelkor {

inline constexpr DBTableInfo kTmMetribMutualDep{"tmMetribMutualDep", 803, -1};

// A removed dependency leaves every list it entered, so a meta-attribute
// that no longer has one may be deleted.
class CDBMetribMutualDep : public DBTableRow<CDBMetribMutualDep, KnowledgebaseRow<CDBObjectName>> {
public:
  static constexpr const DBTableInfo& kTable = kTmMetribMutualDep;
  static std::span<const ColumnSpec> OwnColumns();
  // Three links: one for each side and one for the row category.
  static std::span<const ParentLink> ParentLinks();

  CDBMetrib* GetRowMetrib() const { return m_rowMetrib; }
  CDBMetrib* GetColMetrib() const { return m_colMetrib; }
  // Only the row side can be narrowed to a category; the column side is a whole meta-attribute.
  CDBMecat* GetRowMecat() const { return m_rowMecat; }

private:
  friend DBTableRow;
  // Both sides link the dependency into a list, so it blocks the deletion of either
  // meta-attribute.
  CDBMetrib* m_rowMetrib = nullptr;
  CDBMetrib* m_colMetrib = nullptr;
  CDBMecat* m_rowMecat = nullptr;
  // The type, scope and validity are references into code lists; they are stored as columns but
  // enter no parent's list.
  CDBObjectList* m_type = nullptr;
  CDBObjectList* m_scopeType = nullptr;
  CDBObjectList* m_validityType = nullptr;
  std::string m_description;
};

class CSortDBMetribMutualDepArray : public KnowledgebaseTableArray<CDBMetribMutualDep> {
public:
  using KnowledgebaseTableArray::KnowledgebaseTableArray;
};

// Declared ahead because the grid and its lines name each other: the grid lists the lines, and
// each line points back to the grid.
class CDBMetribGridRow;
class CDBMetribGridCol;

inline constexpr DBTableInfo kTmMetribGridGroup{"tmMetribGridGroup", 804, -1};

// A grid over meta-attributes, whose rows and columns are kept in two tables of their own. It does
// not override Remove, so this class adds no cascade to its lines.
class CDBMetribGridGroup : public DBTableRow<CDBMetribGridGroup, KnowledgebaseRow<CDBObjectName>> {
public:
  static constexpr const DBTableInfo& kTable = kTmMetribGridGroup;
  static std::span<const ColumnSpec> OwnColumns();

  // Filled by the parent links of the lines, not by the grid itself.
  DBChildList<CDBMetribGridRow>& Rows() { return m_rows; }
  DBChildList<CDBMetribGridCol>& Cols() { return m_cols; }

private:
  friend DBTableRow;
  std::string m_description;
  DBChildList<CDBMetribGridRow> m_rows;
  DBChildList<CDBMetribGridCol> m_cols;
};

class CSortDBMetribGridGroupArray : public KnowledgebaseTableArray<CDBMetribGridGroup> {
public:
  using KnowledgebaseTableArray::KnowledgebaseTableArray;
};

// A row or a column of a meta grid: its grid, its meta-attribute, its place.
template <class Self>
class DBMetribGridLine : public DBTableRow<Self, KnowledgebaseRow<CDBObject>> {
public:
  // Shared by rows and columns, whose tables have the same three columns. As this is a template,
  // each Self gets its own static array.
  static std::span<const ColumnSpec> OwnColumns() {
    static constexpr ColumnSpec kColumns[] = {
        RefCol<&DBMetribGridLine::m_grid>("MetribGridGroupID", &TableOf<CDBMetribGridGroup>),
        RefCol<&DBMetribGridLine::m_metrib>("MetribID", &TableOf<CDBMetrib>),
        Col<&DBMetribGridLine::m_ord>("Ord", DBColumnType::Long),
    };
    return kColumns;
  }
  // Public because the link helper in the .cpp, a free function, reads the grid through it.
  CDBMetribGridGroup* GetGrid() const { return m_grid; }
  CDBMetrib* GetMetrib() const { return m_metrib; }
  int32_t GetOrd() const { return m_ord; }

protected:
  // While this is null, linking passes the line over and it stands in no grid's list.
  CDBMetribGridGroup* m_grid = nullptr;
  // Stored as a column only: the grid is the one parent a line links to, and the meta-attribute
  // keeps no list of its lines.
  CDBMetrib* m_metrib = nullptr;
  int32_t m_ord = 0;
};

inline constexpr DBTableInfo kTmMetribGridRow{"tmMetribGridRow", 805, -1};

// Adds just its table and its link into Rows. Passing itself as Self gives it a base of its own,
// separate from that of the columns.
class CDBMetribGridRow : public DBMetribGridLine<CDBMetribGridRow> {
public:
  static constexpr const DBTableInfo& kTable = kTmMetribGridRow;
  static std::span<const ParentLink> ParentLinks();
};

class CSortDBMetribGridRowArray : public KnowledgebaseTableArray<CDBMetribGridRow> {
public:
  using KnowledgebaseTableArray::KnowledgebaseTableArray;
};

inline constexpr DBTableInfo kTmMetribGridCol{"tmMetribGridCol", 806, -1};

// Has the same shape as a grid row but is a distinct type, so Rows and Cols cannot be mixed up.
class CDBMetribGridCol : public DBMetribGridLine<CDBMetribGridCol> {
public:
  static constexpr const DBTableInfo& kTable = kTmMetribGridCol;
  static std::span<const ParentLink> ParentLinks();
};

class CSortDBMetribGridColArray : public KnowledgebaseTableArray<CDBMetribGridCol> {
public:
  using KnowledgebaseTableArray::KnowledgebaseTableArray;
};

} // namespace zelkor
