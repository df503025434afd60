/*
 * Turns a stored clustering into an object that can be counted, shown, sorted and asked for the
 * cluster of a data row. Linking makes the root clusters, each of which links its own vectors and
 * children, and all of them list themselves in the set's one flat list; the statistics are read
 * from that list last. Counts and texts walk the same list, and which clusters are final depends
 * on the task's algorithm. The attribute list comes from the first root and is cached until the
 * set is linked again.
 */
#include "hypotheses/CQZHypothesisMC.h"

#include <algorithm>

#include "core/files/AppLog.h"
#include "core/values/CRandMother.h"
#include "core/values/Numbers.h"
#include "hypotheses/HypothesisTexts.h"
#include "hypotheses/MCDistance.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "hypotheses/CQZMCCluster.h"
#include "schema/results/CDBHypothesisMC.h"
#include "schema/results/CDBMCCluster.h"
#include "schema/tasks/CDBTaskMC.h"
#include "tasks/CQZTaskMC.h"

namespace zelkor {
namespace {

// A missing setting counts as -1, so it sorts before any Order from 0 up.
int32_t MCSettingOrd(const CQZMCLiteralSettings* literal) {
  return literal == nullptr ? -1 : literal->GetLiteralRecord()->GetOrd();
}

// Compares instead of subtracting, because a difference of two int32_t values can overflow.
int MCCompareInts(int32_t a, int32_t b) { return a == b ? 0 : (a < b ? -1 : 1); }

} // namespace

CQZHypothesisMC::CQZHypothesisMC(CDBHypothesis* record, CQZTaskTop* task)
    : DetailRowHypothesis(record, task, HypothesisResult::MC) {}

// The detail row refers to the hypothesis row, so it is made in a callback that receives that row.
CQZHypothesisMC::CQZHypothesisMC(CQZTaskTop* task, int32_t freq, int32_t freqClass, double extraDistanceAvgW,
                                 int32_t number)
    : DetailRowHypothesis(task, number, [&](CDBHypothesis* row) {
        return std::make_unique<CDBHypothesisMC>(CDBHypothesisMC::NewID(), row, freq, freqClass, extraDistanceAvgW);
      }) {}

CQZHypothesisMC::~CQZHypothesisMC() = default;

// The 0 for a missing task, row or type equals none of the kMCAlgorithm constants: AssignToCluster
// then finds no cluster, and IsFinal falls back to the leaves.
int32_t CQZHypothesisMC::GetAlgorithmTypeID() const {
  const auto* task = dynamic_cast<const CQZTaskMC*>(GetTask());
  const CDBTaskMC* row = task == nullptr ? nullptr : task->GetProcedureRecord();
  const CDBObjectList* type = row == nullptr ? nullptr : row->GetAlgorithmType();
  return type == nullptr ? 0 : type->GetID();
}

// Fills the cache on first use and returns a reference to it. Clusters listed after that do not
// change the cached list; only LinkAfterLoad resets it. Entries can be null, so callers check each
// one.
const std::vector<CQZMCLiteralSettings*>& CQZHypothesisMC::LiteralSettings() const {
  if (!m_literalsBuilt) {
    m_literals.clear();
    for (int32_t at = 0; at < m_clusters.GetSize(); ++at) {
      const CQZMCCluster* cluster = m_clusters.GetCluster(at);
      if (!cluster->IsTopLevel())
        continue;
      for (int32_t v = 0; v < cluster->GetVectors().GetSize(); ++v)
        m_literals.push_back(cluster->GetVectors().GetVector(v)->GetLiteralSettings());
      // One root is enough. Without the break, 3 roots with 4 vectors each would give 12
      // attributes instead of 4.
      break;
    }
    // Before the clusters are there the list is not final.
    m_literalsBuilt = !m_clusters.IsEmpty();
  }
  return m_literals;
}

bool CQZHypothesisMC::GetLiteralSettings(std::vector<CQZMCLiteralSettings*>& list) const {
  list = LiteralSettings();
  return !list.empty();
}

int32_t CQZHypothesisMC::GetAttributeCount() const { return static_cast<int32_t>(LiteralSettings().size()); }

template <class Test>
static int32_t CountMCClusters(const CSortQZMCClusterOrderArray& clusters, Test test) {
  int32_t count = 0;
  for (int32_t at = 0; at < clusters.GetSize(); ++at)
    count += test(*clusters.GetCluster(at)) ? 1 : 0;
  return count;
}

int32_t CQZHypothesisMC::CountTopLevelClusters() const {
  return CountMCClusters(m_clusters, [](const CQZMCCluster& c) { return c.IsTopLevel(); });
}

int32_t CQZHypothesisMC::CountLeafClusters() const {
  return CountMCClusters(m_clusters, [](const CQZMCCluster& c) { return c.IsLeaf(); });
}

int32_t CQZHypothesisMC::CountFinalClusters() const {
  return CountMCClusters(m_clusters, [](const CQZMCCluster& c) { return c.IsFinal(); });
}

// Appends without clearing, so the caller passes an empty list if the result is to tell whether
// this set has final clusters.
bool CQZHypothesisMC::GetFinalClusters(std::vector<CQZMCCluster*>& list) const {
  for (int32_t at = 0; at < m_clusters.GetSize(); ++at)
    if (m_clusters.GetCluster(at)->IsFinal())
      list.push_back(m_clusters.GetCluster(at));
  return !list.empty();
}

CQZMCCluster* CQZHypothesisMC::AssignToCluster(int32_t row, const CDoubleArray& values, double& distance,
                                               const MCAttributeSet& literals, int32_t distanceTypeID,
                                               CRandMother& random) {
  // Set before anything else, so that each path that returns null leaves the distance undefined.
  distance = kUndefinedValue;
  std::vector<CQZMCCluster*> finals;
  (void)GetFinalClusters(finals);
  const int32_t algorithm = GetAlgorithmTypeID();
  // Hierarchical clusters are found by their stored member rows, not by distance; the values serve
  // only to report how far the row lies from the centre. The row lists are parsed on the first
  // call and kept, so later calls go straight to the search.
  if (algorithm == kMCAlgorithmHierarchical) {
    for (int32_t at = 0; at < m_clusters.GetSize(); ++at)
      if (!m_clusters.GetCluster(at)->AreMembersLoaded())
        (void)m_clusters.GetCluster(at)->ParseRowIndexStr();
    for (CQZMCCluster* cluster : finals)
      if (cluster->ContainsRow(row)) {
        distance = cluster->DistanceTo(values, literals, distanceTypeID);
        return cluster;
      }
    return nullptr;
  }
  if (algorithm != kMCAlgorithmKMeans && algorithm != kMCAlgorithmBisection)
    return nullptr;
  std::vector<CQZMCCluster*> nearest;
  (void)CollectNearest(
      finals, [&](const CQZMCCluster& cluster) { return cluster.DistanceTo(values, literals, distanceTypeID); },
      nearest);
  if (nearest.empty())
    return nullptr;
  // The generator is asked only on a tie, so a single nearest centre leaves its sequence
  // untouched. The drawn number is used as an index and has to lie between 0 and the number of
  // tied clusters minus 1.
  CQZMCCluster* winner =
      nearest.size() == 1 ? nearest.front() : nearest[static_cast<size_t>(random.Random(static_cast<int32_t>(nearest.size())))];
  distance = winner->DistanceTo(values, literals, distanceTypeID);
  return winner;
}

// The base row is written first, as the detail row refers to it; if that fails, the detail row is
// not tried.
bool CQZHypothesisMC::Add() { return CQZHypothesis::Add() && m_detail.Add(*GetHypothesisRecord()); }

bool CQZHypothesisMC::RemoveClusters() {
  // Nested clusters are stepped over because their root removes them. One removal can take several
  // entries out of this list, so the index is clamped to the new size. With roots at 0 and 1 and
  // the children of root 1 at 3 and 4, removing root 1 leaves 2 entries, and min(1, 2) - 1 = 0 is
  // looked at next.
  for (int32_t at = m_clusters.GetSize() - 1; at >= 0;) {
    CQZMCCluster* cluster = m_clusters.GetCluster(at);
    if (!cluster->IsTopLevel()) {
      --at;
      continue;
    }
    if (!RemoveAndDestroy(cluster))
      return false;
    at = std::min(at, m_clusters.GetSize()) - 1;
  }
  return true;
}

// Rows that refer to others go first. The first failure stops the chain, and what was removed by
// then stays removed.
bool CQZHypothesisMC::Remove() { return RemoveClusters() && m_detail.Remove() && CQZHypothesis::Remove(); }

bool CQZHypothesisMC::LinkAfterLoad() {
  if (!CQZHypothesis::LinkAfterLoad())
    return false;
  CDBHypothesisMC* detail = m_detail.Get();
  if (detail == nullptr) {
    LogError("The cluster set " + std::to_string(GetHypothesisRecord()->GetID()) + " has no tiHypothesisMC row.");
    return false;
  }
  for (CDBMCCluster* row : detail->Clusters().Snapshot()) {
    // A nested cluster is made by its parent's LinkChildren; making it here too would give two
    // objects for one row.
    if (!row->IsRoot())
      continue;
    if (!LinkAndHandOver(std::make_unique<CQZMCCluster>(row, this, nullptr)))
      return false;
  }
  // The cache may date from before these clusters were listed. The statistics come last because
  // they count and read the leaves, which are complete only now.
  m_literalsBuilt = false;
  m_statistics.Prepare(*this);
  return true;
}

bool CQZHypothesisMC::GetTagValue(std::string& text, std::string_view name) {
  if (CDBHypothesisMC* detail = m_detail.Get(); detail != nullptr && !name.empty()) {
    CDBObject* referenced = nullptr;
    std::string rest;
    if (detail->ColumnValueSQL(name, text, referenced, rest))
      return true;
    // A tag that leads to a referenced object is settled there, whatever the outcome; the base is
    // asked only when the detail row offers neither a value nor an object.
    if (referenced != nullptr)
      return GetReferencedTagValue(text, name, referenced, rest);
  }
  return CQZHypothesis::GetTagValue(text, name);
}

bool CQZHypothesisMC::GetTagArray(TagArray*& array, std::string_view name) {
  if (CQZHypothesis::GetTagArray(array, name))
    return true;
  CTagQZObjectArrayMap map("MtbExport.QZHypothesisMC.Array");
  (void)map.Add("MCCluster", &m_clusters);
  return map.Lookup(name, array);
}

int32_t CQZHypothesisMC::GetLength() const { return GetAttributeCount() + CQZHypothesis::GetLength(); }

// A missing setting in the middle keeps its place: Age, a missing one and Income give "Age, ,
// Income".
std::string CQZHypothesisMC::AttributeNames() const {
  std::string names;
  for (const CQZMCLiteralSettings* literal : LiteralSettings())
    names += (names.empty() ? "" : ", ") + (literal == nullptr ? std::string() : literal->GetName());
  return names;
}

// For example, 3 final clusters over Age and Income give "3C,2A: (Age, Income)" before the
// condition is appended.
std::string CQZHypothesisMC::GetText() const {
  std::string text = std::to_string(CountFinalClusters()) + "C," + std::to_string(GetAttributeCount()) + "A: (" +
                     AttributeNames() + ")";
  HypothesisTexts::AppendConditionText(*this, text);
  return text;
}

// The wording differs from GetText: the target class, if there is one, follows the cluster count,
// and the attributes have no brackets. With a target class Risk the example reads "3C (Risk), 2A:
// Age, Income". The two counts are attribute parts, the rest is plain.
void CQZHypothesisMC::GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const {
  using namespace HypothesisTexts;
  AddAttributePart(list, key, std::to_string(CountFinalClusters()));
  AddPlainPart(list, key, "C");
  const auto* task = dynamic_cast<const CQZTaskMC*>(GetTask());
  if (task != nullptr && task->GetTargetClass() != nullptr) {
    AddPlainPart(list, key, " (");
    AddPlainPart(list, key, task->GetTargetClass()->GetName());
    AddPlainPart(list, key, ")");
  }
  AddPlainPart(list, key, ", ");
  AddAttributePart(list, key, std::to_string(GetAttributeCount()));
  AddPlainPart(list, key, "A");
  AddPlainPart(list, key, ": ");
  bool first = true;
  for (const CQZMCLiteralSettings* literal : LiteralSettings()) {
    if (!first)
      AddPlainPart(list, key, ", ");
    first = false;
    AddPlainPart(list, key, literal == nullptr ? std::string() : literal->GetName());
  }
  AddConditionParts(*this, list, key);
}

int CQZHypothesisMC::CompareForSort(const CQZHypothesis& other) const {
  const auto* theirs = dynamic_cast<const CQZHypothesisMC*>(&other);
  // A hypothesis of another kind compares as equal.
  if (theirs == nullptr)
    return 0;
  if (const int order = MCCompareInts(CountFinalClusters(), theirs->CountFinalClusters()))
    return order;
  if (const int order = MCCompareInts(m_clusters.GetSize(), theirs->m_clusters.GetSize()))
    return order;
  const std::vector<CQZMCLiteralSettings*>& mine = LiteralSettings();
  const std::vector<CQZMCLiteralSettings*>& their = theirs->LiteralSettings();
  // Only the pairs both lists have are compared; the lengths decide after that. With equal cluster
  // counts, Orders 1, 4 come before 1, 4, 7 by length, while 1, 5 comes after 1, 4, 7 because 5 >
  // 4 in the second pair.
  for (size_t i = 0; i < std::min(mine.size(), their.size()); ++i)
    if (const int order = MCCompareInts(MCSettingOrd(mine[i]), MCSettingOrd(their[i])))
      return order;
  return MCCompareInts(static_cast<int32_t>(mine.size()), static_cast<int32_t>(their.size()));
}

// Adds the clustering attributes to what the base collects; the result is true whatever the base
// returned.
bool CQZHypothesisMC::CollectAttributes(Borrowing<CSortQZDataColumnNameArray>& columns) const {
  (void)CQZHypothesis::CollectAttributes(columns);
  for (const CQZMCLiteralSettings* literal : LiteralSettings())
    CollectColumnOf(literal == nullptr ? nullptr : literal->GetAttribute(), columns);
  return true;
}

// The statistics are counting's own; reading them from a loaded set needs the
// set, so that one step of CMCCetnost is defined here, above the kernel.
void CMCCetnost::Prepare(const CQZHypothesisMC& set) {
  // The count is set before the loop below fills the slots, and both use the same leaf test, so
  // the indexes run from 0 to the count minus 1.
  SetClusterCount(set.CountLeafClusters());
  if (const CDBHypothesisMC* row = set.GetDetailRecord()) {
    m_objectCount = row->GetFreq();
    m_classMatchCount = row->GetFreqClass();
    m_extraDistanceAvgW = row->GetExtraDistanceAvgW();
  }
  // Advances on leaves only, so inner clusters leave no gaps: a root followed by its two leaves
  // fills slots 0 and 1.
  int32_t index = 0;
  const CSortQZMCClusterOrderArray& clusters = set.GetClusters();
  for (int32_t at = 0; at < clusters.GetSize(); ++at)
    if (const CQZMCCluster* cluster = clusters.GetCluster(at); cluster->IsLeaf()) {
      const CDBMCCluster* row = cluster->GetClusterRecord();
      (void)SetCluster(index++, row->GetFreq(), row->GetIntraDistanceAvg(), row->GetIntraDistanceMin(),
                       row->GetIntraDistanceMax());
    }
}

} // namespace zelkor
