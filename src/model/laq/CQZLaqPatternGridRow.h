// One of a LAQ pattern's grid rows (a tqLaqPatternGridRow row): an
// attribute group at an Ord. The pattern owns it.
#pragma once

#include <cstdint>
#include <memory>

#include "model/laq/LaqPatternGridLineWrap.h"
#include "schema/laq/CDBLaqPatternGridLine.h"

namespace zelkor {

class CDBLaqPatternGridRow;

class CQZLaqPatternGridRow : public LaqPatternGridLineWrap<CQZLaqPatternGridRow, CDBLaqPatternGridRow> {
public:
  using LaqPatternGridLineWrap::LaqPatternGridLineWrap;
  // A new line of the pattern (not yet added); Ord -1 places it after the
  // last one.
  CQZLaqPatternGridRow(CQZLaqPattern& pattern, CQZAttributeGroup* group, int32_t ord);
  ~CQZLaqPatternGridRow() override;

  static CSortDBWrapArray& PatternList(CQZLaqPattern& pattern);
  // A copy for another pattern with the same group and Ord (not yet added).
  std::unique_ptr<CQZLaqPatternGridRow> CopyTo(CQZLaqPattern& pattern) const;
};

// By Ord, then ID.
class CSortQZLaqPatternGridRowOrderArray : public RowKeyOrderArray<CDBLaqPatternGridRow, RowOrdOf> {};

} // namespace zelkor
