// Tasks of a reverse case (rmRMTaskInCase): a task the bred data must
// satisfy, with the wanted numbers of hypotheses, its weight and tolerance,
// and the numbers the last evolution reached.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "db/DBTableUnit.h"
#include "schema/reverse/CDBRMCase.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

inline constexpr DBTableInfo kRmRMTaskInCase{"rmRMTaskInCase", 703};

class CDBRMTaskInCase : public DBTableRow<CDBRMTaskInCase, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kRmRMTaskInCase;
  static std::span<const ColumnSpec> OwnColumns();
  // The task counts the cases that use it.
  static std::span<const CountedRef> CountedRefs();
  // Listed by its case.
  static std::span<const ParentLink> ParentLinks();

  CDBRMTaskInCase() = default;
  // No targets (-1), weight 1, no tolerance, nothing reached yet.
  CDBRMTaskInCase(int32_t id, CDBRMCase* rmCase, CDBTask* task);

  // A new, unattached copy for `target` (may be null) under the next free
  // key: targets, weight, tolerance and description, nothing reached yet.
  std::unique_ptr<CDBRMTaskInCase> Clone(CDBRMCase* target) const;
  // Nothing reached yet: -1 and -1.0, in memory only (the caller saves).
  void ResetRealCounts();

  // The case and the task set and valid.
  bool IsValid() const override;

  // Without a set TRUE, else as its case answers.
  bool BelongsToSet(const CDBObject* set) const override;

  CDBRMCase* GetCase() const { return m_case; }
  CDBTask* GetTask() const { return m_task; }
  int32_t GetTargetHypothesisCountMin() const { return m_targetCountMin; }
  int32_t GetTargetHypothesisCountMax() const { return m_targetCountMax; }
  double GetWeight() const { return m_weight; }
  double GetTolerance() const { return m_tolerance; }
  int32_t GetRealHypothesisCount() const { return m_realCount; }
  double GetRealHypothesisCountWeight() const { return m_realCountWeight; }
  void SetRealHypothesisCount(int32_t count, double weight) {
    m_realCount = count;
    m_realCountWeight = weight;
  }

private:
  friend DBTableRow;

  CDBRMCase* m_case = nullptr;
  CDBTask* m_task = nullptr;
  int32_t m_targetCountMin = 0;
  int32_t m_targetCountMax = 0;
  double m_weight = 0.0;
  double m_tolerance = 0.0;
  int32_t m_realCount = 0;
  double m_realCountWeight = 0.0;
  std::string m_description;
};

class CSortDBRMTaskInCaseArray : public DBTableArray<CDBRMTaskInCase> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
