/*
 * Gives the attribute influence grid its description column and links each grid line into the Rows
 * or Cols of its grid. The lines take their columns from DBGridLine in the header, so only their
 * parent links are defined here.
 */
#include "schema/knowledge/CDBMutualInfluenceGridGroup.h"

#include <functional>

namespace zelkor {

std::span<const ColumnSpec> CDBMutualInfluenceGridGroup::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      Col<&CDBMutualInfluenceGridGroup::m_description>("Description", DBColumnType::Memo),
  };
  return kColumns;
}

namespace {

// Into (out of) the list `List` of the line's grid, when the grid is set.
template <class Line, auto List>
constexpr ParentLink IntoInfluenceGridList() {
  // The first function adds the line and the second removes it, each using the grid set at that
  // moment. Moving a line from grid A to grid B therefore means unlinking it first, or A would
  // keep listing it.
  return {[](CDBObject& row) {
            auto& line = static_cast<Line&>(row);
            if (CDBMutualInfluenceGridGroup* grid = line.GetGrid())
              std::invoke(List, *grid).Add(&line);
          },
          [](CDBObject& row) {
            auto& line = static_cast<Line&>(row);
            if (CDBMutualInfluenceGridGroup* grid = line.GetGrid())
              std::invoke(List, *grid).Remove(&line);
          }};
}

} // namespace

std::span<const ParentLink> CDBMutualInfluenceGridRow::ParentLinks() {
  static constexpr ParentLink kLinks[] = {
      IntoInfluenceGridList<CDBMutualInfluenceGridRow, &CDBMutualInfluenceGridGroup::Rows>()};
  return kLinks;
}

std::span<const ParentLink> CDBMutualInfluenceGridCol::ParentLinks() {
  static constexpr ParentLink kLinks[] = {
      IntoInfluenceGridList<CDBMutualInfluenceGridCol, &CDBMutualInfluenceGridGroup::Cols>()};
  return kLinks;
}

} // namespace zelkor
