// MCluster procedure rows (taTaskMC): the parameters only that procedure has for
// one task, and the lists of its definition rows.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObjectList.h"
#include "schema/tasks/DBTaskProcedureRow.h"

namespace zelkor {

class CDBMCCedentSettings;

inline constexpr DBTableInfo kTaTaskMC{"taTaskMC", 212, 2};

class CDBTaskMC : public DBTaskProcedureRow<CDBTaskMC, TaskProcedure::MC> {
public:
  static constexpr const DBTableInfo& kTable = kTaTaskMC;
  static std::span<const ColumnSpec> OwnColumns();

  // The load fills the row; until then the defaults of a new row, but at
  // most 1000 clusters and seed 0.
  CDBTaskMC() = default;
  // A new row of `task` with the defaults of a new row.
  CDBTaskMC(int32_t id, CDBTask* task);

  CDBAttribute* GetClassAttribute() const { return m_classAttribute; }
  int32_t GetTargetClusterMin() const { return m_targetClusterMin; }
  int32_t GetTargetClusterMax() const { return m_targetClusterMax; }
  int32_t GetFreqTotalMin() const { return m_freqTotalMin; }
  int32_t GetFreqClusterMin() const { return m_freqClusterMin; }
  bool GetRatioMaxTest() const { return m_ratioMaxTest; }
  double GetRatioMax() const { return m_ratioMax; }
  bool GetFreqQualityMinTest() const { return m_freqQualityMinTest; }
  double GetFreqQualityMin() const { return m_freqQualityMin; }
  CDBObjectList* GetAlgorithmType() const { return m_algorithmType; }
  CDBObjectList* GetDistanceType() const { return m_distanceType; }
  CDBObjectList* GetLinkageType() const { return m_linkageType; }
  int32_t GetIterationCountMax() const { return m_iterationCountMax; }
  int32_t GetClusterCountMax() const { return m_clusterCountMax; }
  int32_t GetGenerationClusterCountTotal() const { return m_generationClusterCountTotal; }
  int32_t GetRandSeedInit() const { return m_randSeedInit; }
  // Plain stores in memory; the task records the changes and saves.
  void SetTargetClusterMin(int32_t n) { m_targetClusterMin = n; }
  void SetTargetClusterMax(int32_t n) { m_targetClusterMax = n; }
  void SetFreqTotalMin(int32_t n) { m_freqTotalMin = n; }
  void SetFreqClusterMin(int32_t n) { m_freqClusterMin = n; }
  void SetRatioMax(double x) { m_ratioMax = x; }
  void SetRatioMaxTest(bool on) { m_ratioMaxTest = on; }
  void SetFreqQualityMinTest(bool on) { m_freqQualityMinTest = on; }
  void SetAlgorithmType(CDBObjectList* type) { m_algorithmType = type; }
  void SetIterationCountMax(int32_t n) { m_iterationCountMax = n; }
  void SetClusterCountMax(int32_t n) { m_clusterCountMax = n; }
  void SetGenerationClusterCountTotal(int32_t n) { m_generationClusterCountTotal = n; }
  void SetRandSeedInit(int32_t seed) { m_randSeedInit = seed; }
  void SetDistanceType(CDBObjectList* type) { m_distanceType = type; }
  // When different: the old attribute's counter down and its reference
  // released, the new one's counter up and its reference taken (no Save).
  // Before the row is added only the member changes: Add counts it.
  void SetClassQuantity(CDBAttribute* attribute);
  // Copies the clustering cedents of `source`'s clustering row, with their
  // literals, into this row's task. False when either task lacks its
  // clustering row or a copy failed; copies made before stay.
  [[nodiscard]] bool CopyDefinitionFrom(const CDBTask& source);

  // The cedents of every type (tdMCCedentD).
  DBChildList<CDBMCCedentSettings>& Cedents() { return m_cedents; }

private:
  friend DBTableRow;
  friend DBTaskProcedureRow;

  int32_t m_targetClusterMin = 2;
  int32_t m_targetClusterMax = 2;
  CDBAttribute* m_classAttribute = nullptr;
  int32_t m_freqTotalMin = 10;
  int32_t m_freqClusterMin = 1;
  bool m_ratioMaxTest = false;
  double m_ratioMax = 1.0;
  bool m_freqQualityMinTest = false;
  double m_freqQualityMin = 0.9;
  CDBObjectList* m_algorithmType = nullptr;
  CDBObjectList* m_distanceType = nullptr;
  CDBObjectList* m_linkageType = nullptr;
  int32_t m_iterationCountMax = 5;
  int32_t m_clusterCountMax = 1000;
  int32_t m_generationClusterCountTotal = 0;
  int32_t m_randSeedInit = 0;
  DBChildList<CDBMCCedentSettings> m_cedents;

public:
  // The attribute the row counts and holds in its task.
  static constexpr auto kAttribute = &CDBTaskMC::m_classAttribute;
};

class CSortDBTaskMCArray : public DBTableArray<CDBTaskMC> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
