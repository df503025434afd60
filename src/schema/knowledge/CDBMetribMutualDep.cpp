/*
 * Maps dependencies between meta-attributes and their influence grids to columns, and enters each
 * row into the lists of what it refers to. A dependency links to its two meta-attributes and its
 * row category, while a grid line links only to its grid. The dependency lists are the ones
 * CDBMetrib::CanDelete checks, so linking here is what protects a meta-attribute in use.
 */
#include "schema/knowledge/CDBMetribMutualDep.h"
#include "schema/system/CodeLists.h"

#include <functional>

namespace zelkor {

namespace {

// Into (out of) the list `List` of the line's grid, when the grid is set.
template <class Line, auto List>
constexpr ParentLink IntoMetribGridList() {
  // The first function links and the second unlinks. Both cast the row to Line unchecked, so a
  // link may be returned only by the ParentLinks of that same Line class. Each reads the grid when
  // called, so the grid must stay the same between the two calls.
  return {[](CDBObject& row) {
            auto& line = static_cast<Line&>(row);
            if (CDBMetribGridGroup* grid = line.GetGrid())
              std::invoke(List, *grid).Add(&line);
          },
          [](CDBObject& row) {
            auto& line = static_cast<Line&>(row);
            if (CDBMetribGridGroup* grid = line.GetGrid())
              std::invoke(List, *grid).Remove(&line);
          }};
}

} // namespace

std::span<const ColumnSpec> CDBMetribMutualDep::OwnColumns() {
  using Row = CDBMetribMutualDep;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_rowMetrib>("RowMetribID", &TableOf<CDBMetrib>),
      RefCol<&Row::m_colMetrib>("ColMetribID", &TableOf<CDBMetrib>),
      RefCol<&Row::m_rowMecat>("RowMecatID", &TableOf<CDBMecat>),
      RefCol<&Row::m_type>("MutualDepTypeID", &TableOf<CDBMutualDepType>),
      RefCol<&Row::m_scopeType>("MutualDepScopeTypeID", &TableOf<CDBMutualDepScopeType>),
      RefCol<&Row::m_validityType>("MutualDepValidityTypeID", &TableOf<CDBMutualDepValidityType>),
      Col<&Row::m_description>("Description", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const ParentLink> CDBMetribMutualDep::ParentLinks() {
  // A dependency with row A, column B and row category C enters A's RowMutualDeps, B's
  // ColMutualDeps and C's MutualDeps, and leaves the same three when unlinked.
  static constexpr ParentLink kLinks[] = {
      LinkInto<&CDBMetribMutualDep::m_rowMetrib, &CDBMetrib::RowMutualDeps>(),
      LinkInto<&CDBMetribMutualDep::m_colMetrib, &CDBMetrib::ColMutualDeps>(),
      LinkInto<&CDBMetribMutualDep::m_rowMecat, &CDBMecat::MutualDeps>(),
  };
  return kLinks;
}

std::span<const ColumnSpec> CDBMetribGridGroup::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      Col<&CDBMetribGridGroup::m_description>("Description", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const ParentLink> CDBMetribGridRow::ParentLinks() {
  static constexpr ParentLink kLinks[] = {IntoMetribGridList<CDBMetribGridRow, &CDBMetribGridGroup::Rows>()};
  return kLinks;
}

std::span<const ParentLink> CDBMetribGridCol::ParentLinks() {
  static constexpr ParentLink kLinks[] = {IntoMetribGridList<CDBMetribGridCol, &CDBMetribGridGroup::Cols>()};
  return kLinks;
}

} // namespace zelkor
