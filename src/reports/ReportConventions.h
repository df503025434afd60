// What every hypothesis report shares: the heading, the separator, the
// value line of a measure, the quantifier block and the tab-separated
// summary line. A report writes into the caller's line buffer and changes
// nothing else.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

class CDBObjectName;
class CDBObjectList;
class COutputASCII;

inline constexpr std::string_view kReportSeparator = "----------------------------------------------------------";

// The value with that many decimals, trimmed; "undef." for the undefined value.
std::string ReportValueText(double value, int digits);

// "*** Hypothesis ID: <ord>" and an empty line.
void WriteReportHeading(COutputASCII& output, int32_t ord);

// Tab, name, two-digit text, ten-digit text, description.
void WriteValueLine(COutputASCII& output, std::string_view name, double value, std::string_view description);

// One measure table: its values with their names and descriptions, by index.
struct MeasureTable {
  int32_t count = 0;
  std::function<double(int32_t)> value;
  std::function<std::string(int32_t)> name;
  std::function<std::string(int32_t)> description;
};
void WriteValueLines(COutputASCII& output, const MeasureTable& table);
// The values of the tables in order: the value list of a summary line.
std::vector<double> CollectValues(std::initializer_list<MeasureTable> tables);

// "<ord>\t<text>\t" followed by each value's ten-digit text and a tab.
void WriteSummaryLine(COutputASCII& output, int32_t ord, std::string_view text, const std::vector<double>& values);

// The guides in front of a drawn tree element: those of its parent, then
// two blanks, '.' when the parent is the last of its siblings ('|' while
// more follow) and two blanks.
std::string TreeDrawPrefix(std::string_view parentPrefix, bool parentIsLast);
// The two lines of a drawn tree element, each after one tab: its guides
// and "  |", then its guides, "  #-- " and its text.
void WriteTreeElement(COutputASCII& output, std::string_view prefix, std::string_view text);

// How the procedures label their quantifier lines.
enum class QuantifierLabelForm { Ac4ft, SD4ft, SDCF, SDKL, CF, KL };

// One quantifier setting of a task, computed on the hypothesis: the rows
// of its quantifier type and of its source (or value) type, its range text
// (none for the four-fold pairs) and its value.
struct QuantifierLine {
  const CDBObjectName* type = nullptr;
  const CDBObjectList* source = nullptr;
  std::string range;
  double value = 0.0;
};

// The label and the description of a quantifier line in the procedure's form.
std::string QuantifierLabel(QuantifierLabelForm form, const QuantifierLine& line);
std::string QuantifierDescription(QuantifierLabelForm form, const QuantifierLine& line);

// "Quantifiers values:" and one value line per setting.
void WriteQuantifierBlock(COutputASCII& output, QuantifierLabelForm form, const std::vector<QuantifierLine>& lines);

} // namespace zelkor
