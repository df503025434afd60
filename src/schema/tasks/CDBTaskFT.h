// 4ft (also DAd) procedure rows (taTaskFT): the parameters only that procedure has for
// one task, and the lists of its definition rows.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObjectList.h"
#include "schema/tasks/DBTaskProcedureRow.h"

namespace zelkor {

class CDBFTQuantifierSettings;

inline constexpr DBTableInfo kTaTaskFT{"taTaskFT", 204, 2};

class CDBTaskFT : public DBTaskProcedureRow<CDBTaskFT, TaskProcedure::FT> {
public:
  static constexpr const DBTableInfo& kTable = kTaTaskFT;
  static std::span<const ColumnSpec> OwnColumns();

  CDBTaskFT() = default;
  // A new row of `task` with the defaults of a new row.
  CDBTaskFT(int32_t id, CDBTask* task);

  CDBObjectList* GetMissingsType() const { return m_missingsType; }
  bool GetProlong100A() const { return m_prolong100A; }
  bool GetProlong100S() const { return m_prolong100S; }
  bool GetProlongSameFreqCoefficient() const { return m_prolongSameFreqCoefficient; }
  bool GetProlongSameFreqLiteral() const { return m_prolongSameFreqLiteral; }
  bool GetPrimeCheck() const { return m_primeCheck; }
  bool GetPrimeCheckMinLen() const { return m_primeCheckMinLen; }
  bool GetIncludeSymetric() const { return m_includeSymetric; }
  bool GetPerformTest() const { return m_performTest; }
  double GetParamP() const { return m_paramP; }
  int32_t GetParamBASE() const { return m_paramBASE; }
  bool GetParamBASERelativ() const { return m_paramBASERelativ; }
  double GetParamChiAlpha() const { return m_paramChiAlpha; }
  double GetParamBand() const { return m_paramBand; }
  CDBObjectList* GetTestingType() const { return m_testingType; }
  int32_t GetTestingFolds() const { return m_testingFolds; }
  int32_t GetTestingPercSplit() const { return m_testingPercSplit; }
  // The two 100 % extension switches (no Save).
  void SetProlong100(bool antecedent, bool succedent) {
    m_prolong100A = antecedent;
    m_prolong100S = succedent;
  }
  // Stores the missings type when it differs (no Save, no counter).
  void SetMissingsType(CDBObjectList* type) { m_missingsType = type; }
  // No Save.
  void SetIncludeSymetric(bool include) { m_includeSymetric = include; }

  // Copies the 4ft quantifiers of the source task's 4ft row into this row's
  // task. False, logged, when the source has no 4ft row; false at the first
  // failed copy, keeping the copies made before.
  [[nodiscard]] bool CopyDefinitionFrom(const CDBTask& source);

  // The 4ft quantifiers (tdFTQuantifier).
  DBChildList<CDBFTQuantifierSettings>& Quantifiers() { return m_quantifiers; }

private:
  friend DBTableRow;
  friend DBTaskProcedureRow;

  CDBObjectList* m_missingsType = nullptr;
  bool m_prolong100A = true;
  bool m_prolong100S = true;
  bool m_prolongSameFreqCoefficient = true;
  bool m_prolongSameFreqLiteral = true;
  bool m_primeCheck = false;
  bool m_primeCheckMinLen = true;
  bool m_includeSymetric = true;
  bool m_performTest = true;
  double m_paramP = 0.9;
  int32_t m_paramBASE = 0;
  bool m_paramBASERelativ = true;
  double m_paramChiAlpha = 0.05;
  double m_paramBand = 0.05;
  CDBObjectList* m_testingType = nullptr;
  int32_t m_testingFolds = 10;
  int32_t m_testingPercSplit = 66;
  DBChildList<CDBFTQuantifierSettings> m_quantifiers;
};

class CSortDBTaskFTArray : public DBTableArray<CDBTaskFT> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
