// The checks of a grid job's result file before the pooler stores any of
// it. The file comes from another process and may have been changed on the
// way: stored as it stands, its rows could land under another task or under
// none, name rows that do not exist (after which the metabase no longer
// loads), or hold doubled rows and counts that no table can hold.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

class CDBMetabase;

// Reads the result file at `path` past its job sections and checks every
// row of its result tables: a TaskID is the job's task; a key appears once
// in its table; a reference names a row of the file (for the file's own
// tables) or of the metabase; counts are not negative, and every number
// fits its column. True when every row passes; false with `reason` naming
// the table, the row's key and the fault, or what of the file is missing.
// Nothing is stored or changed either way.
[[nodiscard]] bool CheckJobResultFile(CDBMetabase& metabase, int32_t taskID, const std::string& path,
                                      std::string& reason);

} // namespace zelkor
