#include "reports/HypothesisReport.h"

#include "model/CQZAttribute.h"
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
  const CQZFTCedent& condition = hypothesis.GetCedent(HypothesisPosition::Condition);
  if (!condition.Literals().IsEmpty()) {
    condition.WriteReport(output);
    output.AddEmptyLine();
  }
}

bool AttributeUnchanged(const CQZAttribute* attribute, int32_t storedVersion, int32_t size) {
  if (attribute == nullptr || attribute->GetAttributeRecord() == nullptr)
    return false;
  return attribute->GetAttributeRecord()->GetUpdateVersion() == storedVersion &&
         attribute->GetCategoryCount() == size;
}

} // namespace zelkor
