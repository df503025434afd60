/*
 * Stores the clustering parameters of a task, gives a new row its algorithm, distance and linkage
 * types and a time-based seed, and copies cedents from another task's clustering row. The class
 * attribute is a counted reference, so it is changed through its setter and not by plain
 * assignment.
 */
#include "schema/tasks/CDBTaskMC.h"

#include "core/files/AppLog.h"
#include "core/values/DateTime.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/MCCedentCopy.h"

namespace zelkor {

std::span<const ColumnSpec> CDBTaskMC::OwnColumns() {
  using Row = CDBTaskMC;
  static constexpr ColumnSpec kColumns[] = {
      TaskColumn(),
      Col<&Row::m_targetClusterMin>("TargetClusterMin", DBColumnType::Long),
      Col<&Row::m_targetClusterMax>("TargetClusterMax", DBColumnType::Long),
      RefCol<&Row::m_classAttribute>("ClassQuantityID", &TableOf<CDBAttribute>),
      Col<&Row::m_freqTotalMin>("FreqTotalMin", DBColumnType::Long),
      Col<&Row::m_freqClusterMin>("FreqClusterMin", DBColumnType::Long),
      Col<&Row::m_ratioMaxTest>("IntraExtraDistanceRatioMaxTestFlag", DBColumnType::Boolean),
      Col<&Row::m_ratioMax>("IntraExtraDistanceRatioMax", DBColumnType::Double),
      Col<&Row::m_freqQualityMinTest>("FreqQualityMinTestFlag", DBColumnType::Boolean),
      Col<&Row::m_freqQualityMin>("FreqQualityMin", DBColumnType::Double),
      RefCol<&Row::m_algorithmType>("MCAlgorithmTypeID", &TableOf<CDBMCAlgorithmType>),
      RefCol<&Row::m_distanceType>("MCDistanceTypeID", &TableOf<CDBMCDistanceType>),
      RefCol<&Row::m_linkageType>("MCLinkageTypeID", &TableOf<CDBMCLinkageType>),
      Col<&Row::m_iterationCountMax>("IterationCountMax", DBColumnType::Long),
      Col<&Row::m_clusterCountMax>("ClusterCountMax", DBColumnType::Long),
      Col<&Row::m_generationClusterCountTotal>("GenerationClusterCountTotal", DBColumnType::Long),
      Col<&Row::m_randSeedInit>("RandSeedInit", DBColumnType::Long),
  };
  return kColumns;
}

// The seed varies with the time of creation. With a 32-bit unsigned tick count, the shift by 2
// leaves at most 1073741823, so the cast to int32_t cannot turn negative; 4000000000 ticks give
// 1000000000. Rows created within the same block of four ticks get equal seeds.
CDBTaskMC::CDBTaskMC(int32_t id, CDBTask* task)
    : DBTaskProcedureRow(id, task), m_algorithmType(FindCodeRow(148, 1)), m_distanceType(FindCodeRow(149, 1)),
      m_linkageType(FindCodeRow(155, 3)), m_clusterCountMax(500),
      m_randSeedInit(static_cast<int32_t>(GetTickCount() >> 2)) {}

void CDBTaskMC::SetClassQuantity(CDBAttribute* attribute) {
  // Passes the member and the owning task together so that the attribute's count and the task's
  // reference move with the pointer.
  MoveAttributeRef(*this, m_classAttribute, attribute, m_task);
}

bool CDBTaskMC::CopyDefinitionFrom(const CDBTask& source) {
  CDBTaskMC* sourceRow = ProcedureRowOf(&source);
  if (sourceRow == nullptr || m_task == nullptr) {
    LogError(FormatMessage("The clustering definition of the task '%s' cannot be copied: it has no clustering row!",
                           {source.GetName()}));
    return false;
  }
  // Hands over only the cedents; the class attribute, the cluster limits and the seed are not
  // assigned from the source row here.
  return CopyMCCedentsToTask(*m_task, sourceRow->Cedents());
}

} // namespace zelkor
