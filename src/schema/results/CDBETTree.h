// The exploration trees of an ETree result: a tree (tiETTree) lists its
// nodes (tiETNode); each node stands for a branch of the decision tree and
// lists its child nodes. The parent node is kept as an ID while the nodes
// load and is resolved by the node table's own load once all are read.
#pragma once

#include <cstdint>
#include <span>

#include "db/CDBObject.h"
#include "db/CDBObjectOrder.h"
#include "schema/results/CDBHypothesisET.h"
#include "schema/results/ETResultRow.h"

namespace zelkor {

class CDBETBranch;
class CDBETNode;

inline constexpr DBTableInfo kTiETTree{"tiETTree", 573, 3};
inline constexpr DBTableInfo kTiETNode{"tiETNode", 574, 3};

class CDBETTree : public ETResultRow<CDBETTree, CDBObjectOrder> {
public:
  static constexpr const DBTableInfo& kTable = kTiETTree;
  static constexpr bool kTakesNewKey = true;
  static std::span<const ColumnSpec> OwnColumns();
  // Into the trees of its ET row.
  static std::span<const ParentLink> ParentLinks();

  CDBETTree() = default;
  CDBETTree(int32_t id, CDBHypothesisET* hypothesisET, int32_t ord)
      : ETResultRow(id, ord), m_hypothesisET(hypothesisET) {}

  CDBHypothesis* GetHypothesis() const { return m_hypothesisET == nullptr ? nullptr : m_hypothesisET->GetHypothesis(); }
  DBChildList<CDBETNode>& Nodes() { return m_nodes; }
  CDBHypothesisET* GetHypothesisET() const { return m_hypothesisET; }
  int32_t GetFreqQuality() const { return m_freqQuality; }
  void SetFreqQuality(int32_t freqQuality) { m_freqQuality = freqQuality; }

private:
  friend DBTableRow;

  CDBHypothesisET* m_hypothesisET = nullptr;
  int32_t m_freqQuality = 0;
  DBChildList<CDBETNode> m_nodes;
};

class CSortDBETTreeArray : public DBTableArray<CDBETTree> {
public:
  using DBTableArray::DBTableArray;
};

class CDBETNode : public ETResultRow<CDBETNode, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTiETNode;
  static constexpr bool kTakesNewKey = true;
  static std::span<const ColumnSpec> OwnColumns();
  // Into the nodes of its tree and, once resolved, the children of its
  // parent node.
  static std::span<const ParentLink> ParentLinks();
  // The parent node, resolved after the whole node table is read.
  static const IndirectRef& ParentNodeRef();

  CDBETNode() = default;
  // A node of `tree` under `parent` (null: a root node) for `branch`.
  CDBETNode(int32_t id, CDBETTree* tree, CDBETNode* parent, CDBETBranch* branch)
      : ETResultRow(id), m_tree(tree), m_parentNodeID(parent == nullptr ? -1 : parent->GetID()), m_branch(branch),
        m_parentNode(parent) {}

  CDBHypothesis* GetHypothesis() const { return m_tree == nullptr ? nullptr : m_tree->GetHypothesis(); }

  DBChildList<CDBETNode>& ChildNodes() { return m_childNodes; }
  CDBETTree* GetTree() const { return m_tree; }
  CDBETNode* GetParentNode() const { return m_parentNode; }
  int32_t GetParentNodeID() const { return m_parentNodeID; }
  CDBETBranch* GetBranch() const { return m_branch; }
  int32_t GetFreqQuality() const { return m_freqQuality; }
  void SetFreqQuality(int32_t freqQuality) { m_freqQuality = freqQuality; }

private:
  friend DBTableRow;
  friend class CSortDBETNodeArray;

  CDBETTree* m_tree = nullptr;
  int32_t m_parentNodeID = -1;
  CDBETBranch* m_branch = nullptr;
  int32_t m_freqQuality = 0;
  CDBETNode* m_parentNode = nullptr;
  DBChildList<CDBETNode> m_childNodes;
};

class CSortDBETNodeArray : public DBTableArray<CDBETNode> {
public:
  using DBTableArray::DBTableArray;
  // The rows, then ResolveParentNodes; false when either fails.
  [[nodiscard]] bool Load() override;
  // Resolves every node's parent node and lists the node under it; -1 and
  // an unknown 0 leave the node a root. False, reported, for any other ID
  // that names no node: the nodes after it stay unresolved.
  [[nodiscard]] bool ResolveParentNodes() const;
};

} // namespace zelkor
