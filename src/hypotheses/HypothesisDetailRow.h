// The detail row of a procedure hypothesis (tiHypothesisKL ...
// tiHypothesisAF): the loaded row its hypothesis row links to, or the new
// row of a generated hypothesis, held until Add hands it to its table.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/files/AppLog.h"
#include "db/DBTableUnit.h"
#include "hypotheses/CQZHypothesis.h"
#include "schema/results/CDBHypothesis.h"

namespace zelkor {

template <class DetailRow>
class HypothesisDetailRow {
public:
  HypothesisDetailRow() = default;
  explicit HypothesisDetailRow(DetailRow* loaded) : m_row(loaded) {}
  explicit HypothesisDetailRow(std::unique_ptr<DetailRow> fresh) : m_new(std::move(fresh)), m_row(m_new.get()) {}

  DetailRow* Get() const { return m_row; }
  // A row its table holds (not a new row, not removed).
  bool IsStored() const { return m_row != nullptr && m_new == nullptr; }

  // Hands the new row to its table (dropped again when refused). False
  // when the insert failed, or (logged) when there is no new row.
  [[nodiscard]] bool Add(const CDBHypothesis& hypothesis) {
    if (m_new == nullptr) {
      LogError("The hypothesis " + std::to_string(hypothesis.GetID()) + " has no new " + DetailRow::TableName() +
               " row to add.");
      return false;
    }
    m_row = AddNewRow(std::move(m_new));
    return m_row != nullptr;
  }
  // The stored row's update; true for a row not yet stored.
  [[nodiscard]] bool Save() { return !IsStored() || m_row->Save(); }
  bool CanDelete() { return m_row == nullptr || m_row->CanDelete(nullptr); }
  // The stored row's delete; the row is forgotten after it.
  [[nodiscard]] bool Remove() {
    if (!IsStored())
      return true;
    if (!m_row->Remove())
      return false;
    m_row = nullptr;
    return true;
  }
  // Lets go of the row, freeing a new one.
  void Release() {
    m_new.reset();
    m_row = nullptr;
  }

private:
  std::unique_ptr<DetailRow> m_new;
  DetailRow* m_row = nullptr;
};

// A hypothesis whose procedure keeps a detail row: the row's holder and
// what every such class does with it alike.
template <class DetailRow>
class DetailRowHypothesis : public CQZHypothesis {
public:
  DetailRow* GetDetailRecord() const { return m_detail.Get(); }
  // The base's answer, then the detail row's.
  bool CanDelete(const WindowContext* context) override {
    return CQZHypothesis::CanDelete(context) && m_detail.CanDelete();
  }
  void ReleaseRecord() override {
    CQZHypothesis::ReleaseRecord();
    m_detail.Release();
  }

protected:
  // A non-empty tag among the detail row's columns; a reference column
  // answers through the referenced object. False when the row has no such
  // column (the caller asks the base then).
  bool GetDetailRowTagValue(std::string& text, std::string_view name) {
    DetailRow* row = m_detail.Get();
    if (name.empty() || row == nullptr)
      return false;
    CDBObject* referenced = nullptr;
    std::string rest;
    if (row->ColumnValueSQL(name, text, referenced, rest))
      return true;
    return referenced != nullptr && this->GetReferencedTagValue(text, name, referenced, rest);
  }

  // Over a loaded row and its detail row of the kind.
  DetailRowHypothesis(CDBHypothesis* record, CQZTaskTop* task, HypothesisResult kind)
      : CQZHypothesis(record, task), m_detail(static_cast<DetailRow*>(record->GetResultRow(kind))) {}
  // A hypothesis of the generation on a new row; `makeDetail` makes the new
  // detail row over it.
  template <class MakeDetail>
  DetailRowHypothesis(CQZTaskTop* task, int32_t number, MakeDetail makeDetail)
      : CQZHypothesis(task, number), m_detail(makeDetail(GetHypothesisRecord())) {}

  HypothesisDetailRow<DetailRow> m_detail;
};

} // namespace zelkor
