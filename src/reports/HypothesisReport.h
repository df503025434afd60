// The pieces of a hypothesis report built over the hypothesis classes: the
// cedent section, the quantifier lines of a task's settings, the measure
// tables of the frequency tables and pairs, and the attribute check.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "counting/PairSummaryValues.h"
#include "hypotheses/CQZHypothesis.h"
#include "reports/ReportConventions.h"

namespace zelkor {

class CQZAttribute;

// Each group of cedents followed by an empty line, then the condition and
// an empty line when it holds a literal.
void WriteReportCedents(COutputASCII& output, const CQZHypothesis& hypothesis,
                        std::initializer_list<std::initializer_list<HypothesisPosition>> groups);
// The condition and an empty line when it holds a literal; nothing else.
void WriteReportCondition(COutputASCII& output, const CQZHypothesis& hypothesis);

// The row of what a quantifier setting reads: its source type, for CF its
// histogram value type, for KL its table value type.
template <class Row>
const CDBObjectList* QuantifierSourceOf(const Row& row) {
  if constexpr (requires { row.GetSourceType(); })
    return row.GetSourceType();
  else if constexpr (requires { row.GetHistogramValueType(); })
    return row.GetHistogramValueType();
  else
    return row.GetKLTableValueType();
}

// One line per setting of the task's quantifier list, computed by `value`
// (setting) -> double; none for a task of another class.
template <class Task, class Value>
std::vector<QuantifierLine> TaskQuantifierLines(const CQZTaskTop* task, Value value) {
  std::vector<QuantifierLine> lines;
  const auto* own = dynamic_cast<const Task*>(task);
  if (own == nullptr)
    return lines;
  for (const auto* setting : own->GetQuantifiers().Snapshot()) {
    const auto* row = setting->GetQuantifierRecord();
    QuantifierLine line{row->GetQuantifierType(), QuantifierSourceOf(*row), {}, value(*setting)};
    if constexpr (requires { setting->GetRangeText(); })
      line.range = setting->GetRangeText();
    lines.push_back(std::move(line));
  }
  return lines;
}

// The measure tables of a frequency table or pair: its values 0..count-1
// with the names and descriptions of its class.
template <class Table>
MeasureTable MeasuresOf(const Table& table) {
  return {Table::kValueCount, [&table](int32_t i) { return table.GetValue(i); }, &Table::GetValueName,
          &Table::GetValueDescription};
}
template <class Pair>
MeasureTable SummaryValuesOf(const Pair& pair, int32_t count) {
  return {count, [&pair](int32_t i) { return pair.GetSummaryValue(i); }, &Pair::GetSummaryValueName,
          &Pair::GetSummaryValueDescription};
}

// Each block after an empty line: its title and its value lines; an
// empty line closes them.
struct TitledMeasures {
  const char* title;
  MeasureTable measures;
};
void WriteMeasureBlocks(COutputASCII& output, std::initializer_list<TitledMeasures> blocks);

// The separator, the section's title and an empty line.
void WriteSectionTitle(COutputASCII& output, const char* title);

// The summary line of a set-difference or action hypothesis: the pair's
// values, then those of its first and its second table.
template <class Pair>
void WritePairSummaryLine(COutputASCII& output, const CQZHypothesis& hypothesis, const Pair& pair, int32_t count) {
  WriteSummaryLine(output, hypothesis.GetHypothesisRecord()->GetOrd(), hypothesis.GetText(),
                   CollectValues({SummaryValuesOf(pair, count), MeasuresOf(pair.First()), MeasuresOf(pair.Second())}));
}

// The rest of an SDCF or SDKL report: the pair's and its tables' values,
// then the sections of the absolute and the relative differences and of
// the two sets, each written by `section` (title, table).
template <class Pair, class Section>
void WriteSetPairBody(COutputASCII& output, const Pair& pair, const char* measuresTitle, Section section) {
  WriteMeasureBlocks(output, {{measuresTitle, SummaryValuesOf(pair, kSetPairSummaryCount)},
                              {"Values from FIRST SET:", MeasuresOf(pair.First())},
                              {"Values from SECOND SET:", MeasuresOf(pair.Second())}});
  section("Differences of absolute frequencies", pair.BuildDeltaAbsTable());
  section("Differences of relative frequencies", pair.BuildDeltaRelAbsTable());
  section("First Set Summary", pair.First());
  section("Second Set Summary", pair.Second());
}

// The attribute has not changed since the hypothesis stored its version
// and has `size` categories (a table of another size belongs to an
// attribute that changed).
bool AttributeUnchanged(const CQZAttribute* attribute, int32_t storedVersion, int32_t size);

} // namespace zelkor
