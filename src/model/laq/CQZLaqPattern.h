// A LAQ pattern (a tqLaqPattern row): a text with tags for one procedure,
// the maps that say what each tag stands for, and a grid of attribute
// groups whose cells LAQs are made from. Also the root's list of patterns.
#pragma once

#include <memory>

#include "core/arrays/Owning.h"
#include "model/CSortDBWrapNameArray.h"
#include "model/laq/CQZLaqPatternGridCol.h"
#include "model/laq/CQZLaqPatternGridItem.h"
#include "model/laq/CQZLaqPatternGridRow.h"
#include "model/laq/CQZLaqPatternMap.h"
#include "model/laq/LaqTextWrap.h"

namespace zelkor {

class CDBLaqPattern;
class CQZLaqPatternGroup;

// Patterns by Name (case ignored), then ID: the root's (owning) and a
// group's (borrowing).
class CSortQZLaqPatternNameArray : public CSortDBWrapNameArray {
public:
  // One pattern per row, each linked with its maps and grid; false at the
  // first that fails.
  [[nodiscard]] bool LoadFromDB();
};

class CQZLaqPattern
    : public LaqTextWrap<CQZLaqPattern, CDBLaqPattern, CQZLaqPatternGroup, CQZLaqPatternMap,
                         CSortQZLaqPatternMapOrderArray> {
public:
  using LaqTextWrap::LaqTextWrap;
  ~CQZLaqPattern() override;

  static CSortDBWrapArray* RegistryArray();

  Owning<CSortQZLaqPatternGridRowOrderArray>& GridRows() { return m_gridRows; }
  Owning<CSortQZLaqPatternGridColOrderArray>& GridCols() { return m_gridCols; }
  Owning<CSortQZLaqPatternGridItemArray>& GridItems() { return m_gridItems; }

  // The row, the default maps (antecedent, succedent, condition,
  // quantifier; the two sets for SD4ft), a grid row and column per
  // attribute group of the root; then the texts and the save. False at the
  // first that fails; what was added before stays.
  [[nodiscard]] bool Add() override;
  // Grid items, grid rows, grid columns and maps (each last first), then
  // the own row.
  [[nodiscard]] bool Remove() override;
  // Registers, then its maps, grid rows, grid columns and grid items.
  [[nodiscard]] bool LinkAfterLoad() override;
  // A stored copy with copies of its maps, grid rows and grid columns (no
  // cells), held by the root; null when a part cannot be stored (what was
  // stored before stays).
  virtual CQZLaqPattern* Clone();

private:
  [[nodiscard]] bool AddDefaultMaps();
  [[nodiscard]] bool AddDefaultGrid();

  Owning<CSortQZLaqPatternGridRowOrderArray> m_gridRows;
  Owning<CSortQZLaqPatternGridColOrderArray> m_gridCols;
  Owning<CSortQZLaqPatternGridItemArray> m_gridItems;
};

extern template class LaqTextWrap<CQZLaqPattern, CDBLaqPattern, CQZLaqPatternGroup, CQZLaqPatternMap,
                                  CSortQZLaqPatternMapOrderArray>;

} // namespace zelkor
