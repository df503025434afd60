/*
 * Writes a K x L table as tab-separated text: one line per cell, then the sums by row and by
 * column, each with its percentages. The free functions do the work on a table and its axes; the
 * template's members only derive the axes from the hypothesis and forward to them. A table is left
 * out when an attribute it names has changed, since its category names could no longer be matched
 * to the stored counts.
 */
#include "reports/KLTableWriters.h"

#include <functional>
#include <string>

#include "core/values/Numbers.h"
#include "hypotheses/CQZHypothesisDK.h"
#include "hypotheses/CQZHypothesisKL.h"
#include "counting/CKLCetnost.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "tasks/COutputASCII.h"

namespace zelkor {

namespace {

// Checks neither the attribute nor the index, so callers must first test the axis's unchanged
// flag.
std::string KLCategoryName(const CQZAttribute* attribute, int32_t index) {
  return attribute->Categories().GetCategory(index)->GetCategoryName();
}

std::string KLPercent(double value, double total) { return FormatPercent(value, total, 1); }

// The sums of the rows (or columns) by category with their shares of the total.
void WriteKLSumTable(COutputASCII& output, const char* title, const char* axis, const CQZAttribute* attribute,
                     int32_t count, const std::function<double(int32_t)>& sum, double total) {
  output.AddIndentedLine(title, 1);
  output.AddIndentedLine(std::string(axis) + "\tFrequency\t% of Sum", 1);
  for (int32_t i = 0; i < count; ++i)
    output.AddIndentedLine(KLCategoryName(attribute, i) + "\t" + FormatDoubleTrimmed(sum(i), 1) + "\t" +
                               KLPercent(sum(i), total),
                           1);
}

} // namespace

void WriteKLCellTable(COutputASCII& output, const CKLCetnost& table, const KLTableAxes& axes) {
  // Every line names a category of both attributes, so one changed axis is enough to drop the
  // whole table. The sum tables need only their own axis and may still appear.
  if (!axes.rowUnchanged || !axes.colUnchanged)
    return;
  const double sum = table.GetSum();
  // The range bounds are inclusive, hence K - 1 and L - 1.
  const double max = table.MaxInRange(0, 0, table.GetK() - 1, table.GetL() - 1);
  output.AddIndentedLine("Contingency table", 1);
  output.AddIndentedLine("Row\tCol\tFrequency\t% of Sum\t% of Max\t% of RowSum\t% of ColSum", 1);
  for (int32_t r = 0; r < table.GetK(); ++r)
    for (int32_t c = 0; c < table.GetL(); ++c) {
      // The same cell is set against four totals: 5 in a table with sum 50, maximum 20, row sum 10
      // and column sum 25 is 10, 25, 50 and 20 percent.
      const double cell = table.GetCellValue(r, c);
      output.AddIndentedLine(KLCategoryName(axes.row, r) + "\t" + KLCategoryName(axes.col, c) + "\t" +
                                 FormatDoubleTrimmed(cell, 1) + "\t" + KLPercent(cell, sum) + "\t" +
                                 KLPercent(cell, max) + "\t" + KLPercent(cell, table.RowSum(r)) + "\t" +
                                 KLPercent(cell, table.ColSum(c)),
                             1);
    }
}

void WriteKLRowSumTable(COutputASCII& output, const CKLCetnost& table, const KLTableAxes& axes) {
  if (axes.rowUnchanged)
    WriteKLSumTable(output, "Contingency table -- row sum", "Row", axes.row, table.GetK(),
                    [&table](int32_t r) { return table.RowSum(r); }, table.GetSum());
}

void WriteKLColSumTable(COutputASCII& output, const CKLCetnost& table, const KLTableAxes& axes) {
  if (axes.colUnchanged)
    WriteKLSumTable(output, "Contingency table -- col sum", "Col", axes.col, table.GetL(),
                    [&table](int32_t c) { return table.ColSum(c); }, table.GetSum());
}

template <class Hypothesis>
void KLTableWriterMembers<Hypothesis>::WriteCellTable(COutputASCII& output, const CKLCetnost& table) const {
  // The downcast is valid only if Hypothesis itself derives from KLTableWriterMembers<Hypothesis>.
  WriteKLCellTable(output, table, KLTableAxesOf(static_cast<const Hypothesis&>(*this), table));
}

template <class Hypothesis>
void KLTableWriterMembers<Hypothesis>::WriteRowSumTable(COutputASCII& output, const CKLCetnost& table) const {
  WriteKLRowSumTable(output, table, KLTableAxesOf(static_cast<const Hypothesis&>(*this), table));
}

template <class Hypothesis>
void KLTableWriterMembers<Hypothesis>::WriteColSumTable(COutputASCII& output, const CKLCetnost& table) const {
  WriteKLColSumTable(output, table, KLTableAxesOf(static_cast<const Hypothesis&>(*this), table));
}

// The member bodies are defined in this source file, so another hypothesis class that uses the
// template needs its own instantiation here, or its calls will not link.
template class KLTableWriterMembers<CQZHypothesisKL>;
template class KLTableWriterMembers<CQZHypothesisDK>;

// The empty lines are written even for omitted tables; if both attributes changed, three empty
// lines are all that remains.
void WriteKLTableBlock(COutputASCII& output, const CKLCetnost& table, const KLTableAxes& axes) {
  WriteKLCellTable(output, table, axes);
  output.AddEmptyLine();
  WriteKLRowSumTable(output, table, axes);
  output.AddEmptyLine();
  WriteKLColSumTable(output, table, axes);
  output.AddEmptyLine();
}

} // namespace zelkor
