// The cluster sets of a loaded clustering task as text, for comparing runs.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "hypotheses/CQZHypothesisMC.h"
#include "hypotheses/CQZMCCluster.h"
#include "hypotheses/CQZMCVector.h"
#include "schema/results/CDBMCCluster.h"
#include "tasks/CQZTaskMC.h"

namespace zelkor::test {

// The task's sets, one line each, sorted: the set's frequency, then each
// cluster (level, index, size, parent's index, member tree, centre).
inline std::vector<std::string> MCSetLines(CQZTaskMC& task) {
  std::vector<std::string> sets;
  for (int32_t h = 0; h < task.GetHypotheses().GetSize(); ++h) {
    const auto* set = dynamic_cast<const CQZHypothesisMC*>(task.GetHypotheses().GetHypothesis(h));
    if (set == nullptr)
      return {"not a cluster set"};
    std::string line = "Freq " + std::to_string(set->GetDetailRecord()->GetFreq()) + ":";
    for (int32_t c = 0; c < set->GetClusters().GetSize(); ++c) {
      const CQZMCCluster* cluster = set->GetClusters().GetCluster(c);
      const CDBMCCluster* row = cluster->GetClusterRecord();
      line += " [" + std::to_string(cluster->GetLevel()) + "." + std::to_string(row->GetClusterIndex()) + " n" +
              std::to_string(row->GetFreq()) + " p" +
              (cluster->GetParent() == nullptr ? std::string("-")
                                               : std::to_string(cluster->GetParent()->GetClusterRecord()->GetClusterIndex())) +
              " " + row->GetRowIndexStr();
      for (int32_t v = 0; v < cluster->GetVectors().GetSize(); ++v) {
        const CQZMCVector* vector = cluster->GetVectors().GetVector(v);
        char value[32];
        std::snprintf(value, sizeof value, "%.6f", vector->GetValue());
        line += " " + vector->GetAttributeName() + "=" + value;
      }
      line += "]";
    }
    sets.push_back(line);
  }
  std::sort(sets.begin(), sets.end());
  return sets;
}

} // namespace zelkor::test
