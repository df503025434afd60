// The objects over the detail rows of an exploration-tree result: splits
// and their branches (the AND-OR tree of alternatives), stored trees with
// their nodes, decision rules (trunks) and stored rules. The hypothesis
// owns every split, tree, trunk and rule; a split owns its branches, a tree
// its nodes; the other lists only point.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/CDBWrap.h"
#include "model/TagArray.h"

namespace zelkor {

class CDBETBranch;
class CDBETNode;
class CDBETRule;
class CDBETSplit;
class CDBETTree;
class CDBETTrunk;
class COutputASCII;
class CQZAttribute;
class CQZCategory;
class CQZETLiteralSettings;
class CQZHypothesisET;
class CQZETBranch;

// A list of tree objects as the export templates see it; it borrows the
// list, owning or not.
template <class List>
class ETTagList final : public TagArray {
public:
  explicit ETTagList(const List& list) : m_list(list) {}
  int32_t GetTagSize() const override { return static_cast<int32_t>(m_list.size()); }
  CQZObject* GetTagElement(int32_t index) const override { return &*m_list[static_cast<size_t>(index)]; }

private:
  const List& m_list;
};

// What every tree object answers the export templates: its text as "Name"
// (or an empty name), the row's columns for any other name.
class CQZETObject : public CDBWrap {
public:
  using CDBWrap::CDBWrap;
  virtual std::string GetText() const = 0;
  bool GetTagValue(std::string& text, std::string_view name) override;

protected:
  // The array of the map `mapTag` registered under the name; the map
  // holds the arrays given (none for a class without child arrays).
  static bool LookupTagArray(const char* mapTag, std::initializer_list<std::pair<std::string_view, TagArray*>> arrays,
                             std::string_view name, TagArray*& array);
};

// Position of a category in its attribute's category list; -1 when absent.
int32_t ETCategoryPosition(const CQZAttribute* attribute, const CQZCategory* category);
// The name of a category, or "?" without one.
std::string ETCategoryName(const CQZCategory* category);

class CQZETSplit final : public CQZETObject {
public:
  CQZETSplit(CDBETSplit* row, CQZHypothesisET* hypothesis, CQZETBranch* parentBranch);
  ~CQZETSplit() override;

  // The literal setting of the row among the task's attribute cedents,
  // then a branch per branch row, each building its child splits. False
  // (logged) when the setting is not the task's or a child fails.
  [[nodiscard]] bool LinkAfterLoad() override;
  // Deletes the branches' rows (their child splits first), then its own.
  [[nodiscard]] bool Remove() override;

  CDBETSplit* GetRow() const { return m_row; }
  CQZHypothesisET* GetHypothesis() const { return m_hypothesis; }
  CQZETBranch* GetParentBranch() const { return m_parentBranch; }
  CQZETLiteralSettings* GetLiteral() const { return m_literal; }
  CQZAttribute* GetAttribute() const;
  std::string GetAttributeName() const;
  const std::vector<std::unique_ptr<CQZETBranch>>& GetBranches() const { return m_branches; }
  CQZETBranch* FindBranch(const CDBETBranch* row) const;
  int32_t GetLevel() const;

  std::string GetLabel() const;
  std::string GetText() const override;
  // "IsTopLevel": "Y" for a root split, else "N".
  bool GetTagValue(std::string& text, std::string_view name) override;
  // "ETBranch": its branches.
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  // Among its parent branch's child splits, or a root split of the
  // hypothesis.
  bool IsRegistered() const override;
  // After the base's: the parent branch and the ET literal setting.
  bool GetReferencedObjects(CQZObjectArray& list) override;
  // Full-depth trees under the split: the product over its branches.
  double CountPotentialTrees() const;
  // The deepest split level reachable under the split.
  int32_t GetDeepestLevel() const;
  // The split's two lines of the forest drawing, then its branches'.
  void DrawTree(COutputASCII& output) const;
  // The guides in front of its lines; empty for a root split.
  std::string GetDrawPrefix() const;

private:
  CDBETSplit* m_row;
  CQZHypothesisET* m_hypothesis;
  CQZETBranch* m_parentBranch;
  CQZETLiteralSettings* m_literal = nullptr;
  std::vector<std::unique_ptr<CQZETBranch>> m_branches; // by category Ord, then ID
  ETTagList<std::vector<std::unique_ptr<CQZETBranch>>> m_branchTags{m_branches};
};

class CQZETBranch final : public CQZETObject {
public:
  CQZETBranch(CDBETBranch* row, CQZETSplit* split);

