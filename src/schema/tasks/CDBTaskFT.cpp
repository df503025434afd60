/*
 * Stores the 4ft parameters of a task, chooses the code rows for a new row, and copies quantifiers
 * from another task's 4ft row. Quantifiers are the only definition rows this row lists, so the
 * copy is a single call with no step table. The parameters themselves are left as this row has
 * them.
 */
#include "schema/tasks/CDBTaskFT.h"

#include "core/files/AppLog.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTQuantifierSettings.h"

namespace zelkor {

std::span<const ColumnSpec> CDBTaskFT::OwnColumns() {
  using Row = CDBTaskFT;
  // PrimeCheckMinLen is a Boolean switch despite its name, and IncludeSymetric is spelled this way
  // in both the column and the member. The strings are the stored column names, so renaming a
  // member must not change them.
  static constexpr ColumnSpec kColumns[] = {
      TaskColumn(),
      RefCol<&Row::m_missingsType>("MissingsTypeID", &TableOf<CDBMissingsType>),
      Col<&Row::m_prolong100A>("Prolong100A", DBColumnType::Boolean),
      Col<&Row::m_prolong100S>("Prolong100S", DBColumnType::Boolean),
      Col<&Row::m_prolongSameFreqCoefficient>("ProlongSameFreqCoefficient", DBColumnType::Boolean),
      Col<&Row::m_prolongSameFreqLiteral>("ProlongSameFreqLiteral", DBColumnType::Boolean),
      Col<&Row::m_primeCheck>("PrimeCheck", DBColumnType::Boolean),
      Col<&Row::m_primeCheckMinLen>("PrimeCheckMinLen", DBColumnType::Boolean),
      Col<&Row::m_includeSymetric>("IncludeSymetric", DBColumnType::Boolean),
      Col<&Row::m_performTest>("PerformTest", DBColumnType::Boolean),
      Col<&Row::m_paramP>("ParamP", DBColumnType::Double),
      Col<&Row::m_paramBASE>("ParamBASE", DBColumnType::Long),
      Col<&Row::m_paramBASERelativ>("ParamBASERelativ", DBColumnType::Boolean),
      Col<&Row::m_paramChiAlpha>("ParamChiAlpha", DBColumnType::Double),
      Col<&Row::m_paramBand>("ParamBand", DBColumnType::Double),
      RefCol<&Row::m_testingType>("TestingTypeID", &TableOf<CDBTestingType>),
      Col<&Row::m_testingFolds>("TestingFolds", DBColumnType::Long),
      Col<&Row::m_testingPercSplit>("TestingPercSplit", DBColumnType::Long),
  };
  return kColumns;
}

// The testing type comes from the same code list, 115, as in the ETree row, but with key 2 instead
// of 1. The other parameters keep their member initialisers.
CDBTaskFT::CDBTaskFT(int32_t id, CDBTask* task)
    : DBTaskProcedureRow(id, task), m_missingsType(FindCodeRow(111, 4)), m_testingType(FindCodeRow(115, 2)) {}

bool CDBTaskFT::CopyDefinitionFrom(const CDBTask& source) {
  const CDBTaskFT* from = ProcedureRowOf(&source);
  if (from == nullptr || m_task == nullptr) {
    LogError(
        FormatMessage("The 4ft definition of the task '%s' cannot be copied: it has no 4ft row!", {source.GetName()}));
    return false;
  }
  // Reads the member directly because the source row is const here and Quantifiers() is a
  // non-const accessor.
  return CopyFTQuantifiersToTask(*m_task, from->m_quantifiers);
}

} // namespace zelkor
