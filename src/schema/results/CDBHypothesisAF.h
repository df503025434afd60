// Ac4ft results (tiHypothesisAF): the four-fold tables of a hypothesis in
// the state before and in the state after the action.
#pragma once

#include <string_view>

#include "schema/results/HypothesisFourFoldPair.h"

namespace zelkor {

inline constexpr DBTableInfo kTiHypothesisAF{"tiHypothesisAF", 560, 3};

class CDBHypothesisAF : public DBHypothesisFourFoldPair<CDBHypothesisAF, HypothesisResult::AF> {
public:
  static constexpr const DBTableInfo& kTable = kTiHypothesisAF;
  static constexpr std::string_view kCountNames[] = {
      "BeforeFreqA", "BeforeFreqB", "BeforeFreqC", "BeforeFreqD",
      "AfterFreqA",  "AfterFreqB",  "AfterFreqC",  "AfterFreqD",
  };

  using DBHypothesisFourFoldPair::DBHypothesisFourFoldPair;
};

class CSortDBHypothesisAFArray : public DBTableArray<CDBHypothesisAF> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
