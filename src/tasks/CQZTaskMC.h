// An MCluster task: the rows of its matrix (on a condition) clustered by
// the categories of the attributes of its clustering cedents, for every
// cluster count in a range, optionally compared with a target class
// attribute. A new task gets the condition and one cedent "Attributes".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "schema/tasks/CDBTaskMC.h"
#include "tasks/CQZMCLiteralSettings.h"
#include "tasks/ProcedureRowTask.h"

namespace zelkor {

class CQZAttribute;

class CQZTaskMC : public ProcedureRowTask<CDBTaskMC> {
public:
  static constexpr int32_t kTaskSubType = 13;

  // Over a loaded row; the target class is the attribute of its row.
  explicit CQZTaskMC(CDBTask* record);
  // A new task; nothing written before Add.
  CQZTaskMC(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix);

  CQZAttribute* GetTargetClass() const { return m_targetClass; }
  // The attribute (or none) becomes the target class: the used sets and
  // the row's persistent count follow, "TargetClass" is noted; no Save.
  void SetTargetClass(CQZAttribute* attribute);

  // Each stores a value other than the row's and notes it; no Save.
  void SetTargetClusterMin(int32_t n);
  void SetTargetClusterMax(int32_t n);
  void SetFreqTotalMin(int32_t n);
  void SetFreqClusterMin(int32_t n);
  void SetIntraExtraDistanceRatioMax(double x);
  void SetIterationCountMax(int32_t n);
  void SetClusterCountMax(int32_t n);
  void SetRandSeedInit(int32_t seed);

  using CQZTask::GetCedentSettingsArray;
  CSortQZMCCedentSettingsOrderArray& GetCedentSettingsArray() { return m_cedents; }
  const CSortQZMCCedentSettingsOrderArray& GetCedentSettingsArray() const { return m_cedents; }
  // Every cedent type shares the one list; the cedents list themselves
  // there (their Register).
  CSortQZMCCedentSettingsOrderArray& GetCedentList(int32_t) { return m_cedents; }

  // The task with its procedure row and default definition; marked valid
  // only when all of it exists.
  [[nodiscard]] bool Add() override;
  // The cedents (with their literals) and the procedure row, then the
  // task's Remove.
  [[nodiscard]] bool Remove() override;
  // The task's arrays, then "MCAntecedentD".
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  // The target class alone (the matrix is not listed).
  bool GetReferencedObjects(CQZObjectArray& list) override;
  // The target class is counted in the used sets while the task is.
  void Register() override;
  void Unregister() override;
  // The cedents, then the task's links.
  [[nodiscard]] bool LinkAfterLoad() override;
  // A copy of the task row, the condition, the procedure row (seed and
  // counts included) and the cedents; null when a step failed.
  CQZTask* Clone() override;
  // The task's rebinding, the clustering literals, then the target class
  // by name; the steps done before a failure stay.
  [[nodiscard]] bool RebindToMatrix(CQZDataTable& matrix, COutputASCII& report) override;
  // The partial cedents, then the clustering cedents and their literals.
  [[nodiscard]] bool RenumberSettingsOrder() override;
  // The task's reset, then the cluster count in memory (saved with the
  // next Save).
  [[nodiscard]] bool ResetGenerationState() override;
  void WriteTaskParameters(COutputASCII& report) override;

private:
  // Over a copied row not yet added.
  explicit CQZTaskMC(std::unique_ptr<CDBTask> record);
  [[nodiscard]] bool AddDefaultDefinition();
  [[nodiscard]] bool LinkDefinition();
  // The target class into (out of) the used sets.
  void CountTargetClass(bool counted);
  // A changed value stored by `store` and noted under `column`.
  template <class Value, class Store>
  void SetParameter(std::string_view column, Value current, Value value, Store store);

  CQZAttribute* m_targetClass = nullptr;
  // The target class is in the used sets (between Register and Unregister).
  bool m_targetCounted = false;
  CSortQZMCCedentSettingsOrderArray m_cedents;
};

} // namespace zelkor
