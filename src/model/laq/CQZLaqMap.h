// A map of a LAQ (a tqLaqMap row): what one tag of its text stands for. Its parent owns it.
#pragma once

#include <cstdint>
#include <memory>

#include "model/laq/LaqMapWrap.h"
#include "schema/laq/CDBLaqMap.h"

namespace zelkor {

class CDBLaqMap;
class CQZLaq;
class CQZLaqPatternGridItem;
class CQZLaqPatternMap;

class CQZLaqMap : public LaqMapWrap<CDBLaqMap, CQZLaq> {
public:
  using LaqMapWrap::LaqMapWrap;
  // A new map of the type for the LAQ: no group, no quantifier, every
  // filter switch on (not yet added).
  CQZLaqMap(CQZLaq& laq, int32_t mapTypeID);
  // A copy of a pattern's map for the LAQ made from the cell: an
  // antecedent (succedent) map without a group takes the cell's row
  // (column) group (not yet added).
  CQZLaqMap(CQZLaq& laq, const CQZLaqPatternMap& patternMap, const CQZLaqPatternGridItem& item);
  ~CQZLaqMap() override;

  // A copy for another LAQ over a copy of the row with a new ID and the
  // same group (not yet added).
  std::unique_ptr<CQZLaqMap> CopyTo(CQZLaq& parent) const;
};

class CSortQZLaqMapOrderArray : public LaqMapOrderArray<CDBLaqMap> {};

extern template class LaqMapWrap<CDBLaqMap, CQZLaq>;

} // namespace zelkor
