/*
 * Turns hypothesis ids, measures and quantifier settings into text lines and adds them to the
 * caller's COutputASCII. Numbers pass through ReportValueText, so an undefined value reads the
 * same in value lines and summary lines. For a quantifier block, the form selects a row of
 * kQuantifierFormRules, that row decides how label and description are put together, and
 * WriteValueLine lays out the result. CollectValues flattens measure tables into the list that
 * WriteSummaryLine takes. No state is kept between calls.
 */
#include "reports/ReportConventions.h"

#include <array>

#include "core/values/Numbers.h"
#include "db/CDBObjectList.h"
#include "tasks/COutputASCII.h"

namespace zelkor {

namespace {

// What a procedure's quantifier line is made of.
struct QuantifierFormRule {
  // The label starts with the type's short name rather than its name.
  bool typeShortName;
  // The label ends with the setting's range text.
  bool withRange;
  // The description is the type's notice rather than "source: type".
  bool noticeDescription;
};

// Indexed by the numeric value of QuantifierLabelForm, so the rows must keep the enumerators'
// order: KL is 5 and reads the last row.
constexpr std::array<QuantifierFormRule, 6> kQuantifierFormRules{{
    {false, false, false}, // Ac4ft
    {false, false, false}, // SD4ft
    {false, true, false},  // SDCF
    {false, true, false},  // SDKL
    {true, true, true},    // CF
    {true, true, true},    // KL
}};

const QuantifierFormRule& RuleOf(QuantifierLabelForm form) { return kQuantifierFormRules[static_cast<size_t>(form)]; }

// A null row gives an empty name, so a setting without its type or source still yields a line.
std::string NameOf(const CDBObjectName* row) { return row == nullptr ? std::string() : row->GetName(); }
std::string ShortNameOf(const CDBObjectList* row) { return row == nullptr ? std::string() : row->GetShortName(); }

} // namespace

std::string ReportValueText(double value, int digits) {
  return IsNaN(value) ? std::string("undef.") : FormatDoubleTrimmed(value, digits);
}

void WriteReportHeading(COutputASCII& output, int32_t ord) {
  output.AddLine("*** Hypothesis ID: " + std::to_string(ord));
  output.AddEmptyLine();
}

void WriteValueLine(COutputASCII& output, std::string_view name, double value, std::string_view description) {
  output.AddLine4(name, ReportValueText(value, 2), ReportValueText(value, 10), description, 1);
}

void WriteValueLines(COutputASCII& output, const MeasureTable& table) {
  for (int32_t i = 0; i < table.count; ++i)
    WriteValueLine(output, table.name(i), table.value(i), table.description(i));
}

std::vector<double> CollectValues(std::initializer_list<MeasureTable> tables) {
  std::vector<double> values;
  for (const MeasureTable& table : tables)
    for (int32_t i = 0; i < table.count; ++i)
      values.push_back(table.value(i));
  return values;
}

// Each value is closed by a tab, the last one too: ord 7, text "A" and one NaN give 7, tab, A,
// tab, "undef.", tab.
void WriteSummaryLine(COutputASCII& output, int32_t ord, std::string_view text, const std::vector<double>& values) {
  std::string line = std::to_string(ord) + "\t" + std::string(text) + "\t";
  for (double value : values)
    line += ReportValueText(value, 10) + "\t";
  output.AddLine(line);
}

// Each level adds five characters, so a prefix two levels deep is ten characters long.
std::string TreeDrawPrefix(std::string_view parentPrefix, bool parentIsLast) {
  return std::string(parentPrefix) + "  " + (parentIsLast ? '.' : '|') + "  ";
}

void WriteTreeElement(COutputASCII& output, std::string_view prefix, std::string_view text) {
  output.AddIndentedLine(std::string(prefix) + "  |", 1);
  output.AddIndentedLine(std::string(prefix) + "  #-- " + std::string(text), 1);
}

std::string QuantifierLabel(QuantifierLabelForm form, const QuantifierLine& line) {
  const QuantifierFormRule& rule = RuleOf(form);
  // A null type, or one that is no CDBObjectList, casts to null; a CF or KL label then begins with
  // the blank before the source's short name.
  const auto* typeList = dynamic_cast<const CDBObjectList*>(line.type);
  std::string label = rule.typeShortName ? ShortNameOf(typeList) : NameOf(line.type);
  label += " " + ShortNameOf(line.source);
  if (rule.withRange)
    label += " " + line.range;
  return label;
}

std::string QuantifierDescription(QuantifierLabelForm form, const QuantifierLine& line) {
  // Without a type the CF and KL description is empty, while the other forms keep the colon:
  // source S alone gives "S: ".
  if (RuleOf(form).noticeDescription)
    return line.type == nullptr ? std::string() : line.type->GetNotice();
  return NameOf(line.source) + ": " + NameOf(line.type);
}

void WriteQuantifierBlock(COutputASCII& output, QuantifierLabelForm form, const std::vector<QuantifierLine>& lines) {
  output.AddLine("Quantifiers values:");
  for (const QuantifierLine& line : lines)
    WriteValueLine(output, QuantifierLabel(form, line), line.value, QuantifierDescription(form, line));
}

} // namespace zelkor
