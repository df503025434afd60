// One of a LAQ pattern's grid columns (a tqLaqPatternGridCol row): an
// attribute group at an Ord. The pattern owns it.
#pragma once

#include <cstdint>
#include <memory>

#include "model/laq/LaqPatternGridLineWrap.h"
#include "schema/laq/CDBLaqPatternGridLine.h"

namespace zelkor {

class CDBLaqPatternGridCol;

class CQZLaqPatternGridCol : public LaqPatternGridLineWrap<CQZLaqPatternGridCol, CDBLaqPatternGridCol> {
public:
  using LaqPatternGridLineWrap::LaqPatternGridLineWrap;
  // A new line of the pattern (not yet added); Ord -1 places it after the
  // last one.
  CQZLaqPatternGridCol(CQZLaqPattern& pattern, CQZAttributeGroup* group, int32_t ord);
  ~CQZLaqPatternGridCol() override;

  static CSortDBWrapArray& PatternList(CQZLaqPattern& pattern);
  // A copy for another pattern with the same group and Ord (not yet added).
  std::unique_ptr<CQZLaqPatternGridCol> CopyTo(CQZLaqPattern& pattern) const;
};

// By Ord, then ID.
class CSortQZLaqPatternGridColOrderArray : public RowKeyOrderArray<CDBLaqPatternGridCol, RowOrdOf> {};

} // namespace zelkor
