// The cedent writer of the reports: a cedent's caption, then the name
// lines of its partial cedents and one or more lines per literal with the
// attribute in the first column and its categories in the second.
#include <string>
#include <vector>

#include "core/texts/ConnectorTexts.h"
#include "core/texts/Texts.h"
#include "db/CDBObjectList.h"
#include "hypotheses/CQZFTCedent.h"
#include "hypotheses/CQZFTCedentPart.h"
#include "hypotheses/CQZFTLiteral.h"
#include "hypotheses/CQZHypothesis.h"
#include "model/description/CategoryListTexts.h"
#include "schema/results/CDBFTCedent.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZFTCedentSettings.h"

namespace zelkor {

namespace {

// The category list is wrapped at this width whatever the report's width.
constexpr int32_t kCategoryListWidth = 80;
constexpr std::string_view kDefaultPartialCedentName = "Default Partial Cedent";
constexpr std::string_view kCedentReportIndent = "  ";
constexpr int32_t kCedentReportNoState = 1;

std::string CedentReportRowName(const CDBObject* row) {
  const auto* named = dynamic_cast<const CDBObjectName*>(row);
  return named == nullptr ? std::string() : named->GetName();
}

std::string CedentReportCaption(const CQZFTCedent& cedent) {
  std::string caption = CedentReportRowName(cedent.GetCedentTypeRow());
  const CDBObject* state = cedent.GetActionStateRow();
  if (state != nullptr && state->GetID() != kCedentReportNoState)
    caption += " " + CedentReportRowName(state);
  return caption;
}

// A default partial cedent of one or two literals reads plainly; any
// other is named with its Boolean operator.
void WritePartNameLine(COutputASCII& output, const CQZFTCedentPart& part) {
  const CDBFTCedentSettings* settings =
      part.GetSettings() == nullptr ? nullptr : part.GetSettings()->GetCedentRecord();
  const std::string name = settings == nullptr ? std::string() : settings->GetName();
  if (part.Literals().GetSize() < 3 && EqualsNoCase(name, kDefaultPartialCedentName))
    return;
  const CDBFTCedent* row = part.GetCedentRecord();
  output.AddLine2(std::string(kCedentReportIndent) + name, CedentReportRowName(row == nullptr ? nullptr : row->GetBoolOpType()), 1);
}

// The literal's categories as lines of at most 80 characters: a run of
// three or more neighbours as one text, else name by name.
std::vector<std::string> CedentReportCategoryLines(const CQZFTLiteral& literal) {
  COutputASCII scratch(kCategoryListWidth);
  const std::vector<ListedCategory> listed = literal.GetListedCategories();
  if (IsConsecutive(listed, 3)) {
    scratch.AppendToLastLine(CategoryListText(listed, literal.GetCategoryOrder()));
  } else {
    for (size_t i = 0; i < listed.size(); ++i)
      scratch.AppendToLastLine(i + 1 < listed.size() ? listed[i].name + ", " : listed[i].name);
  }
  return scratch.GetLines();
}

void WriteLiteralLines(COutputASCII& output, const CQZFTLiteral& literal) {
  std::string firstColumn(kCedentReportIndent);
  if (literal.GetNegation())
    firstColumn += kNegationSign;
  firstColumn += literal.GetAttributeName();
  for (const std::string& line : CedentReportCategoryLines(literal)) {
    output.AddLine2(firstColumn, line, 2);
    firstColumn = kCedentReportIndent;
  }
}

} // namespace

void CQZFTCedent::WriteReport(COutputASCII& output) const {
  const std::string caption = CedentReportCaption(*this);
  if (m_literals.IsEmpty() || m_owner == nullptr) {
    output.AddLine2(caption, kEmptyCedentText, 1);
    return;
  }
  output.AddIndentedLine(caption, 1);
  for (const CDBWrap* element : m_owner->GetCedentPartList(GetCedentTypeRow(), GetActionStateRow())) {
    const auto* part = static_cast<const CQZFTCedentPart*>(element);
    WritePartNameLine(output, *part);
    for (const CDBWrap* literal : part->Literals())
      WriteLiteralLines(output, *static_cast<const CQZFTLiteral*>(literal));
  }
}

} // namespace zelkor
