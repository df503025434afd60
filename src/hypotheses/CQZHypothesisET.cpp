/*
 * Keeps the forest of one hypothesis as sorted, owning lists of splits, trees, trunks and rules,
 * and answers texts, tags, ranges and row classification from them. Loading runs from the detail
 * row: counts and default class first, then splits, trees, trunks and rules, because the later
 * lists refer to branches of the splits. Removal and destruction run the other way round. Two
 * flags, m_treesBuilt and m_rulesBuilt, record whether trees and decision rules were built in
 * memory, and several queries depend on them rather than on what the lists hold.
 */
#include "hypotheses/CQZHypothesisET.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "core/files/AppLog.h"
#include "core/dialogs/CSExtListBoxHiliteArray.h"
#include "core/process/LoadOptions.h"
#include "db/CDBObjectOrder.h"
#include "hypotheses/HypothesisTexts.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "schema/results/CDBETRule.h"
#include "schema/results/CDBETSplit.h"
#include "schema/results/CDBETTree.h"
#include "schema/results/CDBETTrunk.h"
#include "schema/tasks/CDBTaskET.h"
#include "tasks/CQZETLiteralSettings.h"
#include "tasks/CQZTaskET.h"

namespace zelkor {

namespace {

// Level decides first, so (level 1, index 5) stands before (level 2, index 0); index and then ID
// settle the rest. Remove relies on this: the end of the list holds the deepest splits.
bool ETSplitBefore(const CQZETSplit& a, const CQZETSplit& b) {
  return std::make_tuple(a.GetLevel(), a.GetRow()->GetSplitIndex(), a.GetRow()->GetID()) <
         std::make_tuple(b.GetLevel(), b.GetRow()->GetSplitIndex(), b.GetRow()->GetID());
}

bool ETTrunkBefore(const CQZETTrunk& a, const CQZETTrunk& b) {
  // Larger weights first; an undefined weight sorts like any equal one.
  if (a.GetWeight() > b.GetWeight())
    return true;
  if (a.GetWeight() < b.GetWeight())
    return false;
  // Equal weights fall back to the ID, so the order does not depend on the order of insertion:
  // weights 0.8 (ID 7), 0.8 (ID 3) and 0.9 (ID 5) are held as 5, 3, 7.
  return a.GetRow()->GetID() < b.GetRow()->GetID();
}

// Each element through its own Remove, last first; the list keeps what
// could not be removed.
template <class T>
bool RemoveETLastFirst(std::vector<std::unique_ptr<T>>& list) {
  while (!list.empty()) {
    // A refusal stops the loop with part of the work done: if the second of three elements
    // refuses, the third is already gone and the first two stay.
    if (!list.back()->Remove())
      return false;
    list.pop_back();
  }
  return true;
}

template <class T>
std::unique_ptr<T> TakeETElement(std::vector<std::unique_ptr<T>>& list, const T* element) {
  // The search goes by address and not by sort key, so it still finds an element whose key has
  // changed since it was inserted. ResortTrunk depends on that.
  auto at =
      std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<T>& held) { return held.get() == element; });
  if (at == list.end())
    return nullptr;
  // Ownership has to leave the slot before the erase, which would otherwise delete the element the
  // caller asked for.
  std::unique_ptr<T> taken = std::move(*at);
  list.erase(at);
  return taken;
}

// Characters of a UTF-8 text: every byte that does not continue a sequence.
size_t CountETCharacters(std::string_view text) {
  // Continuation bytes have the form 10xxxxxx, which the mask 0xC0 turns into 0x80. "é" is C3 A9:
  // C3 masks to C0 and counts, A9 masks to 80 and does not, giving one character.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Adds the split's literal setting once; the list keeps the settings in
// the order of their cedent's Ord, their own Ord, then ID.
void AddETLiteralOnce(std::vector<CQZETLiteralSettings*>& literals, CQZETLiteralSettings* literal) {
  if (literal == nullptr || std::find(literals.begin(), literals.end(), literal) != literals.end())
    return;
  // The cast is unchecked, so the record of each wrap passed here must derive from CDBObjectOrder.
  // A setting without a cedent sorts as if its cedent had Ord 0.
  auto ord = [](const CDBWrap* wrap) {
    return wrap == nullptr ? 0 : static_cast<const CDBObjectOrder*>(wrap->GetRecord())->GetOrd();
  };
  auto key = [&](const CQZETLiteralSettings* l) {
    return std::make_tuple(ord(l->GetCedent()), ord(l), l->GetRecord()->GetID());
  };
  // The binary search needs a list already sorted by the same key. That holds as long as callers
  // start with an empty vector and add through this function alone.
  literals.insert(
      std::upper_bound(literals.begin(), literals.end(), literal,
                       [&](const CQZETLiteralSettings* a, const CQZETLiteralSettings* b) { return key(a) < key(b); }),
      literal);
}

// The highlight text grows by parts; past this many characters the split
// list ends with "...".
constexpr size_t kSplitPartsLength = 74;

// Min and max over values, from 9999 and 0.
template <class Values>
void ETValueRange(const Values& values, int32_t& min, int32_t& max) {
  // Values 2, 5, 3 give 2 and 5. An empty input would leave 9999 and 0, which is why the callers
  // answer for empty lists themselves before coming here.
  min = 9999;
  max = 0;
  for (int32_t value : values) {
    min = std::min(min, value);
    max = std::max(max, value);
  }
}

} // namespace

