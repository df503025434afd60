/*
 * Links one cluster of a stored set to its centre vectors, its child clusters and its data rows. A
 * cluster lists itself in the set's flat list and, when nested, also among its parent's children,
 * so both views have to be kept in step. Linking builds the centre from the vectors and then makes
 * the children, which repeat this for their own subtrees. Distances are measured from that centre
 * and so need the vectors linked first. The member rows are separate: they are either set directly
 * or parsed from the stored text.
 */
#include "hypotheses/CQZMCCluster.h"

#include <algorithm>
#include <memory>

#include "core/files/AppLog.h"
#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "hypotheses/CQZHypothesisMC.h"
#include "hypotheses/MCDistance.h"
#include "model/CQZObjectArray.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "schema/description/CDBCategory.h"
#include "tasks/CQZTaskMC.h"

namespace zelkor {
namespace {

CQZTaskMC* MCTaskOf(const CQZHypothesisMC* set) {
  return set == nullptr ? nullptr : dynamic_cast<CQZTaskMC*>(set->GetTask());
}

} // namespace

// Level comes first, so a root with index 5 still precedes a nested cluster with index 0; the ID
// separates clusters that agree in both. The level is found by walking up the parents, so a
// cluster needs its parent set before it is listed.
int CSortQZMCClusterOrderArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  const auto* x = static_cast<const CQZMCCluster*>(a);
  const auto* y = static_cast<const CQZMCCluster*>(b);
  const int32_t keys[][2] = {
      {x->GetLevel(), y->GetLevel()},
      {x->GetClusterRecord()->GetClusterIndex(), y->GetClusterRecord()->GetClusterIndex()},
      {IDOf(a), IDOf(b)},
  };
  for (const auto& key : keys)
    if (key[0] != key[1])
      return key[0] < key[1] ? -1 : 1;
  return 0;
}

CQZMCCluster::CQZMCCluster(CDBMCCluster* record, CQZHypothesisMC* set, CQZMCCluster* parent)
    : CDBWrap(record), m_set(set), m_parent(parent) {
  // The stored category is looked up among the categories of the task's target class, so without
  // such a class there is no lookup.
  if (const CQZTaskMC* task = MCTaskOf(set); task != nullptr && task->GetTargetClass() != nullptr)
    m_classCategory = task->GetTargetClass()->FindCategoryByRecord(record->GetClassCategory());
}

// The set must not be null here, as its detail row is read for the new record; a null parent or
// category is stored as null.
CQZMCCluster::CQZMCCluster(int32_t id, CQZHypothesisMC* set, CQZMCCluster* parent, int32_t clusterIndex, int32_t freq,
                           CQZCategory* classCategory, int32_t classFreq, double intraDistanceAvg,
                           double intraDistanceMin, double intraDistanceMax)
    : CDBWrap(std::make_unique<CDBMCCluster>(
          id, set->GetDetailRecord(), parent == nullptr ? nullptr : parent->GetClusterRecord(), clusterIndex, freq,
          classCategory == nullptr ? nullptr : classCategory->GetCategoryRecord(), classFreq, intraDistanceAvg,
          intraDistanceMin, intraDistanceMax)),
      m_set(set), m_parent(parent), m_classCategory(classCategory) {}

// Marking the rows as loaded keeps AssignToCluster from replacing them with the parsed text.
void CQZMCCluster::SetMemberRows(const std::vector<int32_t>& rows) {
  m_members = rows;
  m_membersLoaded = true;
}

// Reads numbers separated by commas and braces: "{3,17,42}" gives 3, 17 and 42. A last number
// without a closing brace runs to the end of the text. An empty text or "{}" gives no rows but
// still counts as loaded, so it is not parsed again.
bool CQZMCCluster::ParseRowIndexStr() {
  m_members.clear();
  const std::string& text = GetClusterRecord()->GetRowIndexStr();
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '{' || text[at] == '}' || text[at] == ',') {
      ++at;
      continue;
    }
    const size_t end = text.find_first_of(",}", at);
    const size_t stop = end == std::string::npos ? text.size() : end;
    m_members.push_back(StringToLong(std::string_view(text).substr(at, stop - at)));
    at = stop;
  }
  m_membersLoaded = true;
  return true;
}

// Searches from the front, so the rows need no order; before they are loaded nothing is found.
bool CQZMCCluster::ContainsRow(int32_t row) const {
  return std::find(m_members.begin(), m_members.end(), row) != m_members.end();
}

// Counts the steps up to the root: 0 for a root, 1 for its child.
int32_t CQZMCCluster::GetLevel() const {
  int32_t level = 0;
  for (const CQZMCCluster* up = m_parent; up != nullptr; up = up->m_parent)
    ++level;
  return level;
}

// K-means keeps every cluster, and a hierarchical result is its roots. The default covers
// bisection, where a split cluster is replaced by its parts, and also a cluster without a set or a
// known algorithm.
bool CQZMCCluster::IsFinal() const {
  switch (m_set == nullptr ? 0 : m_set->GetAlgorithmTypeID()) {
    case kMCAlgorithmKMeans: return true;
    case kMCAlgorithmHierarchical: return IsTopLevel();
    default: return IsLeaf();
  }
}

