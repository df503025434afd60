// An Ac4ft hypothesis: a 4ft action rule whose antecedent and succedent
// each have a stable part and an action part changing from the state before
// to the state after, with the four-fold tables of both states
// (tiHypothesisAF).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "counting/CAFCetnost.h"
#include "hypotheses/FourFoldPairHypothesis.h"
#include "schema/results/CDBHypothesisAF.h"

namespace zelkor {

class COutputASCII;

struct AFHypothesisShape {
  using DetailRow = CDBHypothesisAF;
  using Pair = CAFCetnost;
  static constexpr HypothesisResult kResult = HypothesisResult::AF;
  static constexpr std::array<std::string_view, 2> kStatePrefixes{"StateBefore", "StateAfter"};
  static constexpr std::string_view kSourceTypeItem = "ACQuantifierSourceType";
  static constexpr std::string_view kArrayMap = "MtbExport.QZHypothesisAF.Array";
  static constexpr std::array<HypothesisPosition, 7> kLengthPositions{
      HypothesisPosition::Antecedent,       HypothesisPosition::Succedent,       HypothesisPosition::Condition,
      HypothesisPosition::AntecedentBefore, HypothesisPosition::AntecedentAfter, HypothesisPosition::SuccedentBefore,
      HypothesisPosition::SuccedentAfter};
  // The rule text of the first (0) or the second (1) table.
  static std::string StateText(const HypothesisTextSource& source, size_t state);
};

class CQZHypothesisAF : public FourFoldPairHypothesis<AFHypothesisShape> {
public:
  using FourFoldPairHypothesis::FourFoldPairHypothesis;

  std::string GetText() const override;
  void GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const override;
  std::string GetBeforeText() const { return HypothesisTexts::ActionStateText(*this, false); }
  std::string GetAfterText() const { return HypothesisTexts::ActionStateText(*this, true); }

  // The detailed report and the one-line summary of the hypothesis.
  virtual void WriteReport(COutputASCII& output) const;
  virtual void WriteSummaryLine(COutputASCII& output) const;
};

} // namespace zelkor