CQZHypothesisET::CQZHypothesisET(CDBHypothesis* record, CQZTaskTop* task)
    : DetailRowHypothesis(record, task, HypothesisResult::ET) {}

CQZHypothesisET::CQZHypothesisET(CQZTaskTop* task, int32_t number)
    : DetailRowHypothesis(task, number, [](CDBHypothesis* row) {
        return std::make_unique<CDBHypothesisET>(CDBHypothesisET::NewID(), row);
      }) {}

CQZHypothesisET::~CQZHypothesisET() {
  // Rules and trunks point at branches, trees at splits: drop them first.
  m_rules.clear();
  m_trunks.clear();
  m_trees.clear();
  m_splits.clear();
}

bool CQZHypothesisET::Add() { return CQZHypothesis::Add() && m_detail.Add(*GetHypothesisRecord()); }

bool CQZHypothesisET::Save() {
  if (!CQZHypothesis::Save())
    return false;
  if (CDBHypothesisET* detail = GetDetailRecord()) {
    // The two tables share one total, so three counts describe both; m_classCounts contributes
    // only its correct count. The class category is handed back as the row already has it.
    detail->SetFrequencies(m_treeCounts.GetAll(), m_treeCounts.GetCorrect(), detail->GetClassCategory(),
                           m_classCounts.GetCorrect());
    (void)detail->Save();
  }
  return true;
}

// Goes from the dependent rows to the ones they refer to, and stops at the first refusal with the
// earlier deletions already made.
bool CQZHypothesisET::Remove() {
  if (!RemoveETLastFirst(m_rules) || !RemoveETLastFirst(m_trunks) || !RemoveETLastFirst(m_trees))
    return false;
  while (!m_splits.empty()) {
    // Unlike the other lists, a split leaves the list before its Remove runs. The loop reads the
    // size and the last element afresh each round, so it stays valid if a Remove changes the list.
    // A refused split goes back through AddSplit, which restores its sorted place.
    std::unique_ptr<CQZETSplit> split = std::move(m_splits.back());
    m_splits.pop_back();
    if (!split->Remove()) {
      (void)AddSplit(std::move(split));
      return false;
    }
  }
  return m_detail.Remove() && CQZHypothesis::Remove();
}

bool CQZHypothesisET::LinkAfterLoad() {
  if (!CQZHypothesis::LinkAfterLoad())
    return false;
  // The Build methods use the detail record without a check of their own, so a missing one has to
  // end the load here.
  const CDBHypothesisET* detail = GetDetailRecord();
  if (detail == nullptr)
    return false;
  // Both tables take the tree frequency as their total and differ only in the correct count, the
  // reverse of what Save writes.
  m_treeCounts.Set(detail->GetFreqTree(), detail->GetFreqQuality());
  m_classCounts.Set(detail->GetFreqTree(), detail->GetFreqClass());
  m_defaultClassCategory = FindClassCategory(detail->GetClassCategory());
  // The order is needed, since trees, trunks and rules refer to branches that the splits hold. The
  // first failure skips the rest and leaves the lists built so far filled.
  return BuildSplits() && BuildTrees() && BuildTrunks() && BuildRules();
}

bool CQZHypothesisET::BuildSplits() {
  // Only root rows are added here; the splits below them are left to the root's own LinkAfterLoad.
  // The split joins m_splits before it links, so it can already be found there at that time.
  for (CDBETSplit* row : GetDetailRecord()->Splits().Snapshot())
    if (row->IsRoot() && !AddSplit(std::make_unique<CQZETSplit>(row, this, nullptr))->LinkAfterLoad())
      return false;
  return true;
}

