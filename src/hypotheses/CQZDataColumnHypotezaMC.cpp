/*
 * Computes, for one row at a time, which cluster of a hypothesis the row belongs to.
 * PrepareVariant gathers the literal settings, weights, cluster positions and cards, and seeds the
 * generator. GetVariantValue then turns the row into a vector of category positions and lets the
 * hypothesis choose the cluster. The vector, the attribute list and the literal set share one
 * order, that of the literals.
 */
#include "hypotheses/CQZDataColumnHypotezaMC.h"

#include <cmath>

#include "core/arrays/CDoubleArray.h"
#include "core/values/Numbers.h"
#include "db/CDBObjectList.h"
#include "hypotheses/CQZHypothesisMC.h"
#include "hypotheses/CQZMCCluster.h"
#include "model/description/CQZValue.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBMCLiteralSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskMC.h"
#include "tasks/CQZMCLiteralSettings.h"
#include "tasks/CQZTaskMC.h"

namespace zelkor {

namespace {

// Each literal's Weight divided by the sum of the Weights; unchanged when
// they sum to 0.
void NormaliseMCColumnWeights(const std::vector<CQZMCLiteralSettings*>& literals) {
  // Weights 1 and 3 become 0.25 and 0.75. They are read from the records, not from earlier shares,
  // so preparing again gives the same result.
  std::vector<double> weights;
  for (const CQZMCLiteralSettings* literal : literals)
    weights.push_back(literal->GetLiteralRecord()->GetWeight());
  double sum = 0;
  const std::vector<double> shares = SharesOfSum(weights, sum);
  for (size_t i = 0; i < literals.size(); ++i)
    literals[i]->SetNormalizedWeight(sum == 0 ? weights[i] : shares[i]);
}

} // namespace

int32_t CQZDataColumnHypotezaMC::GetDistanceTypeID() const {
  const CDBTaskMC* settings = m_task == nullptr ? nullptr : m_task->GetProcedureRecord();
  const CDBObjectList* type = settings == nullptr ? nullptr : settings->GetDistanceType();
  return type == nullptr ? -1 : type->GetID();
}

bool CQZDataColumnHypotezaMC::PrepareVariant() {
  m_hypothesis = dynamic_cast<CQZHypothesisMC*>(GetSourceHypothesis());
  m_task = m_hypothesis == nullptr ? nullptr : dynamic_cast<CQZTaskMC*>(m_hypothesis->GetTask());
  // A non-null task implies a non-null hypothesis, so testing the task is enough before the
  // hypothesis is used.
  if (m_task == nullptr || !m_hypothesis->GetLiteralSettings(m_literals))
    return false;
  NormaliseMCColumnWeights(m_literals);
  m_clusteredAttributes.clear();
  std::vector<const MCLiteralView*> views;
  for (CQZMCLiteralSettings* literal : m_literals) {
    if (literal->GetAttribute() == nullptr)
      return false;
    // One entry per literal, repeats included, so that the row's positions line up with the views
    // built beside it.
    m_clusteredAttributes.push_back(literal->GetAttribute());
    AddAttribute(literal->GetAttribute());
    views.push_back(literal);
  }
  m_clusterPositions = CPtrLongMap<CQZMCCluster>("clusters");
  const CSortQZMCClusterOrderArray& clusters = m_hypothesis->GetClusters();
  for (int32_t i = 0; i < clusters.GetSize(); ++i)
    (void)m_clusterPositions.Add(clusters.GetCluster(i), i + 1); // always true
  m_clusterPositions.SetEnabled(true);
  AddAttribute(m_task->GetTargetClass());
  if (!PrepareAttributeCards())
    return false;
  // The category shares of the distances are read from the cards.
  m_literalSet = MCAttributeSet(std::move(views));
  // A fixed seed restarts the same random sequence at each preparation.
  m_random.RandomInit(m_task->GetTaskRecord()->GetID());
  return true;
}

bool CQZDataColumnHypotezaMC::GetVariantValue(CQZValue& value, int32_t row) {
  // Set first, so that the exits without positions or without a cluster leave NULL and still
  // report success.
  value.SetNull(true);
  std::vector<double> positions;
  if (!CQZAttribute::GetRowPositions(row, m_clusteredAttributes, positions))
    return true;
  const int32_t distanceType = GetDistanceTypeID();
  double norm = 0;
  for (double x : positions)
    norm += x * x;
  norm = std::sqrt(norm);
  CDoubleArray values;
  // For the cosine distance the vector is scaled to length 1: positions 3 and 4 have the norm 5
  // and become 0.6 and 0.8. A zero vector is passed on unscaled, which avoids a division by zero.
  for (double x : positions)
    values.Add(distanceType == static_cast<int32_t>(MCDistanceType::Cosinus) && norm != 0 ? x / norm : x);
  double distance = 0;
  const CQZMCCluster* cluster =
      m_hypothesis->AssignToCluster(row, values, distance, m_literalSet, distanceType, m_random);
  if (cluster != nullptr)
    SetInteger(value, m_clusterPositions.Lookup(cluster));
  return true;
}

} // namespace zelkor
