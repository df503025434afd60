// Making a new, loaded metabase where the user points: a file path (a new
// SQLite file) or a connection string naming an empty database. Every table
// is created, then the first load writes the parameters, the built-in rows
// and the users. Nothing half made is ever left where the user pointed:
// the file is built under a temporary name beside the target and renamed
// into place at the end; in a database the tables and the first rows go in
// one transaction. A kill therefore leaves at most a file named
// "<target>.unfinished-XXXXXX" beside the target, never the target itself.
#pragma once

#include <string_view>

namespace zelkor {

class CDBMetabase;

// What a run ended with; the values are the tool's exit codes.
enum class NewMetabaseResult {
  Made = 0,
  Failed = 1,  // the database refused or the load failed; nothing stays
  Refused = 2, // an existing file, a missing folder, a database not empty
};

// Makes the metabase at `target` (a connection string when
// IsConnectionString says so, else a file path) through `metabase`, which
// must not be open yet: tests set its sleeper and statement gate before.
// Reasons go to stderr (passwords masked) and to the error log, the
// success line to stdout. `metabase` is the process-wide one during the run.
NewMetabaseResult MakeNewMetabase(std::string_view target, CDBMetabase& metabase);

} // namespace zelkor
