// The report and summary line of an exploration-tree hypothesis: its class
// and input attributes, the forest's characteristics, the confusion-matrix
// values and the drawing of the whole forest.
#include <charconv>
#include <string>
#include <vector>

#include "core/values/Numbers.h"
#include "hypotheses/CQZHypothesisET.h"
#include "model/description/CQZAttribute.h"
#include "reports/HypothesisReport.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZETLiteralSettings.h"

namespace zelkor {

namespace {

// The potential number of trees: whole below a million, else in exponent
// form with three decimals (as C prints it, whatever the locale).
std::string ETPotentialCountText(double count) {
  // The limit itself already takes the exponent form: 999999 prints whole, 1000000 as 1.000e+06
  // and 1234567 as 1.235e+06.
  if (count < 1000000)
    return FormatDouble(count, 0);
  char buffer[64];
  // The longest result, such as -1.797e+308, is far shorter than the buffer, so the error code
  // needs no check. to_chars writes no terminating zero, so the string is cut at result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, count, std::chars_format::scientific, 3);
  return std::string(buffer, result.ptr);
}

// "<min + 1> ... <max + 1>" of a range of levels.
std::string ETRangeText(int32_t min, int32_t max) {
  // Levels count from 0 in the model and from 1 in the report: 0 and 2 print as "1 ... 3".
  return std::to_string(min + 1) + " ... " + std::to_string(max + 1);
}

template <class Range>
std::string ETRangeOf(const CQZHypothesisET& hypothesis, Range range) {
  // The member function passed as range fills both values through references; if it leaves them
  // untouched, the text is "1 ... 1".
  int32_t min = 0;
  int32_t max = 0;
  (hypothesis.*range)(min, max);
  return ETRangeText(min, max);
}

// The attribute's name and number of ordinary categories.
void WriteETAttributeLine(COutputASCII& output, const CQZAttribute* attribute) {
  // A missing attribute keeps its line, with "?" as the name and 0 categories, so the list still
  // has one line per entry.
  output.AddLine2(attribute == nullptr ? std::string("?") : attribute->GetName(),
                  std::to_string(attribute == nullptr ? 0 : attribute->GetCategoryCount()), 1);
}

// The lambda refers to counts, so the counts must outlive the table. Report and summary both use
// this table and so show the same three values.
MeasureTable ETTreeQualityValues(const CETCetnost& counts) {
  return {3, [&counts](int32_t i) { return counts.GetValue(i); }, &CETCetnost::GetValueName,
          &CETCetnost::GetValueDescription};
}

} // namespace

void CQZHypothesisET::WriteReportHeader(COutputASCII& output) const {
  output.AddLine("*** Exploration-tree ID: " + std::to_string(GetHypothesisRecord()->GetOrd()));
  output.AddEmptyLine();
  output.AddLine2("Class Attribute", "Number of categories", 1);
  WriteETAttributeLine(output, GetClassAttribute());
  output.AddEmptyLine();
  output.AddLine2("Input Attributes", "Number of categories", 1);
  for (const CQZETLiteralSettings* literal : CollectSplitAttributes())
    WriteETAttributeLine(output, literal == nullptr ? nullptr : literal->GetAttribute());
  output.AddEmptyLine();
  WriteReportCondition(output, *this);
}

void CQZHypothesisET::WriteForestStructure(COutputASCII& output) const {
  const CQZAttribute* classAttribute = GetClassAttribute();
  output.AddLine("Forest structure");
  output.AddEmptyLine();
  // An undefined quality or purity prints "-", a missing default class "?".
  output.AddLine("Root: " + (classAttribute == nullptr ? std::string("?") : classAttribute->GetName()) + "= " +
                 ETCategoryName(m_defaultClassCategory) +
                 ", Forest Quality: " + FormatETRatio(m_treeCounts.GetRatio()) +
                 ", Root Purity: " + FormatETRatio(m_classCounts.GetRatio()) + " (" +
                 std::to_string(m_classCounts.GetCorrect()) + " from " + std::to_string(m_treeCounts.GetAll()) + ")");
  // Each root split draws its whole subtree before the next root begins.
  for (const CQZETSplit* root : GetRootSplits())
    root->DrawTree(output);
}

// Drawing is depth-first: a split writes its own line and then has its branches drawn, and each
// branch writes its line and then has its child splits drawn. A parent's line thus comes before
// the lines of everything under it.
void CQZETSplit::DrawTree(COutputASCII& output) const {
  WriteTreeElement(output, GetDrawPrefix(), GetText());
  for (const auto& branch : m_branches)
    branch->DrawTree(output);
}

// The prefix is not stored but rebuilt for each line by climbing to the root: a split asks its
// parent branch, and a branch asks the split it belongs to. The climb ends at a root split, whose
// prefix is empty.
std::string CQZETSplit::GetDrawPrefix() const {
  if (m_parentBranch == nullptr)
    return std::string();
  const auto& siblings = m_parentBranch->GetSplit()->GetBranches();
  // The flag tells whether the branch above is the last of its split; this split's own place among
  // its siblings does not matter here but is looked at by its branches.
  return TreeDrawPrefix(m_parentBranch->GetDrawPrefix(), siblings.back().get() == m_parentBranch);
}

void CQZETBranch::DrawTree(COutputASCII& output) const {
  WriteTreeElement(output, GetDrawPrefix(), GetText());
  for (const CQZETSplit* child : m_childSplits)
    child->DrawTree(output);
}

std::string CQZETBranch::GetDrawPrefix() const {
  const CQZETBranch* parent = m_split->GetParentBranch();
  // The splits beside the one that holds this branch: a root split has no parent branch, so its
  // siblings are the hypothesis's root splits, otherwise they are the children of the parent
  // branch.
  const std::vector<CQZETSplit*> siblings =
      parent == nullptr ? m_split->GetHypothesis()->GetRootSplits() : parent->GetChildSplits();
  // The test for an empty list must come first, since back() on an empty vector is undefined.
  return TreeDrawPrefix(m_split->GetDrawPrefix(), !siblings.empty() && siblings.back() == m_split);
}

// Goes from the potential forest to what was generated: first the figures over all splits, then
// the trees and the decision rules, then the quality values and the drawing.
void CQZHypothesisET::WriteReport(COutputASCII& output) const {
  WriteReportHeader(output);
  output.AddLine("Forest characteristics:");
  output.AddLine2("Distinct attributes:", std::to_string(CountSplitAttributes()), 1);
  output.AddLine2("Potential # of Decision trees:", ETPotentialCountText(SumSplitValues()), 1);
  output.AddLine2("Potential # of Decision rules:", std::to_string(CountLeafBranches()), 1);
  output.AddLine2("Potential Tree depth (from-to):", ETRangeOf(*this, &CQZHypothesisET::GetSplitValueRange), 1);
  output.AddLine2("Best tree quality:", FormatETRatio(m_treeCounts.GetRatio()), 1);
  output.AddLine2("Root frequency:", std::to_string(m_treeCounts.GetAll()), 1);
  output.AddLine2("Root purity:", FormatETRatio(m_classCounts.GetRatio()), 1);
  output.AddEmptyLine();
  // Trees and decision rules have separate blocks with their own tests, so a report can hold
  // either, both or neither.
  if (HasTrees()) {
    output.AddLine2("Number of generated decision trees:", std::to_string(m_trees.size()), 1);
    output.AddLine2("Max Tree depth (from-to):", ETRangeOf(*this, &CQZHypothesisET::GetTreeValueRange), 1);
    output.AddLine2("Distinct attributes:", std::to_string(CountTreeAttributes()), 1);
    output.AddEmptyLine();
  }
  if (HasDecisionRules()) {
    output.AddLine2("Number of generated decision rules:", std::to_string(m_trunks.size()), 1);
    output.AddLine2("Max decision-rule size (from-to):", ETRangeOf(*this, &CQZHypothesisET::GetTrunkValueRange), 1);
    output.AddLine2("Distinct attributes:", std::to_string(CountTrunkAttributes()), 1);
    output.AddEmptyLine();
  }
  output.AddLine("Values from the confusion matrix:");
  WriteValueLines(output, ETTreeQualityValues(m_treeCounts));
  output.AddEmptyLine();
  WriteForestStructure(output);
}

void CQZHypothesisET::WriteSummaryLine(COutputASCII& output) const {
  // The namespace is needed to reach the free function, which the member of the same name hides
  // here.
  zelkor::WriteSummaryLine(output, GetHypothesisRecord()->GetOrd(), GetText(),
                           CollectValues({ETTreeQualityValues(m_treeCounts)}));
}

} // namespace zelkor
