// The report and summary line of a K x L hypothesis: the contingency table
// of a row and a column attribute with its measures and its cell, row-sum
// and column-sum tables.
#include <string>

#include "hypotheses/CQZHypothesisKL.h"
#include "reports/HypothesisReport.h"
#include "reports/KLTableWriters.h"
#include "schema/tasks/CDBKLQuantifierSettings.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZTaskKL.h"

namespace zelkor {

void CQZHypothesisKL::WriteReport(COutputASCII& output) const {
  const CKLCetnost& table = GetTable();
  const auto* task = dynamic_cast<const CQZTaskKL*>(GetTask());
  WriteReportHeading(output, GetHypothesisRecord()->GetOrd());
  output.AddLine2("Row attribute", GetAttributeName(0), 1);
  output.AddLine2("Column attribute", GetAttributeName(1), 1);
  output.AddEmptyLine();
  output.AddLine2("Aggregate function", task == nullptr ? std::string("frequencies") : task->GetAggregateText(), 1);
  output.AddEmptyLine();
  WriteReportCondition(output, *this);
  WriteQuantifierBlock(output, QuantifierLabelForm::KL,
                       TaskQuantifierLines<CQZTaskKL>(GetTask(), [&](const auto& setting) {
                         return setting.ComputeValue(table, GetRowAttribute(), GetColAttribute());
                       }));
  WriteMeasureBlocks(output, {{"Various interest measures from the contingency table:", MeasuresOf(table)}});
  WriteKLTableBlock(output, table, KLTableAxesOf(*this, table));
}

void CQZHypothesisKL::WriteSummaryLine(COutputASCII& output) const {
  zelkor::WriteSummaryLine(output, GetHypothesisRecord()->GetOrd(), GetText(), CollectValues({MeasuresOf(GetTable())}));
}

} // namespace zelkor
