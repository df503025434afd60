// A CF hypothesis: the histogram of one attribute (a CF literal setting of
// its task) under an optional condition, stored as a tiHypothesisCF row
// with one tiCFFrequencyI row per category.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "counting/CCFCetnost.h"
#include "hypotheses/TableHypothesis.h"
#include "schema/results/CDBHypothesisCF.h"
#include "tasks/CQZCFCedentSettings.h"

namespace zelkor {

class COutputASCII;

// The attribute setting of a histogram (CF and SDCF), looked up in the
// task's CF cedents.
struct CFHistogramSettings {
  using Setting = CQZCFLiteralSettings;
  static constexpr size_t kSettingCount = 1;
  static std::array<Setting*, 1> Find(CQZTaskTop* task, const CDBCFLiteralSettings* literal);
  template <class DetailRow>
  static std::array<Setting*, 1> FindSettings(CQZTaskTop* task, const DetailRow& detail) {
    return Find(task, detail.GetLiteral());
  }
  template <class DetailRow>
  static std::unique_ptr<DetailRow> MakeRow(CDBHypothesis* hypothesis, int32_t cols,
                                            const std::array<Setting*, 1>& settings,
                                            const std::array<int32_t, 1>& updateVers) {
    return std::make_unique<DetailRow>(DetailRow::NewID(), hypothesis, cols,
                                       settings[0] == nullptr ? nullptr : settings[0]->GetLiteralRecord(),
                                       updateVers[0]);
  }
};

struct CFHypothesisShape : CFHistogramSettings {
  using DetailRow = CDBHypothesisCF;
  using Table = CCFCetnost;
  static constexpr HypothesisResult kResult = HypothesisResult::CF;
  static std::unique_ptr<DetailRow> MakeDetail(CDBHypothesis* hypothesis, const Table& histogram,
                                               const std::array<Setting*, 1>& settings,
                                               const std::array<int32_t, 1>& updateVers) {
    return MakeRow<DetailRow>(hypothesis, histogram.GetK(), settings, updateVers);
  }
  // No rows for an empty histogram.
  static bool AddFrequencies(DetailRow& detail, const Table& histogram);
};

class CQZHypothesisCF : public TableHypothesis<CFHypothesisShape> {
public:
  // The items of the "QuantifierValue" loop: every CF frequency measure.
  static constexpr int32_t kMeasureLoopCount = CCFCetnost::kValueCount;

  using TableHypothesis::TableHypothesis;

  // "InterestMeasure.", "QuantifierValue." and "CFFrequencyI." items, else
  // the base's.
  bool GetTagValue(std::string& text, std::string_view name) override;
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  int32_t GetTagArrayCount(const TagArray* array, std::string_view name) override;
  // The base's objects, then the attribute setting.
  bool GetReferencedObjects(CQZObjectArray& list) override;
  // The histogram against the rules (CQZBKFTAARule objects): codes 2 to 4
  // answer true, 1 false (MatchCFKnowledge).
  bool MatchKnowledge(const CSortDBWrapArray& rules, int32_t& code) const;
  using CQZHypothesis::MatchKnowledge;

  std::string GetText() const override;
  std::string GetJson() const override;
  void GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const override;

  // The histogram as a table of frequencies and shares, then its most
  // frequent categories; nothing when the attribute changed since the
  // hypothesis was stored, the heading alone when the attribute's category
  // cards cannot be built.
  void WriteFrequencyTable(COutputASCII& output, const CCFCetnost& histogram) const;
  // The detailed report and the one-line summary of the hypothesis.
  virtual void WriteReport(COutputASCII& output) const;
  virtual void WriteSummaryLine(COutputASCII& output) const;

private:
  bool InterestMeasureTag(std::string& text, std::string_view name) const;
  bool FrequencyTag(std::string& text, std::string_view name) const;
};

} // namespace zelkor
