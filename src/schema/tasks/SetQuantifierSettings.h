// The common form of the quantifiers of the SD4ft (tdDFQuantifier) and
// Ac4ft (tdAFQuantifier) tasks: a quantifier type, the frequencies it is
// evaluated on (its source type), the comparison, a value type and the
// parameters. The rows of a task are listed at its procedure row. A row
// class names its three code-list columns and their tables:
//
//   static constexpr std::string_view kTypeColumn = "DFQuantifierTypeID";
//   using TypeTable = CDBDFQuantifierType;  // and kSource..., kValueType...
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "db/CDBObjectList.h"
#include "db/CDBObjectOrder.h"
#include "db/DBTableUnit.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

template <class Self, class ProcedureRow>
class DBSetQuantifierSettings : public DBTableRow<Self, CDBObjectOrder> {
  using Row = DBTableRow<Self, CDBObjectOrder>;
  using Settings = DBSetQuantifierSettings;

public:
  DBSetQuantifierSettings() = default;
  // A new quantifier: ValuePar 5, ParamP 0.9, the other parameters 0, not
  // the primary measure, normalisation bounds 0..1, Notice "-".
  DBSetQuantifierSettings(int32_t id, CDBTask* task, CDBObjectList* quantifierType, CDBObjectList* sourceType,
                          CDBObjectList* compareType, CDBObjectList* valueType, int32_t ord)
      : Row(id, ord), m_task(task), m_quantifierType(quantifierType), m_sourceType(sourceType),
        m_compareType(compareType), m_valueType(valueType) {}

  static std::span<const ColumnSpec> OwnColumns() {
    static constexpr ColumnSpec kColumns[] = {
        RefCol<&Settings::m_task>("TaskID", &TableOf<CDBTask>),
        RefCol<&Settings::m_quantifierType>(Self::kTypeColumn, &TableOf<typename Self::TypeTable>),
        RefCol<&Settings::m_sourceType>(Self::kSourceColumn, &TableOf<typename Self::SourceTable>),
        RefCol<&Settings::m_compareType>("CompareTypeID", &TableOf<CDBCompareType>),
        Col<&Settings::m_valuePar>("ValuePar", DBColumnType::Double),
        RefCol<&Settings::m_valueType>(Self::kValueTypeColumn, &TableOf<typename Self::ValueTypeTable>),
        Col<&Settings::m_paramP>("ParamP", DBColumnType::Double),
        Col<&Settings::m_paramAlfa>("ParamAlfa", DBColumnType::Double),
        Col<&Settings::m_paramBeta>("ParamBeta", DBColumnType::Double),
        Col<&Settings::m_paramDelta>("ParamDelta", DBColumnType::Double),
        Col<&Settings::m_primaryIM>("PrimaryIM", DBColumnType::Boolean),
        Col<&Settings::m_primaryIMNormalize>("PrimaryIMNormalize", DBColumnType::Boolean),
        Col<&Settings::m_primaryIMNormalizeMin>("PrimaryIMNormalizeMin", DBColumnType::Double),
        Col<&Settings::m_primaryIMNormalizeMax>("PrimaryIMNormalizeMax", DBColumnType::Double),
        Col<&Settings::m_notice>("Notice", DBColumnType::Memo),
    };
    return kColumns;
  }

  // A new quantifier of `task` with every value of this one; not added.
  std::unique_ptr<Self> Clone(CDBTask* task) const {
    auto copy = std::make_unique<Self>(Row::NewID(), task, m_quantifierType, m_sourceType, m_compareType, m_valueType,
                                       this->GetOrd());
    CopyColumnValues(const_cast<Settings&>(*this), *copy, OwnColumns(),
                     {"TaskID", Self::kTypeColumn, Self::kSourceColumn, "CompareTypeID", Self::kValueTypeColumn});
    return copy;
  }