  // The categories, then a child split per child split row.
  [[nodiscard]] bool LinkAfterLoad() override;
  // The child splits (each leaving the hypothesis), then the row.
  [[nodiscard]] bool Remove() override;

  CDBETBranch* GetRow() const { return m_row; }
  CQZETSplit* GetSplit() const { return m_split; }
  CQZCategory* GetCategory() const { return m_category; }
  CQZCategory* GetClassCategory() const { return m_classCategory; }
  const std::vector<CQZETSplit*>& GetChildSplits() const { return m_childSplits; }
  bool IsLeaf() const { return m_childSplits.empty(); }
  int32_t GetLevel() const { return m_split->GetLevel(); }
  int32_t GetCategoryPosition() const;
  int32_t GetFreqBranch() const;
  int32_t GetFreqClass() const;
  void AddChildSplit(CQZETSplit* split);
  void DropChildSplit(const CQZETSplit* split);

  std::string GetLabel() const;
  std::string GetText() const override;
  // The category step of a path: "{L<level>}: <attribute>( <category>)".
  std::string GetStepText() const;
  double CountPotentialTrees() const;
  // The branch's two lines of the forest drawing, then its child splits'.
  void DrawTree(COutputASCII& output) const;
  std::string GetDrawPrefix() const;
  // "ETSplit": its child splits.
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  bool IsRegistered() const override;
  // The row's category (of `attribute`, the split's) against the branch
  // category by the branch's comparison type.
  bool HoldsCategory(const CQZCategory* rowCategory) const;

private:
  CDBETBranch* m_row;
  CQZETSplit* m_split;
  CQZCategory* m_category = nullptr;
  CQZCategory* m_classCategory = nullptr;
  std::vector<CQZETSplit*> m_childSplits;
  ETTagList<std::vector<CQZETSplit*>> m_childSplitTags{m_childSplits};
};

class CQZETNode;

class CQZETTree final : public CQZETObject {
public:
  CQZETTree(CDBETTree* row, CQZHypothesisET* hypothesis);
  ~CQZETTree() override;

  // A node per node row without parent, each building its children.
  [[nodiscard]] bool LinkAfterLoad() override;
  [[nodiscard]] bool Remove() override;

  CDBETTree* GetRow() const { return m_row; }
  CQZHypothesisET* GetHypothesis() const { return m_hypothesis; }
  const std::vector<std::unique_ptr<CQZETNode>>& GetNodes() const { return m_nodes; }
  CQZETNode* AddNode(std::unique_ptr<CQZETNode> node);

  std::string GetText() const override;
  // "ETNode": all its nodes.
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  bool IsRegistered() const override;
  // The deepest level among the nodes without child nodes; -1 without nodes.
  int32_t GetDeepestLeafLevel() const;

private:
  CDBETTree* m_row;
  CQZHypothesisET* m_hypothesis;
  std::vector<std::unique_ptr<CQZETNode>> m_nodes; // by level, category position, ID
  ETTagList<std::vector<std::unique_ptr<CQZETNode>>> m_nodeTags{m_nodes};
};

class CQZETNode final : public CQZETObject {
public:
  CQZETNode(CDBETNode* row, CQZETTree* tree, CQZETNode* parent);

  // Its branch among the hypothesis's splits, then the child nodes. False
  // (logged) when the branch is not the hypothesis's or the parent row lies
  // in another tree.
  [[nodiscard]] bool LinkAfterLoad() override;

