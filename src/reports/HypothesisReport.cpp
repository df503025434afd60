/*
 * Writes the parts that hypothesis reports share: cedents, condition, titled measure blocks and
 * section headings. The callers fix the order of sections, and each writer adds its own empty
 * lines, so a caller that adds more changes the spacing. The attribute check stands apart and
 * writes nothing.
 */
#include "reports/HypothesisReport.h"

#include "model/description/CQZAttribute.h"
#include "schema/description/CDBAttribute.h"
#include "tasks/COutputASCII.h"

namespace zelkor {

void WriteReportCedents(COutputASCII& output, const CQZHypothesis& hypothesis,
                        std::initializer_list<std::initializer_list<HypothesisPosition>> groups) {
  for (const auto& group : groups) {
    for (HypothesisPosition position : group)
      hypothesis.GetCedent(position).WriteReport(output);
    output.AddEmptyLine();
  }
  WriteReportCondition(output, hypothesis);
}

void WriteReportCondition(COutputASCII& output, const CQZHypothesis& hypothesis) {
  const CQZFTCedent& condition = hypothesis.GetCedent(HypothesisPosition::Condition);
  // An empty condition leaves no trace, not even its empty line.
  if (!condition.Literals().IsEmpty()) {
    condition.WriteReport(output);
    output.AddEmptyLine();
  }
}

void WriteMeasureBlocks(COutputASCII& output, std::initializer_list<TitledMeasures> blocks) {
  for (const TitledMeasures& block : blocks) {
    output.AddEmptyLine();
    output.AddLine(block.title);
    WriteValueLines(output, block.measures);
  }
  output.AddEmptyLine();
}

void WriteSectionTitle(COutputASCII& output, const char* title) {
  output.AddLine(kReportSeparator);
  output.AddLine(title);
  output.AddEmptyLine();
}

bool AttributeUnchanged(const CQZAttribute* attribute, int32_t storedVersion, int32_t size) {
  if (attribute == nullptr || attribute->GetAttributeRecord() == nullptr)
    return false;
  // Both tests must hold: a stored version 3 against a current 4 fails even when the category
  // count still matches.
  return attribute->GetAttributeRecord()->GetUpdateVersion() == storedVersion &&
         attribute->GetCategoryCount() == size;
}

} // namespace zelkor
