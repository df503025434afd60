// A K x L hypothesis: the contingency table of a row attribute and a
// column attribute (each a KL literal setting of its task) under an
// optional condition, stored as a tiHypothesisKL row with one
// tiKLFrequencyI row per cell.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "hypotheses/TableHypothesis.h"
#include "counting/CKLCetnost.h"
#include "schema/results/CDBHypothesisKL.h"
#include "tasks/CQZKLCedentSettings.h"

namespace zelkor {

class COutputASCII;

// The three K x L table writers of the KL and SDKL reports, members of both
// hypothesis classes: the cells, the row sums and the column sums of one
// table of the hypothesis. Each writes nothing when an attribute it names
// changed since the hypothesis was stored.
template <class Hypothesis>
class KLTableWriterMembers {
public:
  void WriteCellTable(COutputASCII& output, const CKLCetnost& table) const;
  void WriteRowSumTable(COutputASCII& output, const CKLCetnost& table) const;
  void WriteColSumTable(COutputASCII& output, const CKLCetnost& table) const;
};

// The row and column attribute settings of a K x L table (KL and SDKL),
// looked up in the task's row and column cedents.
struct KLTableSettings {
  using Setting = CQZKLLiteralSettings;
  static constexpr size_t kSettingCount = 2;
  static std::array<Setting*, 2> Find(CQZTaskTop* task, const CDBKLLiteralSettings* row,
                                      const CDBKLLiteralSettings* col);
  template <class DetailRow>
  static std::array<Setting*, 2> FindSettings(CQZTaskTop* task, const DetailRow& detail) {
    return Find(task, detail.GetRowLiteral(), detail.GetColLiteral());
  }
  template <class DetailRow>
  static std::unique_ptr<DetailRow> MakeRow(CDBHypothesis* hypothesis, int32_t rows, int32_t cols,
                                            const std::array<Setting*, 2>& settings,
                                            const std::array<int32_t, 2>& updateVers) {
    return std::make_unique<DetailRow>(DetailRow::NewID(), hypothesis, rows, cols, LiteralRow(settings[0]),
                                       LiteralRow(settings[1]), updateVers[0], updateVers[1]);
  }
  static CDBKLLiteralSettings* LiteralRow(const Setting* setting) {
    return setting == nullptr ? nullptr : setting->GetLiteralRecord();
  }
};

struct KLHypothesisShape : KLTableSettings {
  using DetailRow = CDBHypothesisKL;
  using Table = CKLCetnost;
  static constexpr HypothesisResult kResult = HypothesisResult::KL;
  static std::unique_ptr<DetailRow> MakeDetail(CDBHypothesis* hypothesis, const Table& table,
                                               const std::array<Setting*, 2>& settings,
                                               const std::array<int32_t, 2>& updateVers) {
    return MakeRow<DetailRow>(hypothesis, table.GetK(), table.GetL(), settings, updateVers);
  }
  // No rows for an empty table.
  static bool AddFrequencies(DetailRow& detail, const Table& table);
};

class CQZHypothesisKL : public TableHypothesis<KLHypothesisShape>, public KLTableWriterMembers<CQZHypothesisKL> {
public:
  using TableHypothesis::TableHypothesis;

  CQZAttribute* GetRowAttribute() const { return GetAttribute(0); }
  CQZAttribute* GetColAttribute() const { return GetAttribute(1); }

  std::string GetText() const override;
  std::string GetJson() const override;
  void GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const override;

  // The detailed report and the one-line summary of the hypothesis.
  virtual void WriteReport(COutputASCII& output) const;
  virtual void WriteSummaryLine(COutputASCII& output) const;
};

} // namespace zelkor
