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
#include "schema/tasks/DBTaskQuantifierRow.h"

namespace zelkor {

template <class Self, class ProcedureRow>
class DBSetQuantifierSettings : public DBTaskQuantifierRow<Self, ProcedureRow> {
  using Quantifier = DBTaskQuantifierRow<Self, ProcedureRow>;
  using Settings = DBSetQuantifierSettings;

public:
  DBSetQuantifierSettings() { this->m_notice = "-"; }
  // A new quantifier: ValuePar 5, ParamP 0.9, the other parameters 0, not
  // the primary measure, normalisation bounds 0..1, Notice "-".
  DBSetQuantifierSettings(int32_t id, CDBTask* task, CDBObjectList* quantifierType, CDBObjectList* sourceType,
                          CDBObjectList* compareType, CDBObjectList* valueType, int32_t ord)
      : Quantifier(id, task, ord, compareType), m_quantifierType(quantifierType), m_sourceType(sourceType),
        m_valueType(valueType) {}

  static std::span<const ColumnSpec> OwnColumns() {
    static constexpr auto kColumns = JoinColumns(
        std::array{Quantifier::TaskColumn(),
                   RefCol<&Settings::m_quantifierType>(Self::kTypeColumn, &TableOf<typename Self::TypeTable>),
                   RefCol<&Settings::m_sourceType>(Self::kSourceColumn, &TableOf<typename Self::SourceTable>)},
        Quantifier::ComparisonColumns(),
        std::array{RefCol<&Settings::m_valueType>(Self::kValueTypeColumn, &TableOf<typename Self::ValueTypeTable>),
                   Col<&Settings::m_paramP>("ParamP", DBColumnType::Double),
                   Col<&Settings::m_paramAlfa>("ParamAlfa", DBColumnType::Double),
                   Col<&Settings::m_paramBeta>("ParamBeta", DBColumnType::Double),
                   Col<&Settings::m_paramDelta>("ParamDelta", DBColumnType::Double)},
        Quantifier::PrimaryIMColumns(), Quantifier::NoticeColumn());
    return kColumns;
  }

  // A new quantifier of `task` with every value of this one; not added.
  std::unique_ptr<Self> Clone(CDBTask* task) const {
    auto copy = std::make_unique<Self>(Quantifier::NewID(), task, m_quantifierType, m_sourceType, this->m_compareType,
                                       m_valueType, this->GetOrd());
    CopyColumnValues(const_cast<Settings&>(*this), *copy, OwnColumns(),
                     {"TaskID", Self::kTypeColumn, Self::kSourceColumn, "CompareTypeID", Self::kValueTypeColumn});
    return copy;
  }

  CDBObjectList* GetQuantifierType() const { return m_quantifierType; }
  CDBObjectList* GetSourceType() const { return m_sourceType; }
  CDBObjectList* GetValueType() const { return m_valueType; }
  double GetParamP() const { return m_paramP; }
  double GetParamAlfa() const { return m_paramAlfa; }
  double GetParamBeta() const { return m_paramBeta; }
  double GetParamDelta() const { return m_paramDelta; }
  void SetParams(double valuePar, double p, double alfa, double beta, double delta) {
    this->m_valuePar = valuePar;
    m_paramP = p;
    m_paramAlfa = alfa;
    m_paramBeta = beta;
    m_paramDelta = delta;
  }
  void SetNotice(std::string notice) { this->m_notice = std::move(notice); }

private:
  CDBObjectList* m_quantifierType = nullptr;
  CDBObjectList* m_sourceType = nullptr;
  CDBObjectList* m_valueType = nullptr;
  double m_paramP = 0.9;
  double m_paramAlfa = 0;
  double m_paramBeta = 0;
  double m_paramDelta = 0;
};

} // namespace zelkor
