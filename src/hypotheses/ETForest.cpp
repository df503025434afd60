/*
 * Turns the detail rows of an exploration-tree result into linked objects, deletes them again, and
 * writes the labels and texts that describe them. Linking a split builds its branches, and each
 * branch builds its child splits in turn, handing them to the hypothesis. Nodes, trunks and rules
 * create no branches: they look theirs up through the hypothesis, so the splits have to be linked
 * first. Levels and positions are stored from 0 and shown from 1. Texts and labels are put
 * together afresh on each call from the rows and links, and a failed link or removal stops at once
 * and returns false up the recursion.
 */
#include "hypotheses/ETForest.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "core/files/AppLog.h"
#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "counting/CETCetnost.h"
#include "db/DBTableUnit.h"
#include "hypotheses/CQZHypothesisET.h"
#include "model/CQZObjectArray.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "schema/description/CDBCategory.h"
#include "schema/results/CDBETRule.h"
#include "schema/results/CDBETSplit.h"
#include "schema/results/CDBETTree.h"
#include "schema/results/CDBETTrunk.h"
#include "tasks/AttributeLookup.h"
#include "tasks/CQZETLiteralSettings.h"
#include "tasks/CQZTaskET.h"

namespace zelkor {

namespace {

// Formats in two passes: the first measures the length without the terminator, the second writes
// the text, its terminator landing on the string's own closing null. The values are used twice and
// go through C varargs, so strings must be passed as c_str().
std::string ETPrintf(const char* format, auto... values) {
  const int size = std::snprintf(nullptr, 0, format, values...);
  std::string text(static_cast<size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, format, values...);
  return text;
}

std::string AttributeNameOf(const CQZCategory* category) {
  return category == nullptr || category->GetAttribute() == nullptr ? "?" : category->GetAttribute()->GetName();
}

// The separator depends on whether any text has been gathered yet, not on the item's index, so
// leading empty items leave no separator: "" and "a" give "a", while "a", "" and "b" with ", "
// give "a, , b".
std::string JoinET(const std::vector<std::string>& items, const char* separator) {
  std::string text;
  for (const std::string& item : items)
    text += (text.empty() ? "" : separator) + item;
  return text;
}

// The literal setting of the row among the task's attribute cedents.
CQZETLiteralSettings* FindAttributeLiteral(CQZTaskET* task, const CDBObject* row) {
  if (task == nullptr || row == nullptr)
    return nullptr;
  // The cedents are searched in their order and the first literal over this row wins. The cast
  // relies on the literals of these cedents being ET literal settings.
  CSortQZETCedentSettingsOrderArray& cedents = task->GetAttributeCedents();
  for (int32_t i = 0; i < cedents.GetSize(); ++i)
    if (CDBWrap* literal = cedents.GetCedent(i)->GetLiterals().FindByRecord(row))
      return static_cast<CQZETLiteralSettings*>(literal);
  return nullptr;
}

// The order of a tree's nodes: split level, the category's position, ID.
bool ETNodeBefore(const CQZETNode& a, const CQZETNode& b) {
  // Compares the three keys in turn, the ID settling ties between nodes of equal level and
  // position. Both nodes must have their branch, which is dereferenced unchecked, so sorting has
  // to wait until linking has succeeded. A branch without a category has position -1 and comes
  // first on its level.
  return std::make_tuple(a.GetBranch()->GetLevel(), a.GetBranch()->GetCategoryPosition(), a.GetRow()->GetID()) <
         std::make_tuple(b.GetBranch()->GetLevel(), b.GetBranch()->GetCategoryPosition(), b.GetRow()->GetID());
}

} // namespace

bool CQZETObject::GetTagValue(std::string& text, std::string_view name) {
  // An empty name means the object's text, the same as "Name" in any letter case. Derived classes
  // test their own names first and then fall through to here.
  if (name.empty() || EqualsNoCase(name, "Name")) {
    text = GetText();
    return true;
  }
  return CDBWrap::GetTagValue(text, name);
}

bool CQZETObject::LookupTagArray(const char* mapTag,
                                 std::initializer_list<std::pair<std::string_view, TagArray*>> arrays,
                                 std::string_view name, TagArray*& array) {
  // The map is rebuilt on each call and dies with it, but the arrays entered are members of the
  // calling object. With an empty list of arrays, as trunks pass, there is nothing of the object's
  // own to find.
  CTagQZObjectArrayMap map(mapTag);
  for (const auto& [arrayName, list] : arrays)
    (void)map.Add(arrayName, list);
  return map.Lookup(name, array);
}

namespace {

// Whether the list holds the object.
template <class List, class T>
bool ETListHolds(const List& list, const T* object) {
  // Dereferencing and taking the address again gives a plain pointer for both raw and owning
  // elements, so one search serves both kinds of list. Identity counts, not equal content.
  return std::any_of(list.begin(), list.end(), [object](const auto& element) { return &*element == object; });
}

} // namespace

int32_t ETCategoryPosition(const CQZAttribute* attribute, const CQZCategory* category) {
  // Labels add 1 to this position, so the -1 for a missing attribute or category shows up there as
  // 0.
  return attribute == nullptr || category == nullptr ? -1 : attribute->Categories().IndexOfElement(category);
}

std::string ETCategoryName(const CQZCategory* category) {
  return category == nullptr ? "?" : category->GetCategoryName();
}

// ---- splits -------------------------------------------------------------

CQZETSplit::CQZETSplit(CDBETSplit* row, CQZHypothesisET* hypothesis, CQZETBranch* parentBranch)
    : CQZETObject(row), m_row(row), m_hypothesis(hypothesis), m_parentBranch(parentBranch) {}

// Defined here because the header knows CQZETBranch only by a forward declaration where the split
// is declared, and destroying the owned branches needs the complete type.
CQZETSplit::~CQZETSplit() = default;

bool CQZETSplit::LinkAfterLoad() {
  // Resolved before any branch is built: the split's attribute comes from this setting, and
  // without it neither category positions nor row matching could work.
  m_literal = FindAttributeLiteral(m_hypothesis->GetTaskET(), m_row->GetLiteral());
  if (m_literal == nullptr) {
    LogError("The split " + std::to_string(m_row->GetID()) +
             " of an ETree result names no attribute setting of its task.");
    return false;
  }
  for (CDBETBranch* branchRow : m_row->Branches()) {
    // The branch joins the list before it links, so it already has its owner when its child splits
    // take its address. That address stays valid while the list grows, because the list holds
    // pointers.
    m_branches.push_back(std::make_unique<CQZETBranch>(branchRow, this));
    if (!m_branches.back()->LinkAfterLoad())
      return false;
  }
  // Ordered once linked: a branch knows its category only then.
  std::sort(m_branches.begin(), m_branches.end(),
            [](const std::unique_ptr<CQZETBranch>& a, const std::unique_ptr<CQZETBranch>& b) {
              // Several branches may name the same category with different comparison types; they
              // tie on Ord and the ID decides. Ords 2 and 0 and a branch without category are
              // ordered: none, 0, 2.
              const CQZCategory* ca = a->GetCategory();
              const CQZCategory* cb = b->GetCategory();
              // Branches without a category stay in ID order before the others.
              return std::make_tuple(ca != nullptr, ca == nullptr ? 0 : ca->GetOrd(), a->GetRow()->GetID()) <
                     std::make_tuple(cb != nullptr, cb == nullptr ? 0 : cb->GetOrd(), b->GetRow()->GetID());
            });
  return true;
}

bool CQZETSplit::Remove() {
  // A branch leaves the list only after its rows are gone, so when one fails, it and the branches
  // before it are still listed.
  while (!m_branches.empty()) {
    if (!m_branches.back()->Remove())
      return false;
    m_branches.pop_back();
  }
  // CQZETBranch::Remove loops until its list of child splits is empty and does not shorten that
  // list itself. This call is what makes the loop advance, and it must come before the split
  // object is destroyed, or the branch would keep a dangling pointer.
  if (m_parentBranch != nullptr)
    m_parentBranch->DropChildSplit(this);
  return m_row->Remove();
}

bool CQZETSplit::GetTagValue(std::string& text, std::string_view name) {
  if (EqualsNoCase(name, "IsTopLevel")) {
    text = m_parentBranch == nullptr ? "Y" : "N";
    return true;
  }
  return CQZETObject::GetTagValue(text, name);
}

bool CQZETSplit::GetTagArray(TagArray*& array, std::string_view name) {
  return LookupTagArray("MtbExport.QZFTCedentPar.Array", {{"ETBranch", &m_branchTags}}, name, array);
}

bool CQZETSplit::IsRegistered() const {
  return m_parentBranch != nullptr ? ETListHolds(m_parentBranch->GetChildSplits(), this)
                                   : ETListHolds(m_hypothesis->GetSplits(), this);
}

bool CQZETSplit::GetReferencedObjects(CQZObjectArray& list) {
  (void)CQZETObject::GetReferencedObjects(list);
  if (m_parentBranch != nullptr)
    (void)list.Append(m_parentBranch);
  if (m_literal != nullptr)
    (void)list.Append(m_literal);
  return true;
}

CQZAttribute* CQZETSplit::GetAttribute() const { return m_literal == nullptr ? nullptr : m_literal->GetAttribute(); }

std::string CQZETSplit::GetAttributeName() const {
  const CQZAttribute* attribute = GetAttribute();
  return attribute == nullptr ? "?" : attribute->GetName();
}

// Compares row addresses within this split alone; a branch of a child split is not found here.
CQZETBranch* CQZETSplit::FindBranch(const CDBETBranch* row) const {
  for (const auto& branch : m_branches)
    if (branch->GetRow() == row)
      return branch.get();
  return nullptr;
}

int32_t CQZETSplit::GetLevel() const { return m_row->GetSplitLevel(); }

std::string CQZETSplit::GetLabel() const {
  // The path is built recursively through the parent branch. A root split of level 0 and index 0
  // is "L1.S1", its branch at category position 1 is "L1.S1.B2", and a split of level 1 and index
  // 0 below that is "L1.S1.B2.L2.S1".
  const std::string prefix = m_parentBranch == nullptr ? "" : m_parentBranch->GetLabel() + ".";
  return ETPrintf("%sL%d.S%d", prefix.c_str(), m_row->GetSplitLevel() + 1, m_row->GetSplitIndex() + 1);
}

std::string CQZETSplit::GetText() const {
  // The base of the quality ratio is the number of rows reaching the split: the whole hypothesis
  // count for a root split, the parent branch's frequency for a deeper one.
  const int32_t frequency =
      m_parentBranch == nullptr ? m_hypothesis->GetTreeCounts().GetAll() : m_parentBranch->GetFreqBranch();
  return ETPrintf("%s: %s: Significance: %.3f, Branch Frequency: %d, Branch Quality: %s", GetLabel().c_str(),
                  GetAttributeName().c_str(), m_row->GetSignificance(), frequency,
                  FormatETRatio(ETRatio(m_row->GetFreqQuality(), frequency)).c_str());
}

double CQZETSplit::CountPotentialTrees() const {
  // Branches are multiplied because a tree contains all of them and each picks its continuation
  // independently; CQZETBranch adds up its child splits because a tree follows one of them. A
  // split with leaf branches only counts 1, a branch over three such splits counts 3, and a split
  // whose branches count 3 and 2 gives 6. The product grows quickly, hence a double.
  double count = 1;
  for (const auto& branch : m_branches)
    count *= branch->CountPotentialTrees();
  return count;
}

int32_t CQZETSplit::GetDeepestLevel() const {
  // Levels count from 0, so a split of level 0 with leaf branches only yields 0, the same as a
  // split without branches.
  int32_t deepest = 0;
  for (const auto& branch : m_branches) {
    if (branch->IsLeaf())
      deepest = std::max(deepest, branch->GetLevel());
    for (const CQZETSplit* child : branch->GetChildSplits())
      deepest = std::max(deepest, child->GetDeepestLevel());
  }
  return deepest;
}

// ---- branches -----------------------------------------------------------

CQZETBranch::CQZETBranch(CDBETBranch* row, CQZETSplit* split) : CQZETObject(row), m_row(row), m_split(split) {}

bool CQZETBranch::LinkAfterLoad() {
  // Found among the categories of the category row's own attribute, which
  // need not be the split attribute (its label then ends in B0).
  if (const CDBCategory* row = m_row->GetCategory())
    if (const CQZAttribute* attribute = FindAttributeOfRow(row->GetAttribute()))
      m_category = attribute->FindCategoryByRecord(row);
  // A class category that is not found does not fail the link; the texts then show "?".
  m_classCategory = m_split->GetHypothesis()->FindClassCategory(m_row->GetClassCategory());
  CQZHypothesisET* hypothesis = m_split->GetHypothesis();
  for (CDBETSplit* childRow : m_row->Splits()) {
    // The hypothesis takes ownership before the child links, and the branch keeps the plain
    // pointer. The child can be put in order while still unlinked, because AddChildSplit compares
    // values of its row only.
    CQZETSplit* child = hypothesis->AddSplit(std::make_unique<CQZETSplit>(childRow, hypothesis, this));
    AddChildSplit(child);
    if (!child->LinkAfterLoad())
      return false;
  }
  return true;
}

bool CQZETBranch::Remove() {
  while (!m_childSplits.empty()) {
    // Ownership is taken out of the hypothesis for the time of the removal, so the split object
    // stays alive until its own Remove has returned and is destroyed at the end of the pass. On
    // failure it goes back, so that pointers to it remain valid.
    std::unique_ptr<CQZETSplit> child = m_split->GetHypothesis()->TakeSplit(m_childSplits.back());
    if (!child->Remove()) {
      (void)m_split->GetHypothesis()->AddSplit(std::move(child));
      return false;
    }
  }
  return m_row->Remove();
}

bool CQZETBranch::GetTagArray(TagArray*& array, std::string_view name) {
  return LookupTagArray("MtbExport.QZETBranch.Array", {{"ETSplit", &m_childSplitTags}}, name, array);
}

bool CQZETBranch::IsRegistered() const { return ETListHolds(m_split->GetBranches(), this); }

int32_t CQZETBranch::GetCategoryPosition() const { return ETCategoryPosition(m_split->GetAttribute(), m_category); }
int32_t CQZETBranch::GetFreqBranch() const { return m_row->GetFreqBranch(); }
int32_t CQZETBranch::GetFreqClass() const { return m_row->GetFreqClass(); }

void CQZETBranch::AddChildSplit(CQZETSplit* split) {
  // Keeps the list ordered by level, split index and ID at each insertion, so no sort is needed
  // after linking.
  auto at =
      std::upper_bound(m_childSplits.begin(), m_childSplits.end(), split, [](const CQZETSplit* a, const CQZETSplit* b) {
        return std::make_tuple(a->GetLevel(), a->GetRow()->GetSplitIndex(), a->GetRow()->GetID()) <
               std::make_tuple(b->GetLevel(), b->GetRow()->GetSplitIndex(), b->GetRow()->GetID());
      });
  m_childSplits.insert(at, split);
}

// Forgets the pointer without deleting the split, and does nothing when the split is not listed.
void CQZETBranch::DropChildSplit(const CQZETSplit* split) { std::erase(m_childSplits, split); }

std::string CQZETBranch::GetLabel() const {
  // The number is the category's position in the attribute, not the branch's place in the split:
  // branches on positions 0 and 3 are B1 and B4.
  return ETPrintf("%s.B%d", m_split->GetLabel().c_str(), GetCategoryPosition() + 1);
}

std::string CQZETBranch::GetText() const {
  const CDBCompareType* compare = m_row->GetCompareType();
  return ETPrintf("%s: %s%s%s: %s= %s, Node Purity: %s (%d from %d)", GetLabel().c_str(),
                  m_split->GetAttributeName().c_str(), compare == nullptr ? "" : compare->GetShortName().c_str(),
                  ETCategoryName(m_category).c_str(), AttributeNameOf(m_classCategory).c_str(),
                  ETCategoryName(m_classCategory).c_str(),
                  FormatETRatio(ETRatio(GetFreqClass(), GetFreqBranch())).c_str(), GetFreqClass(), GetFreqBranch());
}

std::string CQZETBranch::GetStepText() const {
  return ETPrintf("{L%d}: %s( %s)", GetLevel() + 1, m_split->GetAttributeName().c_str(),
                  ETCategoryName(m_category).c_str());
}

bool CQZETBranch::HoldsCategory(const CQZCategory* rowCategory) const {
  // A missing category or comparison type fails the row for all types, so a row without a category
  // does not satisfy "not equal" either.
  const CDBCompareType* compare = m_row->GetCompareType();
  if (rowCategory == nullptr || m_category == nullptr || compare == nullptr)
    return false;
  const int32_t rowOrd = rowCategory->GetOrd();
  const int32_t ord = m_category->GetOrd();
  // Types 1 and 6 compare the category objects themselves, types 2 to 5 their Ord. With a branch
  // category of Ord 2, type 3 holds rows of Ord 0 to 2 and type 4 those from Ord 3 up.
  switch (compare->GetID()) {
    case 1: return rowCategory == m_category;
    case 2: return rowOrd < ord;
    case 3: return rowOrd <= ord;
    case 4: return rowOrd > ord;
    case 5: return rowOrd >= ord;
    case 6: return rowCategory != m_category;
    default: return false;
  }
}

double CQZETBranch::CountPotentialTrees() const {
  // A leaf counts 1, not 0, since a 0 would wipe out the product in the split above.
  if (IsLeaf())
    return 1;
  double count = 0;
  for (const CQZETSplit* child : m_childSplits)
    count += child->CountPotentialTrees();
  return count;
}

// ---- stored trees -------------------------------------------------------

CQZETTree::CQZETTree(CDBETTree* row, CQZHypothesisET* hypothesis)
    : CQZETObject(row), m_row(row), m_hypothesis(hypothesis) {}
// Needs the complete CQZETNode, which the header defines only after the tree.
CQZETTree::~CQZETTree() = default;

bool CQZETTree::LinkAfterLoad() {
  for (CDBETNode* nodeRow : m_row->Nodes().Snapshot()) {
    // The tree's rows include nodes below other nodes. Those are built by their parent's link, and
    // building them here too would enter them twice.
    if (nodeRow->GetParentNode() != nullptr)
      continue;
    // Linking adds the descendants to the same list while this node is still at work. That holds
    // because the list stores owning pointers: it may reallocate, but the node does not move.
    if (!AddNode(std::make_unique<CQZETNode>(nodeRow, this, nullptr))->LinkAfterLoad())
      return false;
  }
  // Sorting waits until all nodes are linked, since the order reads their branches. The flat list
  // and the child lists are separate and get the same order.
  std::stable_sort(
      m_nodes.begin(), m_nodes.end(),
      [](const std::unique_ptr<CQZETNode>& a, const std::unique_ptr<CQZETNode>& b) { return ETNodeBefore(*a, *b); });
  for (const auto& node : m_nodes)
    node->SortChildren();
  return true;
}

bool CQZETTree::GetTagArray(TagArray*& array, std::string_view name) {
  return LookupTagArray("MtbExport.QZETTree.Array", {{"ETNode", &m_nodeTags}}, name, array);
}

bool CQZETTree::IsRegistered() const { return ETListHolds(m_hypothesis->GetTrees(), this); }

CQZETNode* CQZETTree::AddNode(std::unique_ptr<CQZETNode> node) {
  // The branch is found by the node's own link; the order is fixed once
  // all nodes are in (see below).
  m_nodes.push_back(std::move(node));
  return m_nodes.back().get();
}

bool CQZETTree::Remove() {
  // The list is sorted by level, so working from the back deletes the deepest nodes' rows before
  // those of the levels above.
  while (!m_nodes.empty()) {
    if (!m_nodes.back()->GetRow()->Remove())
      return false;
    m_nodes.pop_back();
  }
  return m_row->Remove();
}

std::string CQZETTree::GetText() const {
  // Sibling nodes share a split, so a split is listed once, where its first node appears. Nodes
  // left without a branch by a failed link are passed over.
  std::vector<const CQZETSplit*> splits;
  for (const auto& node : m_nodes)
    if (node->GetBranch() != nullptr &&
        std::find(splits.begin(), splits.end(), node->GetBranch()->GetSplit()) == splits.end())
      splits.push_back(node->GetBranch()->GetSplit());
  std::vector<std::string> items;
  for (const CQZETSplit* split : splits)
    items.push_back(ETPrintf("{L%d}: %s", split->GetLevel() + 1, split->GetAttributeName().c_str()));
  const double quality = ETRatio(m_row->GetFreqQuality(), m_hypothesis->GetTreeCounts().GetAll());
  return ETPrintf("%d: %s, %s", m_row->GetOrd(), FormatETRatio(quality).c_str(),
                  items.empty() ? "(empty)" : JoinET(items, ", ").c_str());
}

int32_t CQZETTree::GetDeepestLeafLevel() const {
  int32_t deepest = -1;
  for (const auto& node : m_nodes)
    if (node->GetChildren().empty() && node->GetBranch() != nullptr)
      deepest = std::max(deepest, node->GetBranch()->GetLevel());
  return deepest;
}

// ---- stored nodes -------------------------------------------------------

CQZETNode::CQZETNode(CDBETNode* row, CQZETTree* tree, CQZETNode* parent)
    : CQZETObject(row), m_row(row), m_tree(tree), m_parent(parent) {}

bool CQZETNode::LinkAfterLoad() {
  CQZHypothesisET* hypothesis = m_tree->GetHypothesis();
  // Needs the hypothesis's splits to be linked already, because the branch is looked up among
  // them. A row without any branch is reported with -1.
  m_branch = hypothesis->FindBranch(m_row->GetBranch());
  if (m_branch == nullptr)
    return hypothesis->ReportMissingNode(m_row->GetBranch() == nullptr ? -1 : m_row->GetBranch()->GetID());
  // Entered only after the branch was found, so the sorting of the parent's children can rely on
  // their branches.
  if (m_parent != nullptr)
    m_parent->m_children.push_back(this);
  for (CDBETNode* childRow : m_row->ChildNodes().Snapshot()) {
    // The child would be stored in this tree's list, so a row of another tree must not get in; its
    // own tree would skip it because it has a parent.
    if (childRow->GetTree() != m_tree->GetRow()) {
      LogError("The node " + std::to_string(childRow->GetID()) +
               " of an ETree result lies in another tree than its parent " + std::to_string(m_row->GetID()) + ".");
      return false;
    }
    if (!m_tree->AddNode(std::make_unique<CQZETNode>(childRow, m_tree, this))->LinkAfterLoad())
      return false;
  }
  return true;
}

bool CQZETNode::GetTagArray(TagArray*& array, std::string_view name) {
  return LookupTagArray("MtbExport.QZETNode.Array", {{"ETNode", &m_childTags}}, name, array);
}

bool CQZETNode::IsRegistered() const {
  return m_parent != nullptr ? ETListHolds(m_parent->GetChildren(), this) : ETListHolds(m_tree->GetNodes(), this);
}

void CQZETNode::SortChildren() {
  std::stable_sort(m_children.begin(), m_children.end(),
                   [](const CQZETNode* a, const CQZETNode* b) { return ETNodeBefore(*a, *b); });
}

std::string CQZETNode::GetLabel() const {
  // Unlike a branch label, the path names no split index: a root node of level 0 and position 1 is
  // "L1.B2", its child of level 1 and position 0 is "L1.B2.L2.B1". The branch is used unchecked,
  // so the node must have been linked.
  const std::string prefix = m_parent == nullptr ? "" : m_parent->GetLabel() + ".";
  return ETPrintf("%sL%d.B%d", prefix.c_str(), m_branch->GetLevel() + 1, m_branch->GetCategoryPosition() + 1);
}

std::string CQZETNode::GetText() const {
  // Branch quality is shown only for nodes with children; a leaf shows its purity alone.
  const CQZCategory* classCategory = m_branch->GetClassCategory();
  const std::string quality =
      m_children.empty()
          ? ""
          : "Branch Quality: " + FormatETRatio(ETRatio(m_row->GetFreqQuality(), m_branch->GetFreqBranch())) + ", ";
  return ETPrintf("%s: %s= %s: %s= %s, %sNode Purity: %s (%d from %d)", GetLabel().c_str(),
                  m_branch->GetSplit()->GetAttributeName().c_str(), ETCategoryName(m_branch->GetCategory()).c_str(),
                  AttributeNameOf(classCategory).c_str(), ETCategoryName(classCategory).c_str(), quality.c_str(),
                  FormatETRatio(ETRatio(m_branch->GetFreqClass(), m_branch->GetFreqBranch())).c_str(),
                  m_branch->GetFreqClass(), m_branch->GetFreqBranch());
}

// ---- trunks -------------------------------------------------------------

CQZETTrunk::CQZETTrunk(CDBETTrunk* row, CQZHypothesisET* hypothesis)
    : CQZETObject(row), m_row(row), m_hypothesis(hypothesis) {}

// The plain pointers are read from the argument before it is moved into the owning member. This
// rests on m_row being declared ahead of m_ownedRow, as members are initialized in declaration
// order.
CQZETTrunk::CQZETTrunk(std::unique_ptr<CDBETTrunk> row, CQZHypothesisET* hypothesis, CQZETBranch* branch)
    : CQZETObject(row.get()), m_row(row.get()), m_ownedRow(std::move(row)), m_hypothesis(hypothesis), m_branch(branch) {
  // An added row listed itself in its table, which owns it from then on;
  // one whose Add failed stays this trunk's.
  if (m_row->Add())
    static_cast<void>(LetGoListed(std::move(m_ownedRow)));
}

// Needs the complete CDBETTrunk for the owned row, which the header only declares.
CQZETTrunk::~CQZETTrunk() = default;

bool CQZETTrunk::LinkAfterLoad() {
  // A trunk without a branch is valid: it stands for the default class category and has nothing to
  // look up.
  if (m_row->GetBranch() == nullptr)
    return true;
  m_branch = m_hypothesis->FindBranch(m_row->GetBranch());
  return m_branch != nullptr || m_hypothesis->ReportMissingNode(m_row->GetBranch()->GetID());
}

// A row still owned here was not added to its table, so there is nothing to delete there and the
// removal counts as done; the row is freed with the trunk.
bool CQZETTrunk::Remove() { return m_ownedRow != nullptr || m_row->Remove(); }

bool CQZETTrunk::GetTagArray(TagArray*& array, std::string_view name) {
  return LookupTagArray("MtbExport.QZETTrunk.Array", {}, name, array);
}

bool CQZETTrunk::IsRegistered() const { return ETListHolds(m_hypothesis->GetTrunks(), this); }

double CQZETTrunk::GetWeight() const { return m_row->GetWeight(); }
void CQZETTrunk::SetWeight(double weight) { m_row->SetWeight(weight); }
// A trunk without a branch gives 0, the same as one whose leaf is on the first level.
int32_t CQZETTrunk::GetLevel() const { return m_branch == nullptr ? 0 : m_branch->GetLevel(); }

std::string CQZETTrunk::GetText() const {
  const CQZCategory* classCategory =
      m_branch == nullptr ? m_hypothesis->GetDefaultClassCategory() : m_branch->GetClassCategory();
  const CQZAttribute* classAttribute = m_hypothesis->GetClassAttribute();
  // The walk goes from the leaf up to the root, and inserting at the front turns the steps round
  // so that the text reads from the root down.
  std::vector<std::string> steps;
  for (const CQZETBranch* branch = m_branch; branch != nullptr; branch = branch->GetSplit()->GetParentBranch())
    steps.insert(steps.begin(), branch->GetStepText());
  return ETPrintf("%s= %s %s %s", classAttribute == nullptr ? "?" : classAttribute->GetName().c_str(),
                  ETCategoryName(classCategory).c_str(),
                  "<=", steps.empty() ? "(empty)" : JoinET(steps, "  &  ").c_str());
}

bool CQZETTrunk::MatchesRow(const std::vector<CQZAttribute*>& attributes, int32_t row) const {
  // Stops at the first branch that fails the row. The attribute is checked against the given list
  // before its category of the row is asked for, so an attribute outside the list fails the row
  // too.
  for (const CQZETBranch* branch = m_branch; branch != nullptr; branch = branch->GetSplit()->GetParentBranch()) {
    CQZAttribute* attribute = branch->GetSplit()->GetAttribute();
    if (attribute == nullptr || std::find(attributes.begin(), attributes.end(), attribute) == attributes.end() ||
        !branch->HoldsCategory(attribute->FindCategoryOfRow(row)))
      return false;
  }
  return true;
}

CQZCategory* CQZETTrunk::PredictRow(const std::vector<CQZAttribute*>& attributes, int32_t row) const {
  if (m_branch == nullptr)
    return m_hypothesis->GetDefaultClassCategory();
  // No result can also mean that the row matched but the leaf has no class category; MatchesRow
  // tells the two apart.
  return MatchesRow(attributes, row) ? m_branch->GetClassCategory() : nullptr;
}

// ---- stored rules -------------------------------------------------------

CQZETRule::CQZETRule(CDBETRule* row, CQZHypothesisET* hypothesis)
    : CQZETObject(row), m_row(row), m_hypothesis(hypothesis) {}

bool CQZETRule::LinkAfterLoad() {
  m_branches.reserve(m_row->Coefficients().GetSize());
  for (CDBETCoefficient* coefficient : m_row->Coefficients()) {
    // As with nodes, the splits must be linked before the rules, and one unresolved coefficient
    // ends the link.
    CQZETBranch* branch = m_hypothesis->FindBranch(coefficient->GetBranch());
    if (branch == nullptr)
      return m_hypothesis->ReportMissingNode(coefficient->GetBranch() == nullptr ? -1
                                                                                 : coefficient->GetBranch()->GetID());
    // Sorted insertion makes the order of the coefficient rows irrelevant and puts the deepest
    // branch last. GetLastBranchID and GetText rely on this when they take the last branch as the
    // rule's end.
    auto at =
        std::upper_bound(m_branches.begin(), m_branches.end(), branch, [](const CQZETBranch* a, const CQZETBranch* b) {
          return std::make_pair(a->GetLevel(), a->GetRow()->GetID()) <
                 std::make_pair(b->GetLevel(), b->GetRow()->GetID());
        });
    m_branches.insert(at, branch);
  }
  return true;
}

bool CQZETRule::Remove() {
  // The coefficients go before the rule's own row, so a failure among them leaves the rule row in
  // place.
  for (CDBETCoefficient* coefficient : m_row->Coefficients().Snapshot())
    if (!coefficient->Remove())
      return false;
  return m_row->Remove();
}

bool CQZETRule::GetTagArray(TagArray*& array, std::string_view name) {
  return LookupTagArray("MtbExport.QZETRule.Array", {{"ETBranch", &m_branchTags}}, name, array);
}

bool CQZETRule::IsRegistered() const { return ETListHolds(m_hypothesis->GetRules(), this); }

int32_t CQZETRule::GetLastBranchID() const { return m_branches.empty() ? -1 : m_branches.back()->GetRow()->GetID(); }

std::string CQZETRule::GetText() const {
  // The deepest branch supplies the predicted class; a rule without branches falls back to the
  // default class category and shows "(empty)" for its steps.
  const CQZCategory* classCategory =
      m_branches.empty() ? m_hypothesis->GetDefaultClassCategory() : m_branches.back()->GetClassCategory();
  std::vector<std::string> items;
  for (const CQZETBranch* branch : m_branches)
    items.push_back(branch->GetStepText());
  return ETPrintf("%s (%.3f): %s", ETCategoryName(classCategory).c_str(), m_row->GetQuality(),
                  items.empty() ? "(empty)" : JoinET(items, ", ").c_str());
}

} // namespace zelkor