bool CQZHypothesisET::BuildTrees() {
  for (CDBETTree* row : GetDetailRecord()->Trees().Snapshot()) {
    auto tree = std::make_unique<CQZETTree>(row, this);
    // The list owns the tree before it links, and the raw pointer is used for the linking. A tree
    // that fails to link therefore stays in the list.
    CQZETTree* added = InsertSortedET(m_trees, std::move(tree), [](const CQZETTree& a, const CQZETTree& b) {
      return std::make_pair(a.GetRow()->GetOrd(), a.GetRow()->GetID()) <
             std::make_pair(b.GetRow()->GetOrd(), b.GetRow()->GetID());
    });
    if (!added->LinkAfterLoad())
      return false;
  }
  return true;
}

bool CQZHypothesisET::BuildTrunks() {
  for (CDBETTrunk* row : GetDetailRecord()->Trunks().Snapshot())
    if (!AddTrunk(std::make_unique<CQZETTrunk>(row, this))->LinkAfterLoad())
      return false;
  return true;
}

bool CQZHypothesisET::BuildRules() {
  for (CDBETRule* row : GetDetailRecord()->Rules().Snapshot()) {
    auto rule = std::make_unique<CQZETRule>(row, this);
    // Rules link before they are inserted, unlike trees and trunks: the sort key is the last
    // branch's ID, asked of the rule and not of its row, and must be settled by then. A rule that
    // fails is dropped.
    if (!rule->LinkAfterLoad())
      return false;
    (void)InsertSortedET(m_rules, std::move(rule), [](const CQZETRule& a, const CQZETRule& b) {
      return std::make_pair(a.GetLastBranchID(), a.GetRow()->GetID()) <
             std::make_pair(b.GetLastBranchID(), b.GetRow()->GetID());
    });
  }
  return true;
}

int32_t CQZHypothesisET::GetLength() const {
  // Each split counts, so an attribute used by three splits adds 3 here but only 1 to
  // CountSplitAttributes.
  return static_cast<int32_t>(m_splits.size()) + GetCedent(HypothesisPosition::Condition).Literals().GetSize();
}

std::string CQZHypothesisET::GetText() const {
  // The number counts distinct settings while the list names the splits one by one, so two splits
  // on the same setting give "1 attributes: " followed by its name twice.
  std::string text = std::to_string(CountSplitAttributes()) + " attributes: " + GetSplitListText(75);
  HypothesisTexts::AppendConditionText(*this, text);
  return text;
}

// Null for a task of another kind; the getters below pass that null on, and their callers test for
// it.
CQZTaskET* CQZHypothesisET::GetTaskET() const { return dynamic_cast<CQZTaskET*>(GetTask()); }

const CDBTaskET* CQZHypothesisET::GetTaskSettings() const {
  const CQZTaskET* task = GetTaskET();
  return task == nullptr ? nullptr : task->GetProcedureRecord();
}

CQZAttribute* CQZHypothesisET::GetClassAttribute() const {
  const CQZTaskET* task = GetTaskET();
  return task == nullptr ? nullptr : task->GetClassAttribute();
}

CQZCategory* CQZHypothesisET::FindClassCategory(const CDBCategory* row) const {
  if (row != nullptr) {
    const CQZAttribute* attribute = GetClassAttribute();
    return attribute == nullptr ? nullptr : attribute->FindCategoryByRecord(row);
  }
  const CQZTaskET* task = GetTaskET();
  const CQZETLiteralSettings* literal = task == nullptr ? nullptr : task->GetClassLiteralSettings();
  // A fixed category must exist and the setting must hold at least two categories, or index 1, the
  // "all others" category, could not be read.
  if (literal == nullptr || literal->GetCategory() == nullptr || literal->GetCategories().GetSize() < 2)
    return nullptr;
  return literal->GetCategories().GetCategory(1);
}

std::vector<CQZETSplit*> CQZHypothesisET::GetRootSplits() const {
  std::vector<CQZETSplit*> roots;
  for (const auto& split : m_splits)
    if (split->GetParentBranch() == nullptr)
      roots.push_back(split.get());
  return roots;
}

CQZETSplit* CQZHypothesisET::AddSplit(std::unique_ptr<CQZETSplit> split) {
  return InsertSortedET(m_splits, std::move(split), ETSplitBefore);
}

CQZETTrunk* CQZHypothesisET::AddTrunk(std::unique_ptr<CQZETTrunk> trunk) {
  return InsertSortedET(m_trunks, std::move(trunk), ETTrunkBefore);
}

std::unique_ptr<CQZETSplit> CQZHypothesisET::TakeSplit(const CQZETSplit* split) {
  return TakeETElement(m_splits, split);
}
std::unique_ptr<CQZETTrunk> CQZHypothesisET::TakeTrunk(const CQZETTrunk* trunk) {
  return TakeETElement(m_trunks, trunk);
}

