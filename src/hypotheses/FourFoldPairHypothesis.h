// The shape the Ac4ft and SD4ft hypotheses share: a pair of four-fold
// tables (state before and after, or first and second set) kept in one
// detail row (tiHypothesisAF, tiHypothesisDF), and the template tags that
// read either table behind its state prefix. A class states its shape:
//
//   struct DFShape {
//     using DetailRow = CDBHypothesisDF;
//     using Pair = CDFCetnost;
//     static constexpr HypothesisResult kResult = HypothesisResult::DF;
//     static constexpr std::array<std::string_view, 2> kStatePrefixes{"FirstSet", "SecondSet"};
//     static constexpr std::string_view kSourceTypeItem = "SDQuantifierSourceType";
//     static constexpr std::string_view kArrayMap = "MtbExport.QZHypothesisDF.Array";
//     static constexpr std::array<HypothesisPosition, 5> kLengthPositions{...};
//     static std::string StateText(const HypothesisTextSource&, size_t state);
//   };
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/files/AppLog.h"
#include "core/texts/Texts.h"
#include "counting/FTCetnostPair.h"
#include "counting/PairQuantifierSource.h"
#include "db/CDBObjectList.h"
#include "db/DBTableUnit.h"
#include "hypotheses/CQZHypothesis.h"
#include "hypotheses/FourFoldTableTags.h"
#include "hypotheses/HypothesisDetailRow.h"
#include "hypotheses/IndexedTag.h"
#include "tasks/CQZTaskTop.h"

namespace zelkor {

// The answer to a four-fold pair tag: the pair's table behind a state
// prefix, the "InterestMeasure" loop over the task's quantifiers, or none
// (the caller's base answers).
std::optional<bool> FourFoldPairTag(const FTCetnostPair& pair, const PairQuantifierSource* quantifiers,
                                    std::span<const std::string_view, 2> statePrefixes, std::string_view sourceTypeItem,
                                    std::string_view tag, const std::function<std::string(size_t)>& stateText,
                                    std::string& text);

template <class Shape>
class FourFoldPairHypothesis : public DetailRowHypothesis<typename Shape::DetailRow> {
  using Base = DetailRowHypothesis<typename Shape::DetailRow>;
  using Base::m_detail;

public:
  using DetailRow = typename Shape::DetailRow;
  using Pair = typename Shape::Pair;

  // Over a loaded row and its detail row; the pair is read by LinkAfterLoad.
  FourFoldPairHypothesis(CDBHypothesis* record, CQZTaskTop* task) : Base(record, task, Shape::kResult) {}
  // A hypothesis of the generation on a new row with a new detail row
  // holding the pair; both written by Add.
  FourFoldPairHypothesis(CQZTaskTop* task, const Pair& pair, int32_t number)
      : Base(task, number, [](CDBHypothesis* row) { return std::make_unique<DetailRow>(DetailRow::NewID(), row); }),
        m_pair(pair) {
    CopyPairToDetail();
  }

  Pair& GetPair() { return m_pair; }
  const Pair& GetPair() const { return m_pair; }

  // The row, then the detail row with the pair's counts (dropped again
  // when refused). False at the first that fails.
  [[nodiscard]] bool Add() override {
    if (!CQZHypothesis::Add())
      return false;
    CopyPairToDetail();
    return m_detail.Add(*this->GetHypothesisRecord());
  }
  [[nodiscard]] bool Save() override {
    if (!CQZHypothesis::Save())
      return false;
    CopyPairToDetail();
    return m_detail.Save();
  }
  // The detail row, then the base Remove; false when either failed.
  [[nodiscard]] bool Remove() override { return m_detail.Remove() && CQZHypothesis::Remove(); }
  // The pair from the detail row, then the base link. False (logged)
  // without a detail row.
  [[nodiscard]] bool LinkAfterLoad() override {
    if (m_detail.Get() == nullptr) {
      LogError("The hypothesis " + std::to_string(this->GetHypothesisRecord()->GetID()) + " has no " +
               DetailRow::TableName() + " row.");
      return false;
    }
    m_pair.First() = TableOf(0);
    m_pair.Second() = TableOf(1);
    return CQZHypothesis::LinkAfterLoad();
  }

  int32_t GetLength() const override {
    int32_t length = 0;
    for (HypothesisPosition position : Shape::kLengthPositions)
      length += this->GetCedent(position).Literals().GetSize();
    return length;
  }

  bool GetTagValue(std::string& text, std::string_view name) override {
    const auto stateText = [this](size_t state) { return Shape::StateText(*this, state); };
    if (const std::optional<bool> answer = FourFoldPairTag(m_pair, Quantifiers(), Shape::kStatePrefixes,
                                                           Shape::kSourceTypeItem, name, stateText, text))
      return *answer;
    return CQZHypothesis::GetTagValue(text, name);
  }
  // The base's arrays, then the loops without arrays.
  bool GetTagArray(TagArray*& array, std::string_view name) override {
    static const std::array<std::string, 3> loops{"InterestMeasure", StateLoop(0), StateLoop(1)};
    static const std::array<std::string_view, 3> views{loops[0], loops[1], loops[2]};
    return CQZHypothesis::GetTagArray(array, name) || LookupIndexedLoop(Shape::kArrayMap, views, name, array);
  }
  int32_t GetTagArrayCount(const TagArray* array, std::string_view name) override {
    if (EqualsNoCase(name, "InterestMeasure"))
      return Quantifiers() == nullptr ? 0 : Quantifiers()->GetPairQuantifierCount();
    if (EqualsNoCase(name, StateLoop(0)) || EqualsNoCase(name, StateLoop(1)))
      return kFourFoldMeasureLoopCount;
    return CQZHypothesis::GetTagArrayCount(array, name);
  }

private:
  static std::string StateLoop(size_t state) { return std::string(Shape::kStatePrefixes[state]) + ".QuantifierValue"; }
  const PairQuantifierSource* Quantifiers() const { return dynamic_cast<const PairQuantifierSource*>(this->GetTask()); }
  void CopyPairToDetail() {
    if (m_detail.Get() == nullptr)
      return;
    for (size_t table = 0; table < 2; ++table) {
      const CFTCetnost& counts = table == 0 ? m_pair.First() : m_pair.Second();
      m_detail.Get()->SetTable(table, {counts.a, counts.b, counts.c, counts.d});
    }
  }
  CFTCetnost TableOf(size_t table) const {
    const auto cells = m_detail.Get()->GetTable(table);
    return CFTCetnost(cells[0], cells[1], cells[2], cells[3]);
  }

  Pair m_pair;
};

} // namespace zelkor