  // Into (out of) the quantifier list of the task's procedure row, when the
  // task has one.
  void LinkToParent() override {
    Row::LinkToParent();
    if (ProcedureRow* procedureRow = ProcedureRow::ProcedureRowOf(m_task))
      procedureRow->Quantifiers().Add(static_cast<Self*>(this));
  }
  void UnlinkFromParent() override {
    if (ProcedureRow* procedureRow = ProcedureRow::ProcedureRowOf(m_task))
      procedureRow->Quantifiers().Remove(static_cast<Self*>(this));
    Row::UnlinkFromParent();
  }
  // Refused while the task has hypotheses, unless it is being deleted; told
  // in a box unless "Quiet", never logged.
  bool CanDelete(const WindowContext* context = nullptr) override {
    if (m_task == nullptr || m_task->IsBeingDeleted() || m_task->Hypotheses().IsEmpty())
      return true;
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          "Cannot remove quantifier(s) from task, when there are some hypotheses generated!");
  }
  bool IsValid() const override { return Row::IsValid() && m_task != nullptr && m_task->IsValid(); }
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override {
    return owner == nullptr || (m_task != nullptr && m_task->BelongsTo(owner, throughParents));
  }
  bool BelongsToSet(const CDBObject* set) const override {
    return set == nullptr || (m_task != nullptr && m_task->BelongsToSet(set));
  }

  CDBTask* GetTask() const { return m_task; }
  CDBObjectList* GetQuantifierType() const { return m_quantifierType; }
  CDBObjectList* GetSourceType() const { return m_sourceType; }
  CDBObjectList* GetCompareType() const { return m_compareType; }
  CDBObjectList* GetValueType() const { return m_valueType; }
  double GetValuePar() const { return m_valuePar; }
  void SetValuePar(double value) { m_valuePar = value; }
  double GetParamP() const { return m_paramP; }
  double GetParamAlfa() const { return m_paramAlfa; }
  double GetParamBeta() const { return m_paramBeta; }
  double GetParamDelta() const { return m_paramDelta; }
  void SetParams(double valuePar, double p, double alfa, double beta, double delta) {
    m_valuePar = valuePar;
    m_paramP = p;
    m_paramAlfa = alfa;
    m_paramBeta = beta;
    m_paramDelta = delta;
  }
  bool GetPrimaryIM() const { return m_primaryIM; }
  void SetPrimaryIM(bool primary) { m_primaryIM = primary; }
  bool GetPrimaryIMNormalize() const { return m_primaryIMNormalize; }
  double GetPrimaryIMNormalizeMin() const { return m_primaryIMNormalizeMin; }
  double GetPrimaryIMNormalizeMax() const { return m_primaryIMNormalizeMax; }
  void SetPrimaryIMNormalize(bool normalize, double min, double max) {
    m_primaryIMNormalize = normalize;
    m_primaryIMNormalizeMin = min;
    m_primaryIMNormalizeMax = max;
  }
  const std::string& GetNotice() const { return m_notice; }
  void SetNotice(std::string notice) { m_notice = std::move(notice); }

private:
  CDBTask* m_task = nullptr;
  CDBObjectList* m_quantifierType = nullptr;
  CDBObjectList* m_sourceType = nullptr;
  CDBObjectList* m_compareType = nullptr;
  double m_valuePar = 5.0;
  CDBObjectList* m_valueType = nullptr;
  double m_paramP = 0.9;
  double m_paramAlfa = 0;
  double m_paramBeta = 0;
  double m_paramDelta = 0;
  bool m_primaryIM = false;
  bool m_primaryIMNormalize = false;
  double m_primaryIMNormalizeMin = 0;
  double m_primaryIMNormalizeMax = 1;
  std::string m_notice = "-";
};

// Copies each quantifier of `quantifiers` into `target`; false, keeping the
// copies added before, at the first whose Add fails (that copy is dropped).
template <class Settings>
[[nodiscard]] bool CopySetQuantifiersToTask(CDBTask& target, const DBChildList<Settings>& quantifiers) {
  for (const Settings* quantifier : quantifiers.Snapshot())
    if (AddNewRow(quantifier->Clone(&target)) == nullptr)
      return false;
  return true;
}

} // namespace zelkor
