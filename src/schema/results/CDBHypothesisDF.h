// SD4ft results (tiHypothesisDF): the four-fold tables of a hypothesis on
// the first and on the second set of rows.
#pragma once

#include <string_view>

#include "schema/results/HypothesisFourFoldPair.h"

namespace zelkor {

inline constexpr DBTableInfo kTiHypothesisDF{"tiHypothesisDF", 550, 3};

class CDBHypothesisDF : public DBHypothesisFourFoldPair<CDBHypothesisDF, HypothesisResult::DF> {
public:
  static constexpr const DBTableInfo& kTable = kTiHypothesisDF;
  static constexpr std::string_view kCountNames[] = {
      "FirstFreqA",  "FirstFreqB",  "FirstFreqC",  "FirstFreqD",
      "SecondFreqA", "SecondFreqB", "SecondFreqC", "SecondFreqD",
  };

  using DBHypothesisFourFoldPair::DBHypothesisFourFoldPair;
};

class CSortDBHypothesisDFArray : public DBTableArray<CDBHypothesisDF> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
