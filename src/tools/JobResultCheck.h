// The checks of a grid job's result file before the pooler stores any of
// it. The file comes from another process and may have been changed on the
// way: stored as it stands, its rows could land under another task or under
// none, name rows that do not exist or that the task's results cannot name
// (after which the metabase no longer loads), or hold doubled rows and
// counts that no table of the data can hold.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelkor {

class CDBMetabase;
class CQZTaskTop;

// Where the rows of a checked file lie: its hypotheses' keys in the file's
// order, and for each result table (in the file's order) the hypothesis
// of each row by its key, 0 for a row under none.
struct JobFileHypotheses {
  std::vector<int32_t> hypotheses;
  std::vector<std::unordered_map<int32_t, int32_t>> rowHypothesis;
};

// Reads the result file at `path` past its job sections and checks every
// row of its result tables, refusing what the loader of the task's results
// would refuse and what no job of the task can write:
// - a TaskID is the job's task; a key appears once in its table;
// - a reference names a row of the file (for the file's own tables) or of
//   the metabase; the rows a row names in the file lie under its own
//   hypothesis, and a parent row of its own table under its own owner (a
//   cluster's parent in its cluster set, a node's parent in its tree);
// - a reference into a task definition names a setting of the job's task,
//   as the loader finds it (a table's row attribute among the task's row
//   attributes); a coefficient names a category of its literal's
//   attribute; a frequency cell lies within its table's size;
// - a count of a frequency table lies between 0 (-1, "none", in the
//   cluster and tree tables) and `rowCount`, the rows of the task's data;
//   every number fits its column.
// After the result tables the file ends, or holds the task row that files
// of earlier builds carry. True when every row passes; false with `reason`
// naming the table, the row's key and the fault, or what of the file is
// missing. With `rows`, a file that passes also tells where its rows lie.
// Nothing is stored or changed either way.
[[nodiscard]] bool CheckJobResultFile(CDBMetabase& metabase, const CQZTaskTop& task, int32_t rowCount,
                                      const std::string& path, std::string& reason, JobFileHypotheses* rows = nullptr);

// The result tables of the checked file at `path` (and what follows them)
// as text, with only the rows that lie under its first `keep` hypotheses
// (rows under none go too, as nothing else names them): what a run stores
// of a job whose hypotheses pass the task's limit. False, with `reason`,
// when the file no longer reads as it did.
[[nodiscard]] bool KeepFirstHypotheses(const std::string& path, const JobFileHypotheses& rows, size_t keep,
                                       std::string& sections, std::string& reason);

} // namespace zelkor
