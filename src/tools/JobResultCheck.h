// The checks of a grid job's result file before the pooler stores any of
// it. The file comes from another process and may have been changed on the
// way: stored as it stands, its rows could land under another task or under
// none, name rows that do not exist or that the task's results cannot name
// (after which the metabase no longer loads), or hold doubled rows and
// counts that no table of the data can hold.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

class CDBMetabase;
class CQZTaskTop;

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
// missing. Nothing is stored or changed either way.
[[nodiscard]] bool CheckJobResultFile(CDBMetabase& metabase, const CQZTaskTop& task, int32_t rowCount,
                                      const std::string& path, std::string& reason);

} // namespace zelkor