  CDBETNode* GetRow() const { return m_row; }
  CQZETTree* GetTree() const { return m_tree; }
  CQZETNode* GetParent() const { return m_parent; }
  CQZETBranch* GetBranch() const { return m_branch; }
  const std::vector<CQZETNode*>& GetChildren() const { return m_children; }
  void SortChildren();

  std::string GetLabel() const;
  std::string GetText() const override;
  // "ETNode": its child nodes.
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  // Among its parent's children, or a root node of its tree.
  bool IsRegistered() const override;

private:
  CDBETNode* m_row;
  CQZETTree* m_tree;
  CQZETNode* m_parent;
  CQZETBranch* m_branch = nullptr;
  std::vector<CQZETNode*> m_children;
  ETTagList<std::vector<CQZETNode*>> m_childTags{m_children};
};

class CQZETTrunk final : public CQZETObject {
public:
  // Over a loaded row, its leaf branch found by LinkAfterLoad.
  CQZETTrunk(CDBETTrunk* row, CQZHypothesisET* hypothesis);
  // A new rule of the construction for a leaf branch; the row is added
  // to its table (in memory while the construction runs).
  CQZETTrunk(std::unique_ptr<CDBETTrunk> row, CQZHypothesisET* hypothesis, CQZETBranch* branch);
  ~CQZETTrunk() override;

  [[nodiscard]] bool LinkAfterLoad() override;
  [[nodiscard]] bool Remove() override;

  CDBETTrunk* GetRow() const { return m_row; }
  CQZETBranch* GetBranch() const { return m_branch; }
  double GetWeight() const;
  void SetWeight(double weight);
  int32_t GetLevel() const;

  std::string GetText() const override;
  // No child arrays.
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  bool IsRegistered() const override;

  // Every branch on the path up from the leaf holds the row: its split
  // attribute is among `attributes` and the row's category of it compares
  // with the branch category as the branch says. A trunk without branch
  // matches every row.
  bool MatchesRow(const std::vector<CQZAttribute*>& attributes, int32_t row) const;
  // The leaf's class category when the row matches (the default class
  // category for a trunk without branch), else none.
  CQZCategory* PredictRow(const std::vector<CQZAttribute*>& attributes, int32_t row) const;

private:
  CDBETTrunk* m_row;
  std::unique_ptr<CDBETTrunk> m_ownedRow;
  CQZHypothesisET* m_hypothesis;
  CQZETBranch* m_branch = nullptr;
};

class CQZETRule final : public CQZETObject {
public:
  CQZETRule(CDBETRule* row, CQZHypothesisET* hypothesis);

  // A branch per coefficient row, by split level then ID.
  [[nodiscard]] bool LinkAfterLoad() override;
  [[nodiscard]] bool Remove() override;

  CDBETRule* GetRow() const { return m_row; }
  const std::vector<CQZETBranch*>& GetBranches() const { return m_branches; }
  // The ID of the last branch's row; -1 without branches.
  int32_t GetLastBranchID() const;

  std::string GetText() const override;
  // "ETBranch": its branches.
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  bool IsRegistered() const override;

private:
  CDBETRule* m_row;
  CQZHypothesisET* m_hypothesis;
  std::vector<CQZETBranch*> m_branches;
  ETTagList<std::vector<CQZETBranch*>> m_branchTags{m_branches};
};

} // namespace zelkor

#include <algorithm>

namespace zelkor {

// Inserts `element` after every element `less` does not put behind it, so
// equal keys keep their insertion order.
template <class T, class Less>
T* InsertSortedET(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> element, Less less) {
  auto at = std::upper_bound(list.begin(), list.end(), element,
                             [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return less(*a, *b); });
  return at == list.end() ? (list.push_back(std::move(element)), list.back().get())
                          : list.insert(at, std::move(element))->get();
}

} // namespace zelkor
