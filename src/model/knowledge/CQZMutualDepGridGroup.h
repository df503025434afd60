// A mutual-influence grid of the object model: the wrapper of a
// tmQuantityGridGroup row with its row and column attributes in display
// order. Removing a grid removes its rows and columns first. Also the
// root's list of grids by name.
#pragma once

#include <cstdint>

#include "core/arrays/Owning.h"
#include "model/CDBWrapName.h"
#include "model/CSortDBWrapNameArray.h"
#include "model/RootWrap.h"
#include "model/knowledge/CQZMutualDepGridCol.h"
#include "model/knowledge/CQZMutualDepGridRow.h"

namespace zelkor {

class CDBMutualInfluenceGridGroup;

// Grids by Name, then ID; the root's array owns them.
class CSortQZMutualDepGridGroupNameArray : public CSortDBWrapNameArray {
public:
  // One grid per tmQuantityGridGroup row, each linked; false at the first
  // that fails.
  [[nodiscard]] bool LoadFromDB();
};

class CQZMutualDepGridGroup : public RootWrap<CQZMutualDepGridGroup, CDBWrapName> {
public:
  explicit CQZMutualDepGridGroup(CDBMutualInfluenceGridGroup* record);
  ~CQZMutualDepGridGroup() override;

  static CSortDBWrapArray* RegistryArray();
  CDBMutualInfluenceGridGroup* GetGridRecord() const;

  // Every row, then every column, each from the metabase and memory (last
  // first), then the own row. False at the first that cannot be deleted:
  // what was removed before stays removed, the rest stays listed.
  [[nodiscard]] bool Remove() override;
  // Registers, then builds its rows and columns.
  [[nodiscard]] bool LinkAfterLoad() override;

  // Owned; each line lists itself here (its Register).
  Owning<CSortQZMutualDepGridRowOrderArray>& Rows() { return m_rows; }
  Owning<CSortQZMutualDepGridColOrderArray>& Cols() { return m_cols; }

private:
  [[nodiscard]] bool LoadRows();
  [[nodiscard]] bool LoadCols();

  Owning<CSortQZMutualDepGridRowOrderArray> m_rows;
  Owning<CSortQZMutualDepGridColOrderArray> m_cols;
};

} // namespace zelkor
