// An SD4ft hypothesis: a 4ft rule compared on a first and a second set of
// rows (read with its task's set construction type), with the four-fold
// tables of both sets (tiHypothesisDF).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "counting/CDFCetnost.h"
#include "hypotheses/FourFoldPairHypothesis.h"
#include "schema/results/CDBHypothesisDF.h"

namespace zelkor {

class COutputASCII;

struct DFHypothesisShape {
  using DetailRow = CDBHypothesisDF;
  using Pair = CDFCetnost;
  static constexpr HypothesisResult kResult = HypothesisResult::DF;
  static constexpr std::array<std::string_view, 2> kStatePrefixes{"FirstSet", "SecondSet"};
  static constexpr std::string_view kSourceTypeItem = "SDQuantifierSourceType";
  static constexpr std::string_view kArrayMap = "MtbExport.QZHypothesisDF.Array";
  static constexpr std::array<HypothesisPosition, 5> kLengthPositions{
      HypothesisPosition::Antecedent, HypothesisPosition::Succedent, HypothesisPosition::Condition,
      HypothesisPosition::FirstSet, HypothesisPosition::SecondSet};
  // The rule text of the first (0) or the second (1) table.
  static std::string StateText(const HypothesisTextSource& source, size_t state);
};

class CQZHypothesisDF : public FourFoldPairHypothesis<DFHypothesisShape> {
public:
  using FourFoldPairHypothesis::FourFoldPairHypothesis;

  std::string GetText() const override;
  std::string GetFirstSetText() const { return HypothesisTexts::FirstSetText(*this); }
  std::string GetSecondSetText() const { return HypothesisTexts::SecondSetText(*this); }

  // The detailed report and the one-line summary of the hypothesis.
  virtual void WriteReport(COutputASCII& output) const;
  virtual void WriteSummaryLine(COutputASCII& output) const;
};

} // namespace zelkor
