// The ETree result of a hypothesis (tiHypothesisET): the frequencies of the
// tree and of its class category. The row is the root of the hypothesis's
// decision tree (splits), its exploration trees, its rules and its trunks,
// which list themselves under it; the hypothesis points back to it.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObject.h"
#include "schema/results/ETResultRow.h"

namespace zelkor {

class CDBCategory;
class CDBETRule;
class CDBETSplit;
class CDBETTree;
class CDBETTrunk;

inline constexpr DBTableInfo kTiHypothesisET{"tiHypothesisET", 570, 3};

class CDBHypothesisET : public ETResultRow<CDBHypothesisET, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTiHypothesisET;
  static constexpr bool kTakesNewKey = false;
  static std::span<const ColumnSpec> OwnColumns();

  CDBHypothesisET() = default;
  CDBHypothesisET(int32_t id, CDBHypothesis* hypothesis) : ETResultRow(id), m_hypothesis(hypothesis) {}

  // Becomes the ETree result of its hypothesis; unlinked, clears that only
  // while it is this row (a later row for the same hypothesis wins).
  void LinkToParent() override;
  void UnlinkFromParent() override;

  CDBHypothesis* GetHypothesis() const { return m_hypothesis; }
  DBChildList<CDBETSplit>& Splits() { return m_splits; }
  DBChildList<CDBETTree>& Trees() { return m_trees; }
  DBChildList<CDBETRule>& Rules() { return m_rules; }
  DBChildList<CDBETTrunk>& Trunks() { return m_trunks; }
  int32_t GetFreqTree() const { return m_freqTree; }
  int32_t GetFreqQuality() const { return m_freqQuality; }
  CDBCategory* GetClassCategory() const { return m_classCategory; }
  int32_t GetFreqClass() const { return m_freqClass; }
  void SetFrequencies(int32_t freqTree, int32_t freqQuality, CDBCategory* classCategory, int32_t freqClass) {
    m_freqTree = freqTree;
    m_freqQuality = freqQuality;
    m_classCategory = classCategory;
    m_freqClass = freqClass;
  }

private:
  friend DBTableRow;

  CDBHypothesis* m_hypothesis = nullptr;
  int32_t m_freqTree = 0;
  int32_t m_freqQuality = 0;
  CDBCategory* m_classCategory = nullptr;
  int32_t m_freqClass = 0;
  DBChildList<CDBETSplit> m_splits;
  DBChildList<CDBETTree> m_trees;
  DBChildList<CDBETRule> m_rules;
  DBChildList<CDBETTrunk> m_trunks;
};

class CSortDBHypothesisETArray : public DBTableArray<CDBHypothesisET> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
