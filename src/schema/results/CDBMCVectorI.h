// Centre vector entries (tiMCVectorI): the centre value of a cluster for one
// clustered attribute setting (tdMCLiteralD) of its task.
#pragma once

#include <cstdint>
#include <span>

#include "db/DBUnitRules.h"
#include "schema/results/MCResultRow.h"

namespace zelkor {

class CDBMCCluster;
class CDBMCLiteralSettings;

inline constexpr DBTableInfo kTiMCVectorI{"tiMCVectorI", 580, 3};

class CDBMCVectorI : public MCResultRow<CDBMCVectorI> {
public:
  static constexpr const DBTableInfo& kTable = kTiMCVectorI;
  static std::span<const ColumnSpec> OwnColumns();
  // Into the vector list of its cluster.
  static std::span<const ParentLink> ParentLinks();

  CDBMCVectorI() = default;
  // A new entry with the value 0.
  CDBMCVectorI(int32_t id, CDBMCCluster* cluster, CDBMCLiteralSettings* literal);

  CDBHypothesis* GetHypothesis() const;
  CDBMCCluster* GetCluster() const { return m_cluster; }
  CDBMCLiteralSettings* GetLiteral() const { return m_literal; }
  double GetValuePar() const { return m_valuePar; }
  void SetValuePar(double value) { m_valuePar = value; }

private:
  CDBMCCluster* m_cluster = nullptr;
  CDBMCLiteralSettings* m_literal = nullptr;
  double m_valuePar = 0;
};

class CSortDBMCVectorIArray : public DBTableArray<CDBMCVectorI> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
