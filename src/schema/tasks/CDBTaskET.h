// ETree procedure rows (taTaskET): the parameters only that procedure has for
// one task, and the lists of its definition rows.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObjectList.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/DBTaskProcedureRow.h"

namespace zelkor {

class CDBETCedentSettings;

inline constexpr DBTableInfo kTaTaskET{"taTaskET", 211, 2};

class CDBTaskET : public DBTaskProcedureRow<CDBTaskET, TaskProcedure::ET> {
public:
  static constexpr const DBTableInfo& kTable = kTaTaskET;
  static std::span<const ColumnSpec> OwnColumns();

  // The load fills the row; until then the defaults of a new row, but a
  // depth of 99 and no testing type.
  CDBTaskET() = default;
  // A new row of `task` with the defaults of a new row.
  CDBTaskET(int32_t id, CDBTask* task);

  // Copies the tree cedents of `source`'s ETree row, attribute cedents
  // first, into this row's task. False when either task or the source's
  // ETree row is missing (logged), or at the first copy that fails; the
  // rows copied before stay.
  [[nodiscard]] bool CopyDefinitionFrom(const CDBTask& source);

  bool GetTreeQualityMinTest() const { return m_treeQualityMinTest; }
  double GetTreeQualityMin() const { return m_treeQualityMin; }
  double GetNodePurityMin() const { return m_nodePurityMin; }
  int32_t GetNodeFreqMin() const { return m_nodeFreqMin; }
  int32_t GetTreeDepthMax() const { return m_treeDepthMax; }
  bool GetPerformChiSqTest() const { return m_performChiSqTest; }
  double GetSplitSignificanceAlpha() const { return m_splitSignificanceAlpha; }
  int32_t GetSplitAttributesMax() const { return m_splitAttributesMax; }
  int32_t GetSplitLevelMax() const { return m_splitLevelMax; }
  int32_t GetSplitMaxDecreasePerLevel() const { return m_splitMaxDecreasePerLevel; }
  int32_t GetTreeCountMax() const { return m_treeCountMax; }
  int32_t GetEtTrunkCountMax() const { return m_etTrunkCountMax; }
  bool GetFullDepthTreesOnly() const { return m_fullDepthTreesOnly; }
  bool GetPrunePermutationFull() const { return m_prunePermutationFull; }
  bool GetPruneSameClassLeaves() const { return m_pruneSameClassLeaves; }
  bool GetStoreDecisionTrees() const { return m_storeDecisionTrees; }
  bool GetStoreETTrunk() const { return m_storeETTrunk; }
  int32_t GetGenerationTreeCountTotal() const { return m_generationTreeCountTotal; }
  int32_t GetGenerationETTrunkCountTotal() const { return m_generationETTrunkCountTotal; }
  CDBObjectList* GetTestingType() const { return m_testingType; }
  int32_t GetTestingFolds() const { return m_testingFolds; }
  int32_t GetTestingPercSplit() const { return m_testingPercSplit; }
  int32_t GetTestingTruePositiveCount() const { return m_testingTruePositiveCount; }
  int32_t GetTestingNotPredictedCount() const { return m_testingNotPredictedCount; }

  // Plain stores in memory; the caller saves.
  void SetSplitSignificanceAlpha(double alpha) { m_splitSignificanceAlpha = alpha; }
  // Which trees of a forest count: the quality test and its minimum, the
  // purity a root-only tree needs, and whether trees must expand every branch.
  void SetTreeChoice(bool qualityMinTest, double qualityMin, double nodePurityMin, bool fullDepthOnly) {
    m_treeQualityMinTest = qualityMinTest;
    m_treeQualityMin = qualityMin;
    m_nodePurityMin = nodePurityMin;
    m_fullDepthTreesOnly = fullDepthOnly;
  }
  // Whether the trees and the decision rules of a result are kept in the
  // metabase.
  void SetStoreFlags(bool trees, bool trunks) {
    m_storeDecisionTrees = trees;
    m_storeETTrunk = trunks;
  }
  void SetTreeQualityMin(double x) { m_treeQualityMin = x; }
  void SetNodePurityMin(double x) { m_nodePurityMin = x; }
  void SetNodeFreqMin(int32_t n) { m_nodeFreqMin = n; }
  void SetTreeDepthMax(int32_t n) { m_treeDepthMax = n; }
  void SetPerformChiSqTest(bool on) { m_performChiSqTest = on; }
  void SetSplitAttributesMax(int32_t n) { m_splitAttributesMax = n; }
  void SetTreeCountMax(int32_t n) { m_treeCountMax = n; }
  void SetFullDepthTreesOnly(bool on) { m_fullDepthTreesOnly = on; }
  void SetStoreDecisionTrees(bool on) { m_storeDecisionTrees = on; }
  void SetGenerationCounts(int32_t trees, int32_t trunks) {
    m_generationTreeCountTotal = trees;
    m_generationETTrunkCountTotal = trunks;
  }
  void SetTesting(CDBObjectList* type, int32_t folds, int32_t percSplit) {
    m_testingType = type;
    m_testingFolds = folds;
    m_testingPercSplit = percSplit;
  }

  // The attribute cedents (tdETCedentD of every type but Succedent and ETClass).
  DBChildList<CDBETCedentSettings>& AttributeCedents() { return m_attributeCedents; }
  // The class cedents (tdETCedentD of types Succedent and ETClass).
  DBChildList<CDBETCedentSettings>& ClassCedents() { return m_classCedents; }
  // The cedent list of a cedent type (tsCedentType key).
  DBChildList<CDBETCedentSettings>& CedentList(int32_t cedentTypeID) {
    const bool isClass = cedentTypeID == CodeID(CedentType::Succedent) || cedentTypeID == CodeID(CedentType::ETClass);
    return isClass ? m_classCedents : m_attributeCedents;
  }

private:
  friend DBTableRow;
  friend DBTaskProcedureRow;

  bool m_treeQualityMinTest = false;
  double m_treeQualityMin = 0.8;
  double m_nodePurityMin = 0.99;
  int32_t m_nodeFreqMin = 20;
  int32_t m_treeDepthMax = 99;
  bool m_performChiSqTest = false;
  double m_splitSignificanceAlpha = 0.05;
  int32_t m_splitAttributesMax = 1;
  int32_t m_splitLevelMax = 1;
  int32_t m_splitMaxDecreasePerLevel = 1;
  int32_t m_treeCountMax = 500;
  int32_t m_etTrunkCountMax = 9999;
  bool m_fullDepthTreesOnly = true;
  bool m_prunePermutationFull = true;
  bool m_pruneSameClassLeaves = true;
  bool m_storeDecisionTrees = false;
  bool m_storeETTrunk = false;
  int32_t m_generationTreeCountTotal = 0;
  int32_t m_generationETTrunkCountTotal = 0;
  CDBObjectList* m_testingType = nullptr;
  int32_t m_testingFolds = 10;
  int32_t m_testingPercSplit = 66;
  int32_t m_testingTruePositiveCount = 0;
  int32_t m_testingNotPredictedCount = 0;
  DBChildList<CDBETCedentSettings> m_attributeCedents;
  DBChildList<CDBETCedentSettings> m_classCedents;
};

class CSortDBTaskETArray : public DBTableArray<CDBTaskET> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
