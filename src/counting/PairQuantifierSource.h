// The quantifier settings of an Ac4ft or SD4ft task as their hypotheses
// read them.
#pragma once

#include <cstdint>

#include "counting/FTCetnostPair.h"
#include "db/CDBObjectList.h"

namespace zelkor {

// What the "InterestMeasure" loop of an Ac4ft or SD4ft hypothesis reads of
// its task's quantifier settings, in the task's order. The task classes of
// those procedures implement it; a task without it offers no items.
class PairQuantifierSource {
public:
  struct Setting {
    int32_t id = -1;
    const CDBObjectList* quantifierType = nullptr;
    const CDBObjectList* sourceType = nullptr;
  };

  virtual ~PairQuantifierSource() = default;
  virtual int32_t GetPairQuantifierCount() const = 0;
  // The n-th setting, 0 <= n < GetPairQuantifierCount().
  virtual Setting GetPairQuantifier(int32_t n) const = 0;
  virtual double ComputePairQuantifierValue(int32_t n, const FTCetnostPair& pair) const = 0;
};

} // namespace zelkor
