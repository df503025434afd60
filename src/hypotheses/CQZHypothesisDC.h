// An SDCF hypothesis: the histograms of one attribute on a first and a
// second set of rows, stored as a tiHypothesisDC row with one
// tiDCFrequencyI row per category of each set.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "counting/CDCCetnost.h"
#include "hypotheses/CQZHypothesisCF.h"
#include "schema/results/CDBHypothesisDC.h"

namespace zelkor {

class COutputASCII;

struct DCHypothesisShape : CFHistogramSettings {
  using DetailRow = CDBHypothesisDC;
  using Table = CDCCetnost;
  static constexpr HypothesisResult kResult = HypothesisResult::DC;
  static std::unique_ptr<DetailRow> MakeDetail(CDBHypothesis* hypothesis, const Table& pair,
                                               const std::array<Setting*, 1>& settings,
                                               const std::array<int32_t, 1>& updateVers) {
    return MakeRow<DetailRow>(hypothesis, pair.GetK(), settings, updateVers);
  }
  // The first set's values, then the second's; none for empty histograms.
  static bool AddFrequencies(DetailRow& detail, const Table& pair);
};

class CQZHypothesisDC : public TableHypothesis<DCHypothesisShape> {
public:
  using TableHypothesis::TableHypothesis;

  std::string GetText() const override;
  void GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const override;

  // One histogram of the attribute as a table of frequencies and shares;
  // nothing when the attribute changed since the hypothesis was stored.
  void WriteFrequencyTable(COutputASCII& output, const CCFCetnost& histogram) const;
  // The detailed report and the one-line summary of the hypothesis.
  virtual void WriteReport(COutputASCII& output) const;
  virtual void WriteSummaryLine(COutputASCII& output) const;
};

} // namespace zelkor
