// A decision tree of an exploration-tree forest while the decision rules
// are built: the nodes chosen so far and the branches still to be placed.
// A partial tree is copied when a branch offers alternative child splits;
// complete trees are judged by their correct count, partial ones by an
// optimistic bound. Nothing here touches the metabase.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelkor {

class CGenerovaniETNode;
class CGenerovaniETTree;
class CQZETBranch;
class CQZHypothesisET;

// A branch still to be placed in a tree, under a parent node (none for a
// branch of the root split).
struct SETNodeParams {
  CGenerovaniETTree* tree = nullptr;
  CGenerovaniETNode* parent = nullptr;
  CQZETBranch* branch = nullptr;
};

class CGenerovaniETNode {
public:
  CGenerovaniETNode(int32_t id, CGenerovaniETTree* tree, CGenerovaniETNode* parent, CQZETBranch* branch)
      : m_id(id), m_tree(tree), m_parent(parent), m_branch(branch) {}

  int32_t GetID() const { return m_id; }
  CGenerovaniETTree* GetTree() const { return m_tree; }
  CGenerovaniETNode* GetParent() const { return m_parent; }
  CQZETBranch* GetBranch() const { return m_branch; }
  const std::vector<CGenerovaniETNode*>& GetChildren() const { return m_children; }
  bool IsRoot() const { return m_parent == nullptr; }
  int32_t GetLevel() const;

private:
  friend class CGenerovaniETTree;

  int32_t m_id;
  CGenerovaniETTree* m_tree;
  CGenerovaniETNode* m_parent;
  CQZETBranch* m_branch;
  int32_t m_correct = -1;
  int32_t m_optimistic = -1;
  std::vector<CGenerovaniETNode*> m_children;
};

class CGenerovaniETTree {
public:
  CGenerovaniETTree(int32_t id, CQZHypothesisET* hypothesis) : m_id(id), m_hypothesis(hypothesis) {
    m_pending.reserve(30);
  }

  int32_t GetID() const { return m_id; }
  CQZHypothesisET* GetHypothesis() const { return m_hypothesis; }
  const std::string& GetLineage() const { return m_lineage; }
  std::vector<SETNodeParams>& Pending() { return m_pending; }
  const std::vector<SETNodeParams>& Pending() const { return m_pending; }
  const std::vector<std::unique_ptr<CGenerovaniETNode>>& GetNodes() const { return m_nodes; }
  int32_t GetCorrectCount() const { return m_correct; }
  int32_t GetOptimisticCount() const { return m_optimistic; }

  // A new node (the counter's next ID) for the branch under the parent,
  // appended to the nodes and to the parent's children.
  CGenerovaniETNode* AttachNode(int32_t& nodeCounter, CGenerovaniETNode* parent, CQZETBranch* branch);
  // A copy with the next tree ID and new node IDs, its pending records
  // pointing at its own nodes; `copyOfFollow` receives the copy of `follow`.
  std::unique_ptr<CGenerovaniETTree> Clone(int32_t& treeCounter, int32_t& nodeCounter, const CGenerovaniETNode* follow,
                                           CGenerovaniETNode** copyOfFollow) const;
  // Rows classified correctly: the class rows of every leaf.
  int32_t ComputeCorrectCount();
  // A bound for every completion of the partial tree.
  int32_t ComputeOptimisticCount();
  // "ID: <id>, Depth: <d>, Nodes: {<level>}<attribute>, ...".
  std::string GetText() const;

private:
  void CopyNode(const CGenerovaniETNode& source, CGenerovaniETNode* parentCopy, int32_t& nodeCounter,
                const CGenerovaniETNode* follow, CGenerovaniETNode** copyOfFollow);

  int32_t m_id;
  CQZHypothesisET* m_hypothesis;
  std::vector<SETNodeParams> m_pending;
  int32_t m_correct = -1;
  int32_t m_optimistic = 0;
  std::string m_lineage;
  std::vector<std::unique_ptr<CGenerovaniETNode>> m_nodes; // in creation order
};

} // namespace zelkor