double CQZMCCluster::DistanceTo(const CDoubleArray& values, const MCAttributeSet& literals,
                                int32_t distanceTypeID) const {
  return ComputeMCDistance(values, m_centre, literals, distanceTypeID);
}

// Stored indexes start at 0 and the shown ones at 1: the child with index 2 of the root with index
// 0 is "1.3".
std::string CQZMCCluster::GetPathName() const {
  std::string path = m_parent == nullptr ? std::string() : m_parent->GetPathName();
  if (!path.empty())
    path += ".";
  return path + std::to_string(GetClusterRecord()->GetClusterIndex() + 1);
}

// For example "1.3: Size= 40; {young, high}", with one value per centre vector in list order.
std::string CQZMCCluster::GetText() const {
  std::string values;
  for (int32_t at = 0; at < m_vectors.GetSize(); ++at)
    values += (at > 0 ? ", " : "") + m_vectors.GetVector(at)->GetValueText();
  return GetPathName() + ": Size= " + std::to_string(GetClusterRecord()->GetFreq()) + "; {" + values + "}";
}

// The child clusters with their subtrees and then the vectors go before the cluster's own row,
// which stays if one of them fails.
bool CQZMCCluster::Remove() {
  // The children are listed by the set, which lets go of each at its Remove.
  return RemoveAndDestroyAll(m_children) && RemoveAndDestroyAll(m_vectors) && CDBWrap::Remove();
}

bool CQZMCCluster::IsRegistered() const { return m_set != nullptr && m_set->GetClusters().IndexOfElement(this) != -1; }

void CQZMCCluster::Register() {
  if (m_set != nullptr)
    ListIn(m_set->GetClusters());
  if (m_parent != nullptr)
    ListIn(m_parent->m_children);
  CDBWrap::Register();
}

// Undoes both listings made by Register; an entry left in either list would outlast the cluster's
// registration.
void CQZMCCluster::Unregister() {
  if (m_set != nullptr)
    UnlistFrom(m_set->GetClusters());
  if (m_parent != nullptr)
    UnlistFrom(m_parent->m_children);
  CDBWrap::Unregister();
}

bool CQZMCCluster::LinkAfterLoad() { return CDBWrap::LinkAfterLoad() && LinkVectors() && LinkChildren(); }

bool CQZMCCluster::LinkVectors() {
  CQZTaskMC* task = MCTaskOf(m_set);
  for (CDBMCVectorI* row : GetClusterRecord()->Vectors().Snapshot()) {
    auto* literal = task == nullptr ? nullptr
                                    : static_cast<CQZMCLiteralSettings*>(
                                          task->GetCedentSettingsArray().FindLiteralSettings(row->GetLiteral()));
    // A vector whose attribute cannot be found, or a cluster without a clustering task, fails the
    // whole link.
    if (literal == nullptr) {
      LogError("The centre vector " + std::to_string(row->GetID()) + " of the cluster " +
               std::to_string(GetClusterRecord()->GetID()) + " names no clustering attribute of its task.");
      return false;
    }
    if (!LinkAndHandOver(std::make_unique<CQZMCVector>(row, this, literal)))
      return false;
  }
  // Built afresh from the listed vectors rather than from the rows, so that the n-th value of the
  // centre belongs to the n-th vector of the list.
  m_centre = CDoubleArray();
  for (int32_t at = 0; at < m_vectors.GetSize(); ++at)
    m_centre.Add(m_vectors.GetVector(at)->GetValue());
  return true;
}

bool CQZMCCluster::LinkChildren() {
  for (CDBMCCluster* row : GetClusterRecord()->ChildClusters().Snapshot())
    if (!LinkAndHandOver(std::make_unique<CQZMCCluster>(row, m_set, this)))
      return false;
  return true;
}

bool CQZMCCluster::GetTagValue(std::string& text, std::string_view name) {
  // "Name" gives the full text with path, size and centre values, the same as a tag without a
  // name.
  if (name.empty() || EqualsNoCase(name, "Name")) {
    text = GetText();
    return true;
  }
  if (EqualsNoCase(name, "IsTopLevel")) {
    text = IsTopLevel() ? "Y" : "N";
    return true;
  }
  if (EqualsNoCase(name, "ClusterLevel")) {
    text = std::to_string(GetLevel());
    return true;
  }
  return CDBWrap::GetTagValue(text, name);
}

bool CQZMCCluster::GetTagArray(TagArray*& array, std::string_view name) {
  CTagQZObjectArrayMap map("MtbExport.QZMCCluster.Array");
  (void)map.Add("MCVector", &m_vectors);
  (void)map.Add("MCCluster", &m_children);
  return map.Lookup(name, array);
}

// A nested cluster adds its parent to the objects the base reports; a root adds nothing.
bool CQZMCCluster::GetReferencedObjects(CQZObjectArray& list) {
  (void)CDBWrap::GetReferencedObjects(list);
  if (m_parent != nullptr)
    (void)list.Append(m_parent);
  return true;
}

} // namespace zelkor
