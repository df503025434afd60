// Decision rules (trunks) of an exploration-tree hypothesis: every decision
// tree of the forest is enumerated depth first, each complete tree of
// sufficient quality turns its leaf branches into rules, a rule reached by
// several trees adds up their qualities, and the weights are divided by
// their mean. These are operations of the ET task; they live beside the
// tree classes they walk.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "db/DatabaseSwitches.h"

namespace zelkor {

class CGenerovaniETTree;
class CQZETBranch;
class CQZETTrunk;
class CQZHypothesisET;
class CQZTaskET;

// Memory-only mode while it lives (row inserts and deletes send nothing),
// the previous mode back on every path.
class ETMemoryOnlyScope {
public:
  ETMemoryOnlyScope() : m_previous(IsMemoryOnly()) { SetMemoryOnly(true); }
  ~ETMemoryOnlyScope() { SetMemoryOnly(m_previous); }
  ETMemoryOnlyScope(const ETMemoryOnlyScope&) = delete;
  ETMemoryOnlyScope& operator=(const ETMemoryOnlyScope&) = delete;

private:
  bool m_previous;
};

// The in/out state of one construction.
struct ETTrunkRun {
  uint32_t startTime = 0; // tick count the time limit counts from
  bool store = false;     // insert the rules into the metabase at the end
  int32_t timeLimit = 0;  // seconds, 0 = none
  int32_t ruleMaximum = 9999;
  int32_t stop = 0;      // set to 1 when the construction stopped early
  int32_t ruleCount = 0; // counted on from the value passed
  uint64_t verifications = 0;
  int32_t elapsed = 0; // milliseconds of the storing step, added
  // Answers whether the user interrupted; empty: the progress dialog asks.
  std::function<bool()> interrupted;
};

// The rules found so far, by the ID of their leaf branch's row.
class CSortQZETTrunkBranchArray {
public:
  // Binary search; true with the index when found, else false with the
  // insert position. No branch finds a trunk without branch.
  bool FindByBranch(const CQZETBranch* branch, size_t& index) const;
  void InsertAt(size_t index, CQZETTrunk* trunk) {
    m_trunks.insert(m_trunks.begin() + static_cast<long>(index), trunk);
  }
  CQZETTrunk* GetAt(size_t index) const { return m_trunks[index]; }

private:
  std::vector<CQZETTrunk*> m_trunks;
};

// Replaces the hypothesis's rules by those of its forest. True also when
// stopped early (see run.stop); false only when storing a rule failed (the
// rules stay in memory).
[[nodiscard]] bool GenerovaniETTrunk(CQZTaskET& task, CQZHypothesisET& hypothesis, ETTrunkRun& run);
// Verifies one complete tree and turns its leaves into rules; false when
// the tree fails the minimal quality.
bool CheckETTree(CQZTaskET& task, CQZHypothesisET& hypothesis, CGenerovaniETTree& tree, ETTrunkRun& run,
                 CSortQZETTrunkBranchArray& index, bool& messageShown);

} // namespace zelkor
