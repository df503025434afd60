/*
 * Describes how a taTaskET row is stored, sets up a new row, and copies tree cedents between
 * tasks. The column table binds each stored name to a member, so limits, testing options and
 * generation totals all travel in the one row. The two cedent lists are child rows and stay out of
 * that table. Copying reads those lists from the source's row and hands them to the task this row
 * belongs to.
 */
#include "schema/tasks/CDBTaskET.h"

#include "schema/system/CodeLists.h"
#include "schema/tasks/ETCedentCopy.h"

namespace zelkor {

std::span<const ColumnSpec> CDBTaskET::OwnColumns() {
  using Row = CDBTaskET;
  // Each entry pairs a column name with a member and a column type; a new stored parameter needs
  // both a member and an entry here. The array is static since the caller receives only a span
  // over it.
  static constexpr ColumnSpec kColumns[] = {
      TaskColumn(),
      Col<&Row::m_treeQualityMinTest>("TreeQualityMinTestFlag", DBColumnType::Boolean),
      Col<&Row::m_treeQualityMin>("TreeQualityMin", DBColumnType::Double),
      Col<&Row::m_nodePurityMin>("NodePurityMin", DBColumnType::Double),
      Col<&Row::m_nodeFreqMin>("NodeFreqMin", DBColumnType::Long),
      Col<&Row::m_treeDepthMax>("TreeDepthMax", DBColumnType::Long),
      Col<&Row::m_performChiSqTest>("PerformChiSqTest", DBColumnType::Boolean),
      Col<&Row::m_splitSignificanceAlpha>("SplitSignificanceAlpha", DBColumnType::Double),
      Col<&Row::m_splitAttributesMax>("SplitAttributesMax", DBColumnType::Long),
      Col<&Row::m_splitLevelMax>("SplitLevelMax", DBColumnType::Long),
      Col<&Row::m_splitMaxDecreasePerLevel>("SplitMaxDecreasePerLevel", DBColumnType::Long),
      Col<&Row::m_treeCountMax>("TreeCountMax", DBColumnType::Long),
      Col<&Row::m_etTrunkCountMax>("ETTrunkCountMax", DBColumnType::Long),
      Col<&Row::m_fullDepthTreesOnly>("FullDepthTreesOnly", DBColumnType::Boolean),
      Col<&Row::m_prunePermutationFull>("ETSplitPrunePermutationFull", DBColumnType::Boolean),
      Col<&Row::m_pruneSameClassLeaves>("ETSplitPruneSameClassLeaves", DBColumnType::Boolean),
      Col<&Row::m_storeDecisionTrees>("StoreDecisionTrees", DBColumnType::Boolean),
      Col<&Row::m_storeETTrunk>("StoreETTrunk", DBColumnType::Boolean),
      Col<&Row::m_generationTreeCountTotal>("GenerationTreeCountTotal", DBColumnType::Long),
      Col<&Row::m_generationETTrunkCountTotal>("GenerationETTrunkCountTotal", DBColumnType::Long),
      RefCol<&Row::m_testingType>("TestingTypeID", &TableOf<CDBTestingType>),
      Col<&Row::m_testingFolds>("TestingFolds", DBColumnType::Long),
      Col<&Row::m_testingPercSplit>("TestingPercSplit", DBColumnType::Long),
      Col<&Row::m_testingTruePositiveCount>("TestingTruePositiveCount", DBColumnType::Long),
      Col<&Row::m_testingNotPredictedCount>("TestingNotPredictedCount", DBColumnType::Long),
  };
  return kColumns;
}

// Replaces the member default of 99 with a depth of 5 and sets a testing type, so a row built here
// differs from a default-constructed one, which keeps 99 and a null type until it is loaded.
CDBTaskET::CDBTaskET(int32_t id, CDBTask* task)
    : DBTaskProcedureRow(id, task), m_treeDepthMax(5), m_testingType(FindCodeRow(115, 1)) {}

bool CDBTaskET::CopyDefinitionFrom(const CDBTask& source) {
  CDBTaskET* from = ProcedureRowOf(&source);
  // Both pointers are dereferenced in the return below, so this test has to come first.
  if (m_task == nullptr || from == nullptr) {
    LogError(FormatMessage("The ETree definition of the task '%s' cannot be copied: it has no ETree row!",
                           {source.GetName()}));
    return false;
  }
  // The && stops at the first failure: if an attribute cedent cannot be copied, the class cedents
  // are not tried. Scalar parameters such as the depth or the tree limit are not assigned here.
  return CopyETCedentsToTask(*m_task, from->AttributeCedents()) && CopyETCedentsToTask(*m_task, from->ClassCedents());
}

} // namespace zelkor
