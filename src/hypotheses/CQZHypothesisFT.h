// A 4ft association rule (4ft and Knowledge Explorer tasks): antecedent,
// succedent and an optional condition with the rule's four-fold table. The
// counts live in the hypothesis row itself; there is no detail row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "counting/CFTCetnost.h"
#include "hypotheses/CQZHypothesis.h"

namespace zelkor {

class CQZHypothesisFT : public CQZHypothesis {
public:
  // Over a loaded row; the table is read by LinkAfterLoad.
  CQZHypothesisFT(CDBHypothesis* record, CQZTaskTop* task);
  // A hypothesis of the generation on a new row, table all 0.
  CQZHypothesisFT(CQZTaskTop* task, int32_t number);

  CFTCetnost& GetTable() { return m_table; }
  const CFTCetnost& GetTable() const { return m_table; }

  // The counts go into the row before it is written, so the stored row
  // carries them.
  [[nodiscard]] bool Add() override;
  [[nodiscard]] bool Save() override;
  // The table from the row's counts, then the base link.
  [[nodiscard]] bool LinkAfterLoad() override;
  // The four-fold tags, "InterestMeasure.<item>#<n>", else the base's.
  bool GetTagValue(std::string& text, std::string_view name) override;
  // The base's arrays; "InterestMeasure" and "QuantifierValue" are loops
  // without arrays, counted by GetTagArrayCount.
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  int32_t GetTagArrayCount(const TagArray* array, std::string_view name) override;

  // Antecedent, succedent, condition, first and second set.
  int32_t GetLength() const override;
  std::string GetText() const override;
  std::string GetJson() const override;
  // Same procedure type, equal tables and the base test.
  bool IsEqual(const CQZHypothesis& other) const override;
  // The first rule that matches its antecedent, succedent and condition
  // gives code 2 and true; none: code 1, false.
  bool MatchKnowledge(const CSortDBWrapArray& rules, int32_t& code, const SBKMatchSettings& settings) const override;

private:
  bool InterestMeasureTag(std::string& text, std::string_view name);
  // The quantifier value of the n-th setting of the task on this rule.
  double QuantifierValue(int32_t n) const;

  CFTCetnost m_table;
};

} // namespace zelkor
