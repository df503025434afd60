// An exploration-tree hypothesis: a forest of decision trees for one class
// attribute, stored as a tiHypothesisET row and the split, branch, tree,
// node, trunk and rule rows under it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "counting/CETCetnost.h"
#include "hypotheses/ETForest.h"
#include "hypotheses/HypothesisDetailRow.h"
#include "schema/results/CDBHypothesisET.h"

namespace zelkor {

class CDBTaskET;
class COutputASCII;
class CQZTaskET;

class CQZHypothesisET : public DetailRowHypothesis<CDBHypothesisET> {
public:
  CQZHypothesisET(CDBHypothesis* record, CQZTaskTop* task);
  // A new hypothesis of the task, number `number`, with a new detail row
  // (counts 0) that Add inserts after the hypothesis row.
  CQZHypothesisET(CQZTaskTop* task, int32_t number);
  ~CQZHypothesisET() override;

  // The base Add, then the detail row's insert. False when that is
  // refused: the detail row is dropped and the hypothesis holds none.
  [[nodiscard]] bool Add() override;
  [[nodiscard]] bool Save() override;
  // Stored rules, trunks, trees and splits (each list last first), the
  // detail row, then the base.
  [[nodiscard]] bool Remove() override;
  // The base, the counts, then splits, trees, trunks and stored rules.
  [[nodiscard]] bool LinkAfterLoad() override;
  int32_t GetLength() const override;
  std::string GetText() const override;
  // The class attribute, " <= ", the count of split settings, "A", ": ",
  // the split attributes (cut once past 74 characters), then the condition.
  void GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const override;
  // The detail row's columns first, then the base.
  bool GetTagValue(std::string& text, std::string_view name) override;
  // The base's arrays, then "ETSplit" (every split) and "ETTree".
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  // The base's columns, then those of every split attribute.
  bool CollectAttributes(Borrowing<CSortQZDataColumnNameArray>& columns) const override;

  CQZTaskET* GetTaskET() const;
  const CDBTaskET* GetTaskSettings() const;
  CQZAttribute* GetClassAttribute() const;
  CQZCategory* GetDefaultClassCategory() const { return m_defaultClassCategory; }
  // The class attribute's category of the row; with none and a class
  // setting that fixes one category, its "all others" category.
  CQZCategory* FindClassCategory(const CDBCategory* row) const;
  const CETCetnost& GetTreeCounts() const { return m_treeCounts; }
  const CETCetnost& GetClassCounts() const { return m_classCounts; }

  const std::vector<std::unique_ptr<CQZETSplit>>& GetSplits() const { return m_splits; }
  std::vector<CQZETSplit*> GetRootSplits() const;
  const std::vector<std::unique_ptr<CQZETTree>>& GetTrees() const { return m_trees; }
  const std::vector<std::unique_ptr<CQZETTrunk>>& GetTrunks() const { return m_trunks; }
  const std::vector<std::unique_ptr<CQZETRule>>& GetRules() const { return m_rules; }

  // Inserts into the ordered lists; the hypothesis owns what it is given.
  CQZETSplit* AddSplit(std::unique_ptr<CQZETSplit> split);
  CQZETTrunk* AddTrunk(std::unique_ptr<CQZETTrunk> trunk);
  // Takes an element out of its list (not deleted while the caller holds it).
  std::unique_ptr<CQZETSplit> TakeSplit(const CQZETSplit* split);
  std::unique_ptr<CQZETTrunk> TakeTrunk(const CQZETTrunk* trunk);
  // Keeps the weight order after a trunk's weight changed.
  void ResortTrunk(const CQZETTrunk* trunk);
  // The branch of a row among the splits held; null when it is not here.
  CQZETBranch* FindBranch(const CDBETBranch* row) const;
  // Logs the reference that is not found in this hypothesis, shown unless
  // Quiet; false.
  bool ReportMissingNode(int32_t id) const;

  // Trees stored by the task, or built in memory by a tree generator.
  bool HasTrees() const;
  void SetTreesBuilt(bool built) { m_treesBuilt = built; }
  bool HasDecisionRules() const;
  void SetDecisionRulesBuilt(bool built) { m_rulesBuilt = built; }
  // Deletes every trunk from the metabase and from memory, last first.
  [[nodiscard]] bool RemoveTrunks();
  double SumWeights() const;
  // The class category the weighted rules vote for the data row: none
  // outside the condition, the default class category when no rule
  // predicts; equal totals go to the lower category ID.
  CQZCategory* ClassifyRow(const std::vector<CQZAttribute*>& attributes, int32_t row) const;

  // Texts and counts over the tree.
  std::vector<CQZETLiteralSettings*> CollectSplitAttributes() const;
  int32_t CountSplitAttributes() const { return static_cast<int32_t>(CollectSplitAttributes().size()); }
  // Only once built in memory: the settings of the trees' nodes, of the
  // trunks' paths; else none.
  std::vector<CQZETLiteralSettings*> CollectTreeAttributes() const;
  int32_t CountTreeAttributes() const { return static_cast<int32_t>(CollectTreeAttributes().size()); }
  std::vector<CQZETLiteralSettings*> CollectTrunkAttributes() const;
  int32_t CountTrunkAttributes() const { return static_cast<int32_t>(CollectTrunkAttributes().size()); }
  double SumSplitValues() const;
  int32_t CountLeafBranches() const;
  // The shallowest and deepest of the root splits' deepest levels; 0, 0
  // without splits.
  void GetSplitValueRange(int32_t& min, int32_t& max) const;
  // -1, -1 unless the trees were built in memory; 0, 0 without trees.
  void GetTreeValueRange(int32_t& min, int32_t& max) const;
  void GetTrunkValueRange(int32_t& min, int32_t& max) const;
  std::string GetSplitListText(size_t limit) const;

  // Report parts: the class and input attributes with the condition, and
  // the root line with the drawing of every root split.
  void WriteReportHeader(COutputASCII& output) const;
  void WriteForestStructure(COutputASCII& output) const;
  // The detailed report and the one-line summary of the forest.
  virtual void WriteReport(COutputASCII& output) const;
  virtual void WriteSummaryLine(COutputASCII& output) const;

private:
  [[nodiscard]] bool BuildSplits();
  [[nodiscard]] bool BuildTrees();
  [[nodiscard]] bool BuildTrunks();
  [[nodiscard]] bool BuildRules();

  CQZCategory* m_defaultClassCategory = nullptr;
  std::vector<std::unique_ptr<CQZETSplit>> m_splits; // by level, index, ID
  std::vector<std::unique_ptr<CQZETTree>> m_trees;   // by Ord, ID
  bool m_treesBuilt = false;
  std::vector<std::unique_ptr<CQZETTrunk>> m_trunks; // by weight (larger first), ID
  bool m_rulesBuilt = false;
  std::vector<std::unique_ptr<CQZETRule>> m_rules; // by the last branch's ID, ID
  ETTagList<std::vector<std::unique_ptr<CQZETSplit>>> m_splitTags{m_splits};
  ETTagList<std::vector<std::unique_ptr<CQZETTree>>> m_treeTags{m_trees};
  CETCetnost m_treeCounts;
  CETCetnost m_classCounts;
};

} // namespace zelkor
