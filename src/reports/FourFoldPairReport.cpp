// The reports and summary lines of the Ac4ft and SD4ft hypotheses: one
// frame over their pairs of four-fold tables, differing in the cedents
// shown and the titles of the two tables.
#include <string>

#include "hypotheses/CQZHypothesisAF.h"
#include "hypotheses/CQZHypothesisDF.h"
#include "reports/HypothesisReport.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZTaskAF.h"
#include "tasks/CQZTaskDF.h"

namespace zelkor {

namespace {

// The titles of the two tables of a procedure's pair.
struct FourFoldPairTitles {
  // Selects the label form that WriteQuantifierBlock uses for the quantifier lines.
  QuantifierLabelForm form;
  // Heads the measure block of the pair's first table; the summary titles below head the grid
  // sections of the same two tables.
  const char* firstValues;
  const char* secondValues;
  const char* firstSummary;
  const char* secondSummary;
};

// The order matters: the "before" titles are paired with First() and the "after" titles with
// Second().
constexpr FourFoldPairTitles kAc4ftTitles{QuantifierLabelForm::Ac4ft, "Values from STATE BEFORE:",
                                          "Values from STATE AFTER:", "State Before Summary", "State After Summary"};
constexpr FourFoldPairTitles kSD4ftTitles{QuantifierLabelForm::SD4ft, "Values from FIRST SET:",
                                          "Values from SECOND SET:", "First Set Summary", "Second Set Summary"};

// The counts, row, column and total percentages of one table.
void WriteGridBlock(COutputASCII& output, const CQZHypothesis& hypothesis, const CFTCetnost& table) {
  // Each grid is closed by an empty line, so a following section's separator never touches the
  // last grid.
  hypothesis.WriteFourFoldCounts(output, table);
  output.AddEmptyLine();
  hypothesis.WriteRowPercentages(output, table);
  output.AddEmptyLine();
  hypothesis.WriteColumnPercentages(output, table);
  output.AddEmptyLine();
  hypothesis.WriteTotalPercentages(output, table);
  output.AddEmptyLine();
}

void WriteTitledGridBlock(COutputASCII& output, const CQZHypothesis& hypothesis, const char* title,
                          const CFTCetnost& table) {
  WriteSectionTitle(output, title);
  WriteGridBlock(output, hypothesis, table);
}

// Everything after the cedents.
template <class Task, class Pair>
void WriteFourFoldPairBody(COutputASCII& output, const CQZHypothesis& hypothesis, const Pair& pair,
                           const FourFoldPairTitles& titles) {
  // The task is cast to the Task argument, and a task of another class yields no quantifier lines
  // while the rest of the report is still written. Each setting is computed over the whole pair
  // rather than over one of its tables.
  WriteQuantifierBlock(output, titles.form,
                       TaskQuantifierLines<Task>(hypothesis.GetTask(),
                                                 [&pair](const auto& setting) { return setting.ComputeValue(pair); }));
  // The pair's own values come first, then the first and the second table's, the same order
  // WritePairSummaryLine uses. Keep the two in step so that report and summary can be compared.
  WriteMeasureBlocks(output, {{"Various interest measures from the four-fold tables:",
                                SummaryValuesOf(pair, kFourFoldPairSummaryCount)},
                               {titles.firstValues, MeasuresOf(pair.First())},
                               {titles.secondValues, MeasuresOf(pair.Second())}});
  // The difference tables pass through the same four grids as the source tables, so their
  // percentages are computed from the differences. Where a marginal of such a table is zero, the
  // grid prints 0 with two decimals instead of dividing by it.
  WriteTitledGridBlock(output, hypothesis, "Differences of absolute frequencies", pair.BuildDeltaAbsTable());
  WriteTitledGridBlock(output, hypothesis, "Differences of relative frequencies", pair.GetAbsDifferenceTable());
  WriteTitledGridBlock(output, hypothesis, titles.firstSummary, pair.First());
  WriteTitledGridBlock(output, hypothesis, titles.secondSummary, pair.Second());
}

} // namespace

void CQZHypothesisAF::WriteReport(COutputASCII& output) const {
  WriteReportHeading(output, GetHypothesisRecord()->GetOrd());
  // One group per side, each giving the fixed part, then the state before and the state after.
  // These cedents are written without a test for literals; only the condition, which
  // WriteReportCedents adds at the end, is left out when empty.
  WriteReportCedents(output, *this,
                     {{HypothesisPosition::Antecedent, HypothesisPosition::AntecedentBefore,
                       HypothesisPosition::AntecedentAfter},
                      {HypothesisPosition::Succedent, HypothesisPosition::SuccedentBefore,
                       HypothesisPosition::SuccedentAfter}});
  WriteFourFoldPairBody<CQZTaskAF>(output, *this, GetPair(), kAc4ftTitles);
}

void CQZHypothesisAF::WriteSummaryLine(COutputASCII& output) const {
  // Uses the same value count as the report body, so both show the same set of pair values.
  WritePairSummaryLine(output, *this, GetPair(), kFourFoldPairSummaryCount);
}

void CQZHypothesisDF::WriteReport(COutputASCII& output) const {
  WriteReportHeading(output, GetHypothesisRecord()->GetOrd());
  // The antecedent and succedent form one group and the two compared sets another, which puts an
  // empty line between them.
  WriteReportCedents(output, *this,
                     {{HypothesisPosition::Antecedent, HypothesisPosition::Succedent},
                      {HypothesisPosition::FirstSet, HypothesisPosition::SecondSet}});
  WriteFourFoldPairBody<CQZTaskDF>(output, *this, GetPair(), kSD4ftTitles);
}

void CQZHypothesisDF::WriteSummaryLine(COutputASCII& output) const {
  WritePairSummaryLine(output, *this, GetPair(), kFourFoldPairSummaryCount);
}

} // namespace zelkor
