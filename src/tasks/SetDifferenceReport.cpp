/*
 * Formats values the caller has already read into lines of the given report; nothing is kept
 * between calls, and a null code row becomes empty text.
 */
#include "tasks/SetDifferenceReport.h"

#include "core/values/Numbers.h"
#include "core/texts/StringTable.h"
#include "db/CDBObjectList.h"

namespace zelkor {

namespace {

constexpr uint32_t kSetConstructionLines = 30368;
constexpr uint32_t kSetDisjunctionLines = 30371;

std::string ShortNameOrEmpty(const CDBObjectList* row) { return row == nullptr ? std::string() : row->GetShortName(); }

} // namespace

void WriteSetDifferenceParameters(COutputASCII& report, bool joinedSet, std::optional<bool> strictDisjunction) {
  report.AddLine("Task parameters");
  report.AddIndentedLine(LoadResourceStringLine(kSetConstructionLines, joinedSet ? 0 : 1), 1);
  if (strictDisjunction.has_value())
    report.AddIndentedLine(LoadResourceStringLine(kSetDisjunctionLines, *strictDisjunction ? 0 : 1), 1);
  report.AddEmptyLine();
}

void WriteSetQuantifierSurveyLine(COutputASCII& report, const std::string& name, const CDBObjectList* sourceType,
                                  std::string_view rangeText, const CDBObjectList* compareType, double valuePar,
                                  const CDBObjectList* valueType) {
  std::string text = ShortNameOrEmpty(sourceType);
  if (!rangeText.empty())
    text.append(" ").append(rangeText);
  // Names A, B and C with 5.0 and no range give "A B 5.00 C"; a null row leaves its blanks in
  // place.
  text += " " + ShortNameOrEmpty(compareType) + " " + FormatDouble(valuePar, 2) + " " +
          (valueType == nullptr ? std::string() : valueType->GetName());
  report.AddLine2(name, text, 1);
}

} // namespace zelkor
