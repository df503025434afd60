/*
 * Maps exploration trees and their nodes to columns and builds the node hierarchy. Nodes refer to
 * other rows of their own table, so a load runs in two passes: first the rows with their parent
 * IDs, then the pointers and child lists.
 */
#include "schema/results/CDBETTree.h"

#include "schema/results/CDBETSplit.h"

namespace zelkor {

std::span<const ColumnSpec> CDBETTree::OwnColumns() {
  using Row = CDBETTree;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_hypothesisET>("HypothesisETID", &TableOf<CDBHypothesisET>),
      Col<&Row::m_freqQuality>("FreqQuality", DBColumnType::Long),
  };
  return kColumns;
}

std::span<const ParentLink> CDBETTree::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBETTree::m_hypothesisET, &CDBHypothesisET::Trees>()};
  return kLinks;
}

std::span<const ColumnSpec> CDBETNode::OwnColumns() {
  using Row = CDBETNode;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_tree>("ETTreeID", &TableOf<CDBETTree>),
      RefIndirectCol<&Row::m_parentNodeID>("ETParentNodeID", "ETNodeID"),
      RefCol<&Row::m_branch>("ETBranchID", &TableOf<CDBETBranch>),
      Col<&Row::m_freqQuality>("FreqQuality", DBColumnType::Long),
  };
  return kColumns;
}

// A node is listed twice: every node with a tree goes into that tree's flat list, and one with a
// parent also into the parent's children.
std::span<const ParentLink> CDBETNode::ParentLinks() {
  static constexpr ParentLink kLinks[] = {
      LinkInto<&CDBETNode::m_tree, &CDBETTree::Nodes>(),
      LinkInto<&CDBETNode::m_parentNode, &CDBETNode::ChildNodes>(),
  };
  return kLinks;
}

const IndirectRef& CDBETNode::ParentNodeRef() {
  static constexpr IndirectRef kRef = Indirect<&CDBETNode::m_parentNodeID, &CDBETNode::m_parentNode>(&MissingETreeNode);
  return kRef;
}

// The && keeps the order: a node may name a parent that is read after it, so resolving has to wait
// for the whole table and is skipped when reading fails.
bool CSortDBETNodeArray::Load() { return DBTableArray::Load() && ResolveParentNodes(); }

bool CSortDBETNodeArray::ResolveParentNodes() const {
  return ResolveParentsAndLink<&CDBETNode::m_parentNode, &CDBETNode::ChildNodes>(*this, CDBETNode::ParentNodeRef());
}

} // namespace zelkor
