/*
 * Grows, copies and scores partial decision trees. A tree owns its nodes in creation order, parent
 * before child, and both counting functions rely on that order by walking it backwards. Pending
 * records name branches not yet placed: a copy redirects them to its own nodes, and the optimistic
 * count adds their rows. Tree and node IDs come from counters the caller passes in.
 */
#include "hypotheses/CGenerovaniETTree.h"

#include <algorithm>

#include "hypotheses/CQZHypothesisET.h"

namespace zelkor {

int32_t CGenerovaniETNode::GetLevel() const { return m_branch->GetLevel(); }

CGenerovaniETNode* CGenerovaniETTree::AttachNode(int32_t& nodeCounter, CGenerovaniETNode* parent, CQZETBranch* branch) {
  m_nodes.push_back(std::make_unique<CGenerovaniETNode>(nodeCounter++, this, parent, branch));
  CGenerovaniETNode* node = m_nodes.back().get();
  if (parent != nullptr)
    parent->m_children.push_back(node);
  return node;
}

std::unique_ptr<CGenerovaniETTree> CGenerovaniETTree::Clone(int32_t& treeCounter, int32_t& nodeCounter,
                                                            const CGenerovaniETNode* follow,
                                                            CGenerovaniETNode** copyOfFollow) const {
  auto copy = std::make_unique<CGenerovaniETTree>(treeCounter++, m_hypothesis);
  // The nearest ancestor comes first: a copy of tree 7 whose own lineage is "3:1" gets "7:3:1".
  copy->m_lineage = std::to_string(m_id) + (m_lineage.empty() ? "" : ":" + m_lineage);
  copy->m_pending = m_pending;
  for (SETNodeParams& record : copy->m_pending)
    record.tree = copy.get();
  // Starting from the roots copies depth first, so the node order can differ from the source, but
  // each parent still comes before its children.
  for (const auto& node : m_nodes)
    if (node->IsRoot())
      copy->CopyNode(*node, nullptr, nodeCounter, follow, copyOfFollow);
  return copy;
}

void CGenerovaniETTree::CopyNode(const CGenerovaniETNode& source, CGenerovaniETNode* parentCopy, int32_t& nodeCounter,
                                 const CGenerovaniETNode* follow, CGenerovaniETNode** copyOfFollow) {
  CGenerovaniETNode* node = AttachNode(nodeCounter, parentCopy, source.m_branch);
  // The copied records still point at the source's nodes; each is redirected once its parent has a
  // copy. Records without a parent, those of the root split, keep null.
  for (SETNodeParams& record : m_pending)
    if (record.parent == &source)
      record.parent = node;
  if (&source == follow && copyOfFollow != nullptr)
    *copyOfFollow = node;
  for (const CGenerovaniETNode* child : source.m_children)
    CopyNode(*child, node, nodeCounter, follow, copyOfFollow);
}

int32_t CGenerovaniETTree::ComputeCorrectCount() {
  if (m_nodes.empty())
    return m_correct = m_hypothesis->GetClassCounts().GetCorrect();
  m_correct = 0;
  // Children stand after their parents: walking back, each node is
  // complete before it passes its count up.
  for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
    CGenerovaniETNode& node = **it;
    if (node.m_correct == -1)
      node.m_correct = node.m_branch->GetFreqClass();
    if (node.m_parent == nullptr)
      m_correct += node.m_correct;
    else
      node.m_parent->m_correct =
          node.m_parent->m_correct == -1 ? node.m_correct : node.m_parent->m_correct + node.m_correct;
  }
  return m_correct;
}

int32_t CGenerovaniETTree::ComputeOptimisticCount() {
  // -1 means that no child has reported yet. Resetting it lets the bound be computed again after
  // nodes or pending branches have changed.
  for (const auto& node : m_nodes)
    node->m_optimistic = -1;
  if (m_nodes.empty()) {
    const CETCetnost& counts = m_hypothesis->GetClassCounts();
    // With nothing placed, the pending branches could still classify every row correctly, so all
    // rows are the bound; with nothing pending the count is exact.
    return m_optimistic = m_pending.empty() ? counts.GetCorrect() : counts.GetAll();
  }
  m_optimistic = 0;
  for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
    CGenerovaniETNode& node = **it;
    if (node.m_optimistic == -1)
      node.m_optimistic = node.m_branch->GetFreqClass();
    // A pending branch counts with all its rows, as if each were classified correctly: a node
    // without children, with 40 class rows and a pending branch of 30 rows, gives 70.
    for (const SETNodeParams& record : m_pending)
      if (record.parent == &node)
        node.m_optimistic += record.branch->GetFreqBranch();
    if (node.m_parent == nullptr)
      m_optimistic += node.m_optimistic;
    else
      node.m_parent->m_optimistic =
          node.m_parent->m_optimistic == -1 ? node.m_optimistic : node.m_parent->m_optimistic + node.m_optimistic;
  }
  // The sum stops at the first record with a parent, so the branches of the root split have to
  // stand at the front of the pending list.
  for (const SETNodeParams& record : m_pending) {
    if (record.parent != nullptr)
      break;
    m_optimistic += record.branch->GetFreqBranch();
  }
  return m_optimistic;
}

std::string CGenerovaniETTree::GetText() const {
  int32_t deepest = 0;
  std::string nodes;
  for (const auto& node : m_nodes) {
    deepest = std::max(deepest, node->GetLevel() + 1);
    nodes += (nodes.empty() ? "{" : ", {") + std::to_string(node->GetLevel() + 1) + "}" +
             node->m_branch->GetSplit()->GetAttributeName();
  }
  return "ID: " + std::to_string(m_id) + ", Depth: " + std::to_string(m_nodes.empty() ? 1 : deepest) +
         ", Nodes: " + nodes;
}

} // namespace zelkor
