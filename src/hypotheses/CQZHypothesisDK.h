// An SDKL hypothesis: the K x L tables of a row and a column attribute on
// a first and a second set of rows, stored as a tiHypothesisDK row with
// one tiDKFrequencyI row per cell of each set.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "counting/CDKCetnost.h"
#include "hypotheses/CQZHypothesisKL.h"
#include "schema/results/CDBHypothesisDK.h"

namespace zelkor {

class COutputASCII;

struct DKHypothesisShape : KLTableSettings {
  using DetailRow = CDBHypothesisDK;
  using Table = CDKCetnost;
  static constexpr HypothesisResult kResult = HypothesisResult::DK;
  static std::unique_ptr<DetailRow> MakeDetail(CDBHypothesis* hypothesis, const Table& pair,
                                               const std::array<Setting*, 2>& settings,
                                               const std::array<int32_t, 2>& updateVers) {
    return MakeRow<DetailRow>(hypothesis, pair.GetK(), pair.GetL(), settings, updateVers);
  }
  // The first set's cells, then the second's; none for empty tables.
  static bool AddFrequencies(DetailRow& detail, const Table& pair);
};

class CQZHypothesisDK : public TableHypothesis<DKHypothesisShape>, public KLTableWriterMembers<CQZHypothesisDK> {
public:
  using TableHypothesis::TableHypothesis;
  // A hypothesis of the SDKL generation: K x L tables of the row and the
  // column attribute setting, with the update stamps the attributes' rows
  // had, numbered `number`; its detail row is written by Add.
  CQZHypothesisDK(CQZTaskTop* task, CQZKLLiteralSettings* rowSetting, CQZKLLiteralSettings* colSetting,
                  int32_t rowUpdateVer, int32_t colUpdateVer, const CDKCetnost& pair, int32_t number)
      : TableHypothesis(task, number, {rowSetting, colSetting}, {rowUpdateVer, colUpdateVer}, pair) {}

  std::string GetText() const override;
  void GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const override;

  // The two K x L tables for the export templates, beside the base's tags
  // (the stored frequency rows answer no tags of their own):
  //   "RowAttribute", "ColumnAttribute"    the attributes' names
  //   "ColumnCategories"                   the column categories, tab-separated
  //   "FirstSet.Sum", "SecondSet.Sum"      a table's total
  //   "FirstSet.Name", "SecondSet.Name"    the table on the set, as an SD4ft
  //                                        hypothesis names its rule on it
  //   loop "ColumnCategory": item "Name"
  //   loops "FirstSet.Row", "SecondSet.Row": items "Category", "Sum" and
  //     "Frequencies" (the row's cells, tab-separated, for text)
  //   loops "FirstSet.Cell", "SecondSet.Cell" (every cell, row by row):
  //     items "Frequency", "RowCategory", "ColumnCategory", "RowSum" and "RowStart",
  //     "RowEnd" ("Y" at a row's first and last cell, "N" elsewhere: an
  //     IFF on them opens and closes a row of an HTML table)
  //   loop "InterestMeasure" (the task's quantifiers, in its order): items
  //     "Value" (the quantifier's value on the two tables), "Name",
  //     "ShortName", "SDQuantifierSourceType", "Notice", "QuantifierID", as
  //     an SD4ft hypothesis has them
  // An item is read as "<loop>.<item>#<index>", as the loop's body does.
  bool GetTagValue(std::string& text, std::string_view name) override;
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  int32_t GetTagArrayCount(const TagArray* array, std::string_view name) override;

  // The table on the first (0) or the second (1) set: the attributes, the
  // set as the task's construction makes it, and the condition.
  std::string GetSetText(size_t set) const;

  // The detailed report and the one-line summary of the hypothesis.
  virtual void WriteReport(COutputASCII& output) const;
  virtual void WriteSummaryLine(COutputASCII& output) const;
};

} // namespace zelkor
