// A LAQ (a tqLaq row): the concrete counterpart of a pattern, made from one
// cell of a pattern's grid or without one, with its own maps, mapped text
// and short name. Also the root's list of LAQs.
#pragma once

#include <memory>
#include <string>

#include "model/CSortDBWrapNameArray.h"
#include "model/laq/CQZLaqMap.h"
#include "model/laq/LaqTextWrap.h"

namespace zelkor {

class CDBLaq;
class CQZLaqGroup;
class CQZLaqPatternGridItem;

// LAQs by Name (case ignored), then ID: the root's (owning), a group's and
// a cell's (borrowing).
class CSortQZLaqNameArray : public CSortDBWrapNameArray {
public:
  // One LAQ per row, each linked with its maps; false at the first that
  // fails.
  [[nodiscard]] bool LoadFromDB();
};

class CQZLaq : public LaqTextWrap<CQZLaq, CDBLaq, CQZLaqGroup, CQZLaqMap, CSortQZLaqMapOrderArray> {
public:
  // Over a loaded row; the cell is found among its pattern's cells.
  explicit CQZLaq(CDBLaq* record);
  // A new LAQ of the group, made from the cell or without one (not yet
  // added).
  CQZLaq(const std::string& name, int32_t taskTypeID, CQZLaqGroup* group, CQZLaqPatternGridItem* gridItem);
  ~CQZLaq() override;

  static CSortDBWrapArray* RegistryArray();
  CQZLaqPatternGridItem* GetGridItem() const { return m_gridItem; }
  // Moves the LAQ to another cell (null: none), in memory.
  void SetGridItem(CQZLaqPatternGridItem* gridItem);

  // The row, a copy of every map of the cell's pattern, an empty map of
  // each missing default type (antecedent, succedent, quantifier; the two
  // sets for SD4ft); then the texts and the save. False at the first that
  // fails; what was added before stays.
  [[nodiscard]] bool Add() override;
  // Its maps, then the own row.
  [[nodiscard]] bool Remove() override;
  // Into the root's LAQs, its group's and its cell's.
  void Register() override;
  void Unregister() override;
  // Registers, then its maps.
  [[nodiscard]] bool LinkAfterLoad() override;
  // A stored copy with copies of its maps (same cell), held by the root;
  // null when it cannot be stored or linked.
  virtual CQZLaq* Clone();

private:
  [[nodiscard]] bool AddCellMaps();
  [[nodiscard]] bool AddMissingMaps();

  CQZLaqPatternGridItem* m_gridItem;
};

extern template class LaqTextWrap<CQZLaq, CDBLaq, CQZLaqGroup, CQZLaqMap, CSortQZLaqMapOrderArray>;

} // namespace zelkor
