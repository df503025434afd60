// The report and summary line of a CF hypothesis: the histogram of one
// attribute with its frequency measures, the cardinal values of the
// attribute's categories, and the histogram as a table with its most
// frequent categories.
#include <string>
#include <vector>

#include "core/values/Numbers.h"
#include "hypotheses/CQZHypothesisCF.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "reports/HypothesisReport.h"
#include "schema/tasks/CDBCFQuantifierSettings.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/AttributeCards.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZTaskCF.h"

namespace zelkor {

namespace {

// The cardinal measures of the histogram over the attribute's categories.
MeasureTable CardinalMeasuresOf(const CCFCetnost& histogram, const AttributeCards& cards) {
  // The lambda keeps references to the histogram and the cards, so both must outlive the returned
  // table; the callers hold the cards in a local variable until the values are written or
  // collected.
  return {CCFCetnost::kCardinalValueCount,
          [&histogram, &cards](int32_t i) { return histogram.GetCardinalValue(i, &cards); },
          &CCFCetnost::GetCardinalValueName, &CCFCetnost::GetCardinalValueDescription};
}

// The rows of each category's card; 0 where a category has none.
std::vector<double> CFCategoryRowCounts(const CQZAttribute& attribute) {
  // A category without a card still gets an entry, so index i here stays the same category as
  // index i of the histogram.
  std::vector<double> rows;
  for (int32_t i = 0; i < attribute.GetCategoryCount(); ++i) {
    const CKartaVlastnosti* card = attribute.GetCategoryCard(i);
    rows.push_back(card == nullptr ? 0.0 : static_cast<double>(card->Count()));
  }
  return rows;
}

// The attribute has not changed since the hypothesis stored its version.
bool CFAttributeUnchanged(const CQZHypothesisCF& hypothesis, const CCFCetnost& histogram) {
  // The histogram's size goes into the check beside the stored version, because the frequency
  // table looks up categories by their position in the histogram.
  const CDBHypothesisCF* detail = hypothesis.GetDetailRecord();
  return detail != nullptr &&
         AttributeUnchanged(hypothesis.GetAttribute(), detail->GetQuantityUpdateVer(), histogram.GetK());
}

// The id that the card building is given; -1 when the hypothesis has no task or the task has no
// record.
int32_t CFTaskID(const CQZTaskTop* task) {
  return task == nullptr || task->GetTaskRecord() == nullptr ? -1 : task->GetTaskRecord()->GetID();
}

} // namespace

// Writes nothing when the attribute has changed, and stops after the column headings when the
// category cards cannot be built.
void CQZHypothesisCF::WriteFrequencyTable(COutputASCII& output, const CCFCetnost& histogram) const {
  CQZAttribute* attribute = GetAttribute();
  if (!CFAttributeUnchanged(*this, histogram))
    return;
  const double sum = histogram.GetSum();
  // The upper bound is inclusive, hence K - 1.
  const double max = histogram.MaxInRange(0, histogram.GetK() - 1);
  output.AddLine("Frequency table");
  output.AddIndentedLine("Category\tFrequency\t% Cummulative\t% of Sum\t% of Max\t% of Category", 1);
  // The share of each category's own rows needs the cards.
  if (!attribute->BuildCategoryCards(CFTaskID(GetTask())))
    return;
  // Read only after the build above, since the counts come from the cards it prepares.
  const std::vector<double> rows = CFCategoryRowCounts(*attribute);
  auto name = [attribute](int32_t i) { return attribute->Categories().GetCategory(i)->GetCategoryName(); };
  // Running sum in category order. For frequencies 20, 30 and 50 the cumulative column shows 20,
  // 50 and 100 percent, the share of the sum 20, 30 and 50, and the share of the maximum 40, 60
  // and 100.
  double cumulative = 0;
  for (int32_t i = 0; i < histogram.GetK(); ++i) {
    const double value = histogram.GetValueAt(i);
    cumulative += value;
    output.AddIndentedLine(name(i) + "\t" + FormatDoubleTrimmed(value, 3) + "\t" + FormatPercent(cumulative, sum, 1) +
                               "\t" + FormatPercent(value, sum, 1) + "\t" + FormatPercent(value, max, 1) + "\t" +
                               FormatPercent(value, rows[static_cast<size_t>(i)], 1),
                           1);
  }
  output.AddEmptyLine();
  output.AddLine("Most-frequent category (or categories)");
  output.AddIndentedLine("Category\tFrequency\t% of Sum\t% of Max\t% of Category", 1);
  for (int32_t i = 0; i < histogram.GetK(); ++i) {
    const double value = histogram.GetValueAt(i);
    // Ties are all listed: with frequencies 5, 9 and 9 both the second and the third category
    // appear. When every frequency is 0, the maximum is 0 too and every category is listed.
    if (CompareDoubles(value, max) >= 0)
      output.AddIndentedLine(name(i) + "\t" + std::to_string(RoundToInt(value)) + "\t" + FormatPercent(value, sum, 1) +
                                 "\t" + FormatPercent(value, max, 1) + "\t" +
                                 FormatPercent(value, rows[static_cast<size_t>(i)], 1),
                             1);
  }
}

void CQZHypothesisCF::WriteReport(COutputASCII& output) const {
  const CCFCetnost& histogram = GetTable();
  const CQZAttribute* attribute = GetAttribute();
  // Null both for a missing task and for one of another type; the aggregate line then falls back
  // to "frequencies".
  const auto* task = dynamic_cast<const CQZTaskCF*>(GetTask());
  WriteReportHeading(output, GetHypothesisRecord()->GetOrd());
  output.AddLine2("Attribute", GetAttributeName(), 1);
  output.AddLine2("Aggregate function", task == nullptr ? std::string("frequencies") : task->GetAggregateText(), 1);
  output.AddEmptyLine();
  WriteReportCondition(output, *this);
  // Each quantifier setting of the task computes its value anew from this histogram and attribute
  // while its line is made.
  WriteQuantifierBlock(output, QuantifierLabelForm::CF,
                       TaskQuantifierLines<CQZTaskCF>(GetTask(), [&](const auto& setting) {
                         return setting.ComputeValue(histogram, attribute);
                       }));
  WriteMeasureBlocks(output, {{"Various interest measures from the frequency table:", MeasuresOf(histogram)}});
  output.AddLine("Values from underlying data:");
  // Cardinal values are computed with the attribute's present categories, so they are given only
  // while these still match the histogram. The measures above need the histogram alone and are
  // printed either way.
  if (CFAttributeUnchanged(*this, histogram)) {
    const AttributeCards cards(*attribute);
    WriteValueLines(output, CardinalMeasuresOf(histogram, cards));
  } else {
    output.AddLine("Attribute definition changed, could not compute values");
  }
  output.AddEmptyLine();
  // The table repeats the check for a changed attribute itself, so in that case the report ends
  // with the empty line above.
  WriteFrequencyTable(output, histogram);
}

void CQZHypothesisCF::WriteSummaryLine(COutputASCII& output) const {
  const CCFCetnost& histogram = GetTable();
  std::vector<double> values = CollectValues({MeasuresOf(histogram)});
  if (CFAttributeUnchanged(*this, histogram)) {
    const AttributeCards cards(*GetAttribute());
    const std::vector<double> cardinal = CollectValues({CardinalMeasuresOf(histogram, cards)});
    // The cardinal values go last, so leaving them out for a changed attribute makes the line
    // shorter but does not move the values before them.
    values.insert(values.end(), cardinal.begin(), cardinal.end());
  }
  // Qualified, because inside this method the member of the same name hides the free function.
  zelkor::WriteSummaryLine(output, GetHypothesisRecord()->GetOrd(), GetText(), values);
}

} // namespace zelkor
