// The report and summary line of an SDKL hypothesis: the K x L tables of
// the row and column attributes on the first and the second set, their
// differences and the values of both.
#include <string>

#include "hypotheses/CQZHypothesisDK.h"
#include "reports/HypothesisReport.h"
#include "reports/KLTableWriters.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZTaskDK.h"

namespace zelkor {

namespace {

void WriteDKSection(COutputASCII& output, const CQZHypothesisDK& hypothesis, const char* title,
                    const CKLCetnost& table) {
  WriteSectionTitle(output, title);
  hypothesis.WriteCellTable(output, table);
  output.AddEmptyLine();
  hypothesis.WriteRowSumTable(output, table);
  output.AddEmptyLine();
  hypothesis.WriteColSumTable(output, table);
  output.AddEmptyLine();
}

} // namespace

void CQZHypothesisDK::WriteReport(COutputASCII& output) const {
  const CDKCetnost& pair = GetTable();
  WriteReportHeading(output, GetHypothesisRecord()->GetOrd());
  output.AddLine2("Row attribute", GetAttributeName(0), 1);
  output.AddLine2("Column attribute", GetAttributeName(1), 1);
  output.AddEmptyLine();
  WriteReportCedents(output, *this, {{HypothesisPosition::FirstSet, HypothesisPosition::SecondSet}});
  WriteQuantifierBlock(
      output, QuantifierLabelForm::SDKL,
      TaskQuantifierLines<CQZTaskDK>(GetTask(), [&pair](const auto& setting) { return setting.ComputeValue(pair); }));
  WriteSetPairBody(output, pair, "Various interest measures from the contingency table:",
                   [&](const char* title, const CKLCetnost& table) { WriteDKSection(output, *this, title, table); });
}

void CQZHypothesisDK::WriteSummaryLine(COutputASCII& output) const {
  WritePairSummaryLine(output, *this, GetTable(), kSetPairSummaryCount);
}

} // namespace zelkor