// Call this after the weight has changed. The trunk is taken out and inserted anew, since a sorted
// insertion never moves elements already in the list. A trunk that is not held here is left alone.
void CQZHypothesisET::ResortTrunk(const CQZETTrunk* trunk) {
  if (std::unique_ptr<CQZETTrunk> taken = TakeTrunk(trunk))
    (void)AddTrunk(std::move(taken));
}

CQZETBranch* CQZHypothesisET::FindBranch(const CDBETBranch* row) const {
  if (row == nullptr)
    return nullptr;
  // Splits are matched by the address of their row. The first match decides: its answer is
  // returned, null included, without asking other splits.
  for (const auto& split : m_splits)
    if (split->GetRow() == row->GetSplit())
      return split->FindBranch(row);
  return nullptr;
}

bool CQZHypothesisET::ReportMissingNode(int32_t id) const {
  const std::string text = "Could not find the referenced ETree-Node (ID= " + std::to_string(id) + ")!";
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
  return false;
}

// Can be true while nothing was built in memory, when the task merely stores trunks.
// CollectTrunkAttributes and GetTrunkValueRange look at m_rulesBuilt alone and then still answer
// with an empty list and -1. HasTrees relates to the tree queries in the same way.
bool CQZHypothesisET::HasDecisionRules() const {
  const CDBTaskET* settings = GetTaskSettings();
  return (settings != nullptr && settings->GetStoreETTrunk()) || m_rulesBuilt;
}

bool CQZHypothesisET::RemoveTrunks() { return RemoveETLastFirst(m_trunks); }

double CQZHypothesisET::SumWeights() const {
  double sum = 0;
  for (const auto& trunk : m_trunks)
    sum += trunk->GetWeight();
  return sum;
}

CQZCategory* CQZHypothesisET::ClassifyRow(const std::vector<CQZAttribute*>& attributes, int32_t row) const {
  if (!GetCedentParts(HypothesisPosition::Condition).ContainsRow(row))
    return nullptr;
  // Totals by category ID.
  std::map<int32_t, std::pair<CQZCategory*, double>> totals;
  for (const auto& trunk : m_trunks)
    if (CQZCategory* predicted = trunk->PredictRow(attributes, row)) {
      // A category seen for the first time gets a new entry with a null pointer and total 0, so
      // the weight can be added at once.
      auto& entry = totals[predicted->GetRecord()->GetID()];
      entry.first = predicted;
      entry.second += trunk->GetWeight();
    }
  if (totals.empty())
    return m_defaultClassCategory;
  CQZCategory* winner = nullptr;
  // Starting below zero lets a total of 0 win. The map runs by ascending ID and only a greater
  // total replaces the winner: if ID 2 has 0.5 and ID 4 has 0.25 + 0.25, ID 2 comes first and
  // keeps the vote.
  double best = -1;
  for (const auto& [id, entry] : totals)
    if (entry.second > best) {
      best = entry.second;
      winner = entry.first;
    }
  return winner;
}

std::vector<CQZETLiteralSettings*> CQZHypothesisET::CollectSplitAttributes() const {
  std::vector<CQZETLiteralSettings*> literals;
  for (const auto& split : m_splits)
    AddETLiteralOnce(literals, split->GetLiteral());
  return literals;
}

std::vector<CQZETLiteralSettings*> CQZHypothesisET::CollectTreeAttributes() const {
  std::vector<CQZETLiteralSettings*> literals;
  if (m_treesBuilt)
    for (const auto& tree : m_trees)
      for (const auto& node : tree->GetNodes())
        AddETLiteralOnce(literals, node->GetBranch()->GetSplit()->GetLiteral());
  return literals;
}

std::vector<CQZETLiteralSettings*> CQZHypothesisET::CollectTrunkAttributes() const {
  std::vector<CQZETLiteralSettings*> literals;
  if (m_rulesBuilt)
    for (const auto& trunk : m_trunks)
      for (const CQZETBranch* branch = trunk->GetBranch(); branch != nullptr;
           branch = branch->GetSplit()->GetParentBranch())
        AddETLiteralOnce(literals, branch->GetSplit()->GetLiteral());
  return literals;
}

