/*
 * Builds decision rules by enumerating the trees that a forest of splits allows, depth first with
 * an explicit stack. Each stacked tree carries its own pending branches; a tree with none left is
 * complete and is checked for quality, and its leaf branches become rules or add weight to rules
 * already found. The walk shares its counters and stop flag with the caller through ETTrunkRun.
 * Weights are normalised only after the walk, since they grow with each accepted tree, and rows
 * are inserted last. Stopping early keeps the rules found so far, which are still normalised and,
 * if asked for, stored.
 */
#include "hypotheses/ETDecisionRules.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/files/AppLog.h"
#include "core/dialogs/CGenerovaniInfoDlg.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/values/DateTime.h"
#include "core/process/LoadOptions.h"
#include "core/values/Numbers.h"
#include "core/process/ProcessContext.h"
#include "db/DatabaseSwitches.h"
#include "hypotheses/CGenerovaniETTree.h"
#include "hypotheses/CQZHypothesisET.h"
#include "schema/results/CDBETSplit.h"
#include "schema/results/CDBETTrunk.h"
#include "schema/tasks/CDBTaskET.h"
#include "tasks/CQZTaskET.h"
#include "tasks/GenerationLog.h"

namespace zelkor {

namespace {

constexpr const char* kTooManyRulesText = "Too many Decision-rules - generation interrupted!";

// The format must take exactly one double; output beyond 63 characters is cut off.
std::string ETTraceRatio(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A trace line, its text made only while the trace log is on.
template <class MakeText>
void ETTrace(MakeText makeText) {
  if (AppLog::Process().Settings().traceOn)
    WriteGenerovaniLog(makeText());
}

// A callback set in the run replaces the dialog's check altogether. With neither a callback nor a
// dialog nothing can interrupt.
bool ETInterrupted(const ETTrunkRun& run, const CGenerovaniInfoDlgObal& level) {
  if (run.interrupted)
    return run.interrupted();
  return level.GetDialog() != nullptr && level.GetDialog()->CheckInterrupt();
}

// The state of one walk over the forest.
struct ETTrunkWalk {
  CQZTaskET& task;
  CQZHypothesisET& hypothesis;
  ETTrunkRun& run;
  const CDBTaskET& settings;
  CSortQZETTrunkBranchArray index;
  std::vector<std::unique_ptr<CGenerovaniETTree>> stack;
  int32_t treeCounter = 1;
  int32_t nodeCounter = 1;
  uint64_t verifiedBefore = 0;
  bool messageShown = false;

  // Verifies a complete tree; sets the stop flag at the rule maximum.
  void Verify(CGenerovaniETTree& tree) {
    // A rejected tree adds no rules, so the maximum is tested only after an accepted one.
    if (CheckETTree(task, hypothesis, tree, run, index, messageShown) && run.ruleCount >= run.ruleMaximum)
      run.stop = 1;
  }

  void PushRootTrees() {
    // Roots are stacked from last to first, so that the first root split ends on top and is worked
    // through first.
    const std::vector<CQZETSplit*> roots = hypothesis.GetRootSplits();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
      auto tree = std::make_unique<CGenerovaniETTree>(treeCounter++, &hypothesis);
      ETTrace([&] {
        return std::string("\t\tCreated: " + std::to_string(tree->GetID()) + " " + (*it)->GetAttributeName());
      });
      // The null parent marks a branch that hangs directly from the tree's root.
      for (const auto& branch : (*it)->GetBranches())
        tree->Pending().push_back({tree.get(), nullptr, branch.get()});
      stack.push_back(std::move(tree));
    }
  }

  // One clone per child split of the new node's branch; the partial trees
  // whose optimistic quality is too low are dropped at once.
  void PushClones(const CGenerovaniETTree& tree, const CGenerovaniETNode& node) {
    for (CQZETSplit* split : node.GetBranch()->GetChildSplits()) {
      CGenerovaniETNode* copy = nullptr;
      // Clone hands back its own copy of the node; the new pending branches must hang from that
      // copy, not from the node of the source tree.
      std::unique_ptr<CGenerovaniETTree> clone = tree.Clone(treeCounter, nodeCounter, &node, &copy);
      for (const auto& branch : split->GetBranches())
        clone->Pending().push_back({clone.get(), copy, branch.get()});
      ETTrace([&] {
        return std::string("\t\tCloned: " + std::to_string(clone->GetID()) + " " + split->GetAttributeName() + " {" +
                           clone->GetLineage() + "} " + clone->GetText());
      });
      // The optimistic count stands for what the partial tree could still reach. With a minimum of
      // 0.80, a clone that can get at most 70 of 100 objects right gives 0.70 and is not stacked,
      // which also saves all the trees that would grow from it.
      const double optimistic = ETRatio(clone->ComputeOptimisticCount(), hypothesis.GetTreeCounts().GetAll());
      if (settings.GetTreeQualityMinTest() && optimistic < settings.GetTreeQualityMin()) {
        ETTrace([&] { return std::string(ETTraceRatio("\t\t\tSkipped %.2f", optimistic)); });
        continue;
      }
      stack.push_back(std::move(clone));
    }
  }

  // Takes the top tree: verifies it when complete, else places its last
  // pending branch.
  void Step() {
    std::unique_ptr<CGenerovaniETTree> tree = std::move(stack.back());
    stack.pop_back();
    if (tree->Pending().empty()) {
      Verify(*tree);
      return;
    }
    // Copied, not referenced, because the entry is destroyed by the next line.
    const SETNodeParams record = tree->Pending().back();
    tree->Pending().pop_back();
    CGenerovaniETNode* node = tree->AttachNode(nodeCounter, record.parent, record.branch);
    // A leaf branch offers no choice, so the same tree goes back with one pending branch fewer.
    if (record.branch->IsLeaf()) {
      stack.push_back(std::move(tree));
      return;
    }
    PushClones(*tree, *node);
    // The tree goes on top of its clones and is therefore finished before them. When only
    // full-depth trees are wanted it is dropped here and just the clones live on.
    if (!settings.GetFullDepthTreesOnly())
      stack.push_back(std::move(tree)); // goes on with the node as a leaf
  }

  void ShowProgress(CGenerovaniInfoDlg* dialog, double potential) const {
    if (dialog == nullptr)
      return;
    // The bar covers this walk alone, while the counter lines show the run's total. With a
    // potential of 120, 30 verifications in this walk give 25 percent.
    const uint64_t thisRun = run.verifications - verifiedBefore;
    dialog->SetStepPos(RoundToInt(potential <= 0 ? 0 : static_cast<double>(thisRun) * 100 / potential));
    dialog->UpdateCounterLines(run.verifications, static_cast<uint32_t>(task.GetHypotheses().GetSize()),
                               static_cast<uint32_t>(run.ruleCount));
  }

  bool TimeIsUp() const {
    // A limit of 0 means none; otherwise it is in seconds. The unsigned 32-bit difference stays
    // right when the tick counter wraps: from 4294967000 to 500 is 796 ms.
    return run.timeLimit != 0 &&
           static_cast<uint32_t>(GetTickCount() - run.startTime) > static_cast<uint32_t>(run.timeLimit) * 1000U;
  }

  void Enumerate(const CGenerovaniInfoDlgObal& level, double potential) {
    // The tree without any split is checked first, as the stack never holds it. It may already
    // reach the rule maximum, hence the test of the stop flag that follows.
    if (IsRootOnlyTreeAllowed()) {
      CGenerovaniETTree rootOnly(treeCounter++, &hypothesis);
      Verify(rootOnly);
    }
    if (run.stop != 0)
      return;
    PushRootTrees();
    while (!stack.empty() && run.stop == 0) {
      // A long construction whose rules will be stored keeps the task's
      // lock alive, so no other run takes the task meanwhile; a lock that
      // another run holds (reported) stops it as an interrupt does.
      if ((run.store && !task.RefreshGenerationLock()) || ETInterrupted(run, level) || TimeIsUp()) {
        run.stop = 1;
        break;
      }
      ShowProgress(level.GetDialog(), potential);
      Step();
    }
    // After a stop, unfinished trees are dropped unchecked. This happens while the caller's
    // memory-only scope is still open.
    stack.clear();
  }

  bool IsRootOnlyTreeAllowed() const {
    // The ratio can be undefined, which rules the tree out. If only full-depth trees are wanted,
    // the bare root counts as one just when the hypothesis has no splits.
    const double classRatio = hypothesis.GetClassCounts().GetRatio();
    return !IsNaN(classRatio) && classRatio >= settings.GetNodePurityMin() &&
           (!settings.GetFullDepthTreesOnly() || hypothesis.GetSplits().empty());
  }
};

// Divides every weight by their mean, so that they average 1.
void NormaliseWeights(CQZHypothesisET& hypothesis) {
  const auto& trunks = hypothesis.GetTrunks();
  if (trunks.empty())
    return;
  // Weights of 0.8 and 1.6 have the mean 1.2 and become about 0.67 and 1.33. A mean of 0 would
  // divide by zero, so the weights become undefined instead.
  const double mean = hypothesis.SumWeights() / static_cast<double>(trunks.size());
  for (const auto& trunk : trunks)
    trunk->SetWeight(mean == 0 ? kUndefinedValue : trunk->GetWeight() / mean);
}

// Inserts every rule's row; an interrupt only changes the step text.
bool StoreTrunks(CQZHypothesisET& hypothesis, ETTrunkRun& run) {
  CGenerovaniInfoDlgObal level(ProcessContext::Current()->Progress(), "Storing Decision-rules into metabase",
                               static_cast<int32_t>(hypothesis.GetTrunks().size()));
  bool stored = true;
  for (const auto& trunk : hypothesis.GetTrunks()) {
    // The loop goes on after an interrupt, so that the metabase does not end up with only part of
    // the rules.
    if (ETInterrupted(run, level))
      run.stop = 1;
    // A failed insert is logged and remembered, and the remaining rules are still tried; the
    // result is false if one or more failed.
    if (!trunk->GetRow()->Insert()) {
      LogError("The decision rule " + std::to_string(trunk->GetRow()->GetID()) + " could not be stored.");
      stored = false;
    }
    level.StepIt();
    if (CGenerovaniInfoDlg* dialog = level.GetDialog())
      dialog->SetStepText(run.stop != 0 ? "Please wait till this step is finished..."
                                        : "Storing results into metabase");
  }
  if (const CGenerovaniInfoDlg* dialog = level.GetDialog())
    run.elapsed += static_cast<int32_t>(dialog->GetStepElapsed());
  return stored;
}

} // namespace

// Binary search by the ID of the branch's row, with -1 for no branch. When nothing is found, index
// is the place where the trunk must be inserted to keep the array sorted.
bool CSortQZETTrunkBranchArray::FindByBranch(const CQZETBranch* branch, size_t& index) const {
  const int32_t key = branch == nullptr ? -1 : branch->GetRow()->GetID();
  auto idOf = [](const CQZETTrunk* trunk) {
    return trunk->GetBranch() == nullptr ? -1 : trunk->GetBranch()->GetRow()->GetID();
  };
  auto at = std::lower_bound(m_trunks.begin(), m_trunks.end(), key,
                             [&](const CQZETTrunk* trunk, int32_t id) { return idOf(trunk) < id; });
  index = static_cast<size_t>(at - m_trunks.begin());
  return at != m_trunks.end() && idOf(*at) == key;
}

bool CheckETTree(CQZTaskET& task, CQZHypothesisET& hypothesis, CGenerovaniETTree& tree, ETTrunkRun& run,
                 CSortQZETTrunkBranchArray& index, bool& messageShown) {
  const CDBTaskET& settings = *task.GetProcedureRecord();
  ETTrace([&] { return std::string("\t\tCheckETTree: " + tree.GetText()); });
  ++run.verifications;
  // Share of all objects that the tree classifies correctly: 85 of 100 give 0.85. It is also the
  // weight that the tree adds to each of its rules.
  const double quality = CETCetnost(hypothesis.GetTreeCounts().GetAll(), tree.ComputeCorrectCount()).GetRatio();
  // An undefined quality is not below the minimum.
  if (settings.GetTreeQualityMinTest() && quality < settings.GetTreeQualityMin()) {
    ETTrace([&] { return std::string(ETTraceRatio("\t\t\tBad: %.2f", quality)); });
    return false;
  }
  ETTrace([&] { return std::string(ETTraceRatio("\t\t\tVerified: %.2f", quality)); });
  for (const auto& node : tree.GetNodes()) {
    CQZETBranch* branch = node->GetBranch();
    if (!branch->IsLeaf())
      continue;
    size_t at = 0;
    // The same branch can occur in many trees but gives one rule. Found in trees of quality 0.8
    // and 0.9, it weighs 1.7 before normalising.
    if (index.FindByBranch(branch, at)) {
      CQZETTrunk* trunk = index.GetAt(at);
      trunk->SetWeight(trunk->GetWeight() + quality);
      hypothesis.ResortTrunk(trunk);
      continue;
    }
    auto row =
        std::make_unique<CDBETTrunk>(CDBETTrunk::NewID(), hypothesis.GetDetailRecord(), branch->GetRow(), quality);
    CQZETTrunk* trunk = hypothesis.AddTrunk(std::make_unique<CQZETTrunk>(std::move(row), &hypothesis, branch));
    // The rule that reaches the maximum is kept, but the tree's remaining nodes are skipped. The
    // index may miss this rule because Verify then ends the walk. The message appears at most once
    // per walk, and not in quiet mode.
    if (++run.ruleCount >= run.ruleMaximum) {
      if (!messageShown && !LoadOptions::Current().Quiet)
        ShowErrorMessage(kTooManyRulesText);
      messageShown = true;
      return true;
    }
    // The position from FindByBranch still holds, as the index has not changed since.
    index.InsertAt(at, trunk);
  }
  return true;
}

bool GenerovaniETTrunk(CQZTaskET& task, CQZHypothesisET& hypothesis, ETTrunkRun& run) {
  const CDBTaskET* settings = task.GetProcedureRecord();
  if (settings == nullptr || hypothesis.GetDetailRecord() == nullptr) {
    LogError("The decision rules need an ETree task and its result row.");
    return false;
  }
  // Earlier rules go first, so that a repeated construction does not add to their weights.
  if (!hypothesis.RemoveTrunks())
    return false;
  hypothesis.SetDecisionRulesBuilt(true);
  const double potential = hypothesis.SumSplitValues();
  // The run's verification count is noted at the start because the run may already carry counts
  // from before.
  ETTrunkWalk walk{task, hypothesis, run, *settings, {}, {}, 1, 1, run.verifications, false};
  {
    CGenerovaniInfoDlgObal level(ProcessContext::Current()->Progress(), "Construction of Decision-rules", 100);
    if (AppLog::Process().Settings().traceOn) {
      WriteGenerovaniLog("\tGenerovaniETTrunk: " + hypothesis.GetText());
      WriteGenerovaniLogEmptyLine();
    }
    // Must end before StoreTrunks, which does write rows; the enclosing block sees to that.
    ETMemoryOnlyScope memoryOnly; // rows made and dropped stay in memory
    walk.Enumerate(level, potential);
  }
  // Comes before storing, so that the inserted rows carry the final weights.
  NormaliseWeights(hypothesis);
  return !run.store || StoreTrunks(hypothesis, run);
}

} // namespace zelkor
