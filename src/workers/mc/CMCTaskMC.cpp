#include "workers/mc/CMCTaskMC.h"

#include <cmath>
#include <memory>
#include <set>
#include <unordered_map>

#include "core/DateTime.h"
#include "core/Numbers.h"
#include "hypotheses/CMCCetnost.h"
#include "hypotheses/CQZHypothesisMC.h"
#include "schema/tasks/CDBTaskMC.h"
#include "tasks/CQZTaskMC.h"
#include "tasks/GenerationLog.h"
#include "workers/mc/CMCAlgorithmShell.h"
#include "workers/mc/MCVectorOps.h"

namespace zelkor {
namespace {

// The stored clusters of one set by the algorithm's clusters they store.
using StoredMCClusters = std::unordered_map<const CMCClusterGenerovani*, CQZMCCluster*>;

CQZCategory* ClassCategoryOf(const CQZAttribute* classAttribute, int32_t index) {
  if (classAttribute == nullptr || index < 0 || index >= classAttribute->GetCategoryCount())
    return nullptr;
  return classAttribute->Categories().GetCategory(index);
}

// One stored cluster with its vectors; false when a row was not added (the
// objects made stay with the set for its removal).
bool StoreMCCluster(CQZHypothesisMC& set, const CMCClusterGenerovani& source, const CQZAttribute* classAttribute,
                    bool memberTrees, const std::vector<CQZMCLiteralSettings*>& attributeSet,
                    StoredMCClusters& stored) {
  const auto parent = stored.find(source.GetParent());
  auto cluster = std::make_unique<CQZMCCluster>(
      CDBMCCluster::NewID(), &set, parent == stored.end() ? nullptr : parent->second, source.GetIndex(),
      source.GetSize(), ClassCategoryOf(classAttribute, source.GetClassCategory()), source.GetClassFrequency(),
      source.GetIntraDistanceAvg(), source.GetIntraDistanceMin(), source.GetIntraDistanceMax());
  if (memberTrees) {
    cluster->SetMemberRows(source.GetMemberRows());
    std::string text;
    source.BuildRowIndexText(text);
    cluster->GetClusterRecord()->SetRowIndexStr(std::move(text));
  }
  if (!cluster->Add())
    return false;
  CQZMCCluster* added = cluster.release(); // the set's list owns it
  stored[&source] = added;
  bool allAdded = true;
  for (size_t i = 0; i < attributeSet.size(); ++i) {
    auto vector = std::make_unique<CQZMCVector>(added, attributeSet[i]);
    const CDoubleArray& centre = source.GetCentre();
    vector->SetValue(static_cast<int32_t>(i) < centre.GetSize() ? centre.GetAt(static_cast<int32_t>(i)) : 0);
    if (vector->Add())
      (void)vector.release(); // the cluster's list owns it
    else
      allAdded = false;
  }
  return allAdded;
}

// Hierarchical clustering keeps two tables of every pair of rows.
constexpr int32_t kMCHierarchicalRowLimit = 5000;
// Attributes correlated at least this strongly are worth a notice.
constexpr double kMCStrongCorrelation = 0.9;

std::string MCCedentTypeName(const CQZMCCedentSettings& cedent) {
  const CDBCedentType* type = cedent.GetCedentRecord()->GetCedentType();
  return type == nullptr ? std::string() : type->GetName();
}

std::string MCAttributeName(const CQZAttribute* attribute) {
  return attribute == nullptr ? std::string() : attribute->GetName();
}

} // namespace

CMCTaskMC::CMCTaskMC(CQZTaskMC* core) : CMCTask(core), m_core(core) {}

bool CMCTaskMC::AcceptsClusterSet(const CMCAlgorithmShell& algorithm, const CMCCetnost& statistics,
                                  int32_t nCond) const {
  const CDBTaskMC* row = m_core->GetProcedureRecord();
  if (nCond < row->GetFreqTotalMin())
    return false;
  if (row->GetRatioMaxTest() && CompareDoubles(statistics.GetAverageValue(), row->GetRatioMax()) > 0)
    return false;
  for (const CMCClusterGenerovani* cluster : algorithm.GetFinalClusters())
    if (cluster->GetSize() < row->GetFreqClusterMin())
      return false;
  return !(row->GetFreqQualityMinTest() && m_core->GetTargetClass() != nullptr &&
           CompareDoubles(statistics.GetClassMatchRatio(), row->GetFreqQualityMin()) < 0);
}

bool CMCTaskMC::StoreClusterSet(const CMCAlgorithmShell& algorithm, int32_t nCond,
                                const std::vector<CQZFTCedent*>& condition,
                                const std::vector<CQZMCLiteralSettings*>& attributeSet, int32_t nRows) {
  CMCCetnost statistics;
  algorithm.FillStatistics(statistics, nCond);
  const CQZAttribute* classAttribute = m_core->GetTargetClass();
  if (classAttribute != nullptr) {
    algorithm.GetStoredClusters().AssignClassCategories(*classAttribute, nRows);
    int32_t matches = 0;
    (void)algorithm.GetClassMatchCount(matches);
    statistics.SetClassMatchCount(matches);
  }
  if (!AcceptsClusterSet(algorithm, statistics, nCond))
    return false;

  const uint32_t start = GetTickCount();
  auto set = std::make_unique<CQZHypothesisMC>(m_core, nCond, statistics.GetClassMatchCount(),
                                               statistics.GetExtraDistanceAvgW(),
                                               m_core->GetHypotheses().GetSize() + 1);
  set->GetStatistics().CopyFrom(statistics);
  set->GetHypothesisRecord()->SetWeight(statistics.GetAverageValue());
  // A set whose own rows were refused is dropped: nothing of it counts.
  if (!set->Add()) {
    if (set->IsRegistered() && !set->Remove())
      (void)set.release(); // still listed: the task's list keeps it
    return false;
  }
  CQZHypothesisMC* added = set.release(); // the task's list owns it
  auto dropSet = [added] {
    if (added->Remove())
      delete added;
    return false;
  };
  if (!condition.empty() && !added->GetCedent(HypothesisPosition::Condition).CopyFromGenerated(condition))
    return dropSet();
  StoredMCClusters stored;
  bool allAdded = true;
  for (const CMCClusterGenerovani* cluster : algorithm.GetStoredClusters())
    allAdded = StoreMCCluster(*added, *cluster, classAttribute, algorithm.KeepsMemberTrees(), attributeSet, stored) &&
               allAdded;
  CDBTaskMC* row = m_core->GetProcedureRecord();
  row->SetGenerationClusterCountTotal(row->GetGenerationClusterCountTotal() + added->GetClusters().GetSize());
  if (!allAdded)
    return dropSet();
  if (!added->GetHypothesisRecord()->SetValid(true))
    return dropSet();
  m_storeTime += GetTickCount() - start;
  WriteGenerovaniLogRaw("\t\t\t\t\t\tHypothesis (" + std::to_string(added->GetHypothesisRecord()->GetID()) +
                        "): VERIFIED");
  WriteGenerovaniLogEmptyLine();
  return true;
}

bool CMCTaskMC::Refuse(const std::string& text, CQZValidator& validator) {
  m_core->AddGenerationMessage(text, validator);
  return validator.IsSilent();
}

bool CMCTaskMC::CheckGenerovani(CQZValidator& validator) {
  const bool silent = validator.IsSilent();
  if (!CMCTask::CheckGenerovani(validator) && !silent)
    return false;
  const CSortQZMCCedentSettingsOrderArray& cedents = m_core->GetCedentSettingsArray();
  for (int32_t at = 0; at < cedents.GetSize(); ++at)
    if (!CheckMCCedent(*cedents.GetCedent(at), validator) && !silent)
      return false;
  if (!CheckClusteringParameters(validator) && !silent)
    return false;
  if (silent)
    AddCorrelationNotices(validator);
  return true;
}

bool CMCTaskMC::CheckMCCedent(const CQZMCCedentSettings& cedent, CQZValidator& validator) {
  const auto& literals = cedent.GetLiterals();
  int32_t attributes = 0;
  for (int32_t at = 0; at < literals.GetSize(); ++at)
    attributes += literals.GetLiteral(at)->GetAttribute() == nullptr ? 0 : 1;
  if (attributes < cedent.GetCedentRecord()->GetMinLen() &&
      !Refuse("There is not enough attributes in " + MCCedentTypeName(cedent) + " '" +
                  cedent.GetCedentRecord()->GetName() + "'!",
              validator))
    return false;
  bool passed = true;
  for (int32_t at = 0; at < literals.GetSize(); ++at)
    if (!CheckMCLiteral(cedent, *static_cast<const CQZMCLiteralSettings*>(literals.GetLiteral(at)), validator)) {
      passed = false;
      if (!validator.IsSilent())
        return false;
    }
  return passed;
}

bool CMCTaskMC::CheckMCLiteral(const CQZMCCedentSettings& cedent, const CQZMCLiteralSettings& literal,
                               CQZValidator& validator) {
  CQZAttribute* attribute = literal.GetAttribute();
  if (attribute == nullptr) {
    m_core->AddGenerationMessage("No attribute selected for " + MCCedentTypeName(cedent) + "!", validator);
    return false;
  }
  if (!attribute->CheckBeforeBuild(validator, m_core->GetTaskRecord()->GetID()))
    return false;
  // Reported without the validator: a caller counting its errors does not
  // see these, yet the literal fails.
  if (attribute->GetCategoryCount() <= 1) {
    m_core->AppendGenerationMessage("Attribute '" + attribute->GetName() +
                                    "' have less than 2 categories! Exclude it from clustering.");
    return false;
  }
  if (CompareDoubles(literal.GetLiteralRecord()->GetWeight(), 0) <= 0) {
    m_core->AppendGenerationMessage("Attribute '" + attribute->GetName() + "' weight must be greater than zero!");
    return false;
  }
  return true;
}

bool CMCTaskMC::CheckClusteringParameters(CQZValidator& validator) {
  const CDBTaskMC* row = m_core->GetProcedureRecord();
  const CQZDataTable* matrix = m_core->GetDataMatrix();
  const int32_t rows = matrix == nullptr ? 0 : matrix->GetDataTableRecord()->GetRecordCount();
  const CDBObjectList* algorithm = row->GetAlgorithmType();
  bool passed = true;
  auto check = [&](bool failed, const std::string& text) {
    if (!failed)
      return true;
    passed = false;
    return Refuse(text, validator);
  };
  if (!check(algorithm != nullptr && algorithm->GetID() == kMCAlgorithmHierarchical && rows > kMCHierarchicalRowLimit,
             "Hierarchical agglomerative clustering is principially limited up to " +
                 std::to_string(kMCHierarchicalRowLimit) + " rows in a data set!"))
    return false;
  const CQZAttribute* target = m_core->GetTargetClass();
  if (!check(target != nullptr && target->GetCategoryCount() < 2,
             "An optional target class must have at least two categories!"))
    return false;
  const CSortQZMCCedentSettingsOrderArray& cedents = m_core->GetCedentSettingsArray();
  std::vector<const CQZAttribute*> attributes;
  int32_t minimum = 0;
  for (int32_t at = 0; at < cedents.GetSize(); ++at) {
    const auto& literals = cedents.GetCedent(at)->GetLiterals();
    for (int32_t i = 0; i < literals.GetSize(); ++i)
      attributes.push_back(literals.GetLiteral(i)->GetAttribute());
    minimum += cedents.GetCedent(at)->GetCedentRecord()->GetMinLen();
  }
  if (!check(attributes.size() < 2, "There must be at least two attributes for clustering!"))
    return false;
  if (!check(std::max(minimum, 1) < 2, "Effective minimal number of attributes could not be less than two!"))
    return false;
  // The literal settings in cedent order compare with every later one, so
  // the first equal pair in that order is the one named.
  for (size_t i = 0; i < attributes.size(); ++i) {
    const auto later = std::find(attributes.begin() + static_cast<std::ptrdiff_t>(i) + 1, attributes.end(),
                                 attributes[i]);
    if (attributes[i] != nullptr && later != attributes.end()) {
      if (!check(true, "Duplicite entries for attribute '" + MCAttributeName(attributes[i]) + "' found!"))
        return false;
      break;
    }
  }
  if (!check(row->GetFreqTotalMin() < row->GetTargetClusterMax(),
             "Minimal number of clustered objects has to be at least equal to maximal number of clusters!"))
    return false;
  if (!check(row->GetFreqQualityMinTest() && target == nullptr,
             "Minimal matching class ratio is available only after a target attribute is set!"))
    return false;
  if (!check(row->GetTargetClusterMax() >= rows, "Maximal number of clusters must be less than the number of rows (" +
                                                     std::to_string(rows) + ") in the data matrix!"))
    return false;
  if (!check(!m_core->GetHypotheses().CanDeleteAll(nullptr), "Cannot remove results from task!"))
    return false;
  return passed;
}

void CMCTaskMC::AddCorrelationNotices(CQZValidator& validator) {
  CQZAttributeArray attributes;
  const CSortQZMCCedentSettingsOrderArray& cedents = m_core->GetCedentSettingsArray();
  for (int32_t at = 0; at < cedents.GetSize(); ++at)
    (void)cedents.GetCedent(at)->GetLiterals().CollectAttributes(attributes);
  if (attributes.IsEmpty() || !attributes.PrepareBitStrings())
    return;
  for (int32_t i = 0; i < attributes.GetSize(); ++i)
    for (int32_t j = i + 1; j < attributes.GetSize(); ++j) {
      const CQZAttribute& a = *attributes.GetAt(i);
      const CQZAttribute& b = *attributes.GetAt(j);
      const double r = AttributeCorrelation(a, b);
      if (!std::isnan(r) && std::fabs(r) >= kMCStrongCorrelation)
        validator.AddInfo("Strong correlation of " + FormatDouble(r, 3) + " between attributes '" + a.GetName() +
                          "' and '" + b.GetName() +
                          "'. Consired removing one of them from the list of attributes for clustering.");
    }
}

} // namespace zelkor
