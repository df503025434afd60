// A map of a LAQ pattern (a tqLaqPatternMap row): what one tag of its text stands for. Its parent owns it.
#pragma once

#include <cstdint>
#include <memory>

#include "model/laq/LaqMapWrap.h"
#include "schema/laq/CDBLaqPatternMap.h"

namespace zelkor {

class CDBLaqPatternMap;
class CQZLaqPattern;

class CQZLaqPatternMap : public LaqMapWrap<CDBLaqPatternMap, CQZLaqPattern> {
public:
  using LaqMapWrap::LaqMapWrap;
  // A new map of the type for the pattern: no group, no quantifier, every
  // filter switch on (not yet added).
  CQZLaqPatternMap(CQZLaqPattern& pattern, int32_t mapTypeID);
  ~CQZLaqPatternMap() override;

  // A copy for another pattern over a copy of the row with a new ID and the
  // same group (not yet added).
  std::unique_ptr<CQZLaqPatternMap> CopyTo(CQZLaqPattern& parent) const;
};

class CSortQZLaqPatternMapOrderArray : public LaqMapOrderArray<CDBLaqPatternMap> {};

extern template class LaqMapWrap<CDBLaqPatternMap, CQZLaqPattern>;

} // namespace zelkor