void CQZHypothesisET::GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const {
  if (const CQZAttribute* classAttribute = GetClassAttribute())
    HypothesisTexts::AddAttributePart(list, key, classAttribute->GetName());
  HypothesisTexts::AddPlainPart(list, key, " <= ");
  HypothesisTexts::AddAttributePart(list, key, std::to_string(CountSplitAttributes()));
  HypothesisTexts::AddPlainPart(list, key, "A");
  HypothesisTexts::AddPlainPart(list, key, ": ");
  size_t length = 0;
  for (size_t i = 0; i < m_splits.size(); ++i) {
    // The test precedes each name, so names are never cut in the middle. With names of 40
    // characters the length goes 40, then 83, and the third name becomes "...". The class
    // attribute and the count in front are not included.
    if (length > kSplitPartsLength) {
      HypothesisTexts::AddPlainPart(list, key, "...");
      break;
    }
    if (i > 0) {
      HypothesisTexts::AddPlainPart(list, key, ", ");
      length += 3; // the separator counts as three
    }
    const std::string name = m_splits[i]->GetAttributeName();
    HypothesisTexts::AddAttributePart(list, key, name);
    length += CountETCharacters(name);
  }
  HypothesisTexts::AddConditionParts(*this, list, key);
}

bool CQZHypothesisET::GetTagValue(std::string& text, std::string_view name) {
  return GetDetailRowTagValue(text, name) || CQZHypothesis::GetTagValue(text, name);
}

bool CQZHypothesisET::GetTagArray(TagArray*& array, std::string_view name) {
  if (CQZHypothesis::GetTagArray(array, name))
    return true;
  // The map serves only this lookup, whereas the tag lists it refers to are members and live as
  // long as the hypothesis.
  CTagQZObjectArrayMap map("MtbExport.QZHypothesisET.Array");
  (void)map.Add("ETSplit", &m_splitTags);
  (void)map.Add("ETTree", &m_treeTags);
  return map.Lookup(name, array);
}

bool CQZHypothesisET::CollectAttributes(Borrowing<CSortQZDataColumnNameArray>& columns) const {
  (void)CQZHypothesis::CollectAttributes(columns);
  for (const auto& split : m_splits)
    CollectColumnOf(split->GetAttribute(), columns);
  return true;
}

bool CQZHypothesisET::HasTrees() const {
  const CDBTaskET* settings = GetTaskSettings();
  return (settings != nullptr && settings->GetStoreDecisionTrees()) || m_treesBuilt;
}

void CQZHypothesisET::GetTreeValueRange(int32_t& min, int32_t& max) const {
  // Not built gives -1, built but empty gives 0, so a caller can tell the two apart.
  if (!m_treesBuilt || m_trees.empty()) {
    min = max = m_treesBuilt ? 0 : -1;
    return;
  }
  std::vector<int32_t> levels;
  for (const auto& tree : m_trees)
    levels.push_back(tree->GetDeepestLeafLevel());
  ETValueRange(levels, min, max);
}

double CQZHypothesisET::SumSplitValues() const {
  double sum = 0;
  for (const CQZETSplit* root : GetRootSplits())
    sum += root->CountPotentialTrees();
  return sum;
}

int32_t CQZHypothesisET::CountLeafBranches() const {
  int32_t count = 0;
  for (const auto& split : m_splits)
    for (const auto& branch : split->GetBranches())
      count += branch->IsLeaf() ? 1 : 0;
  return count;
}

void CQZHypothesisET::GetSplitValueRange(int32_t& min, int32_t& max) const {
  if (m_splits.empty()) {
    min = max = 0;
    return;
  }
  std::vector<int32_t> levels;
  for (const CQZETSplit* root : GetRootSplits())
    levels.push_back(root->GetDeepestLevel());
  ETValueRange(levels, min, max);
}

void CQZHypothesisET::GetTrunkValueRange(int32_t& min, int32_t& max) const {
  if (!m_rulesBuilt) {
    min = max = -1;
    return;
  }
  if (m_trunks.empty()) {
    min = max = 0;
    return;
  }
  std::vector<int32_t> levels;
  for (const auto& trunk : m_trunks)
    levels.push_back(trunk->GetLevel());
  ETValueRange(levels, min, max);
}

std::string CQZHypothesisET::GetSplitListText(size_t limit) const {
  std::string text;
  size_t characters = 0;
  for (const auto& split : m_splits) {
    // The limit is in characters, not bytes, and is tested before each item, so the text can
    // exceed it by part of a name. With limit 75 and names of 40 characters the count goes 40,
    // then 82, and the third split yields "...". The separator counts as two here, not three as in
    // GetHighlightParts.
    if (characters >= limit)
      return text + "...";
    const std::string name = split->GetAttributeName();
    const std::string item = text.empty() ? name : ", " + name;
    text += item;
    characters += CountETCharacters(item);
  }
  return text;
}

} // namespace zelkor
