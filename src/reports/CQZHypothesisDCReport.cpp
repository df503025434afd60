// The report and summary line of an SDCF hypothesis: the histograms of one
// attribute on the first and the second set, their differences and the
// values of both.
#include <string>

#include "core/values/Numbers.h"
#include "hypotheses/CQZHypothesisDC.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "reports/HypothesisReport.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZTaskDC.h"

namespace zelkor {

namespace {

// The separator, a section title, its table and the empty line after it.
void WriteDCSection(COutputASCII& output, const CQZHypothesisDC& hypothesis, const char* title,
                    const CCFCetnost& histogram) {
  // The title and the closing empty line are written even when the table is skipped because the
  // attribute has changed.
  WriteSectionTitle(output, title);
  hypothesis.WriteFrequencyTable(output, histogram);
  output.AddEmptyLine();
}

} // namespace

void CQZHypothesisDC::WriteFrequencyTable(COutputASCII& output, const CCFCetnost& histogram) const {
  const CDBHypothesisDC* detail = GetDetailRecord();
  const CQZAttribute* attribute = GetAttribute();
  // Category names are looked up below by histogram position, so the table is written only while
  // the attribute still fits the stored version and the histogram's size.
  if (detail == nullptr || !AttributeUnchanged(attribute, detail->GetQuantityUpdateVer(), histogram.GetK()))
    return;
  const double sum = histogram.GetSum();
  const double max = histogram.MaxInRange(0, histogram.GetK() - 1);
  output.AddLine("Contingency table");
  output.AddIndentedLine("Category\tFrequency\t% of Sum\t% of Max", 1);
  // Both shares use the whole histogram: for frequencies 10, 30 and 40 the sum is 80 and the
  // maximum 40, giving 12.5, 37.5 and 50 percent of the sum and 25, 75 and 100 percent of the
  // maximum.
  for (int32_t i = 0; i < histogram.GetK(); ++i) {
    const double value = histogram.GetValueAt(i);
    output.AddIndentedLine(attribute->Categories().GetCategory(i)->GetCategoryName() + "\t" +
                               std::to_string(RoundToInt(value)) + "\t" + FormatPercent(value, sum, 1) + "\t" +
                               FormatPercent(value, max, 1),
                           1);
  }
}

void CQZHypothesisDC::WriteReport(COutputASCII& output) const {
  const CDCCetnost& pair = GetTable();
  WriteReportHeading(output, GetHypothesisRecord()->GetOrd());
  output.AddLine2("Attribute", GetAttributeName(), 1);
  output.AddEmptyLine();
  WriteReportCedents(output, *this, {{HypothesisPosition::FirstSet, HypothesisPosition::SecondSet}});
  WriteQuantifierBlock(output, QuantifierLabelForm::SDCF,
                       TaskQuantifierLines<CQZTaskDC>(GetTask(), [&](const auto& setting) {
                         // The setting gets the pair, not one histogram, since its value may
                         // depend on both sets.
                         return setting.ComputeValue(pair, GetAttribute());
                       }));
  // The callback lets the shared body for set pairs write its titled histograms in this class's
  // own table layout.
  WriteSetPairBody(output, pair, "Various interest measures from the frequency table:",
                   [&](const char* title, const CCFCetnost& table) { WriteDCSection(output, *this, title, table); });
}

void CQZHypothesisDC::WriteSummaryLine(COutputASCII& output) const {
  WritePairSummaryLine(output, *this, GetTable(), kSetPairSummaryCount);
}

} // namespace zelkor
