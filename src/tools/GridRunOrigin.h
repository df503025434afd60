// What ties a run prepared for jobs that run elsewhere to what it was
// prepared from, so that its gather stores the jobs' results only into the
// same metabase and only while the task stands as the jobs were given it:
// the metabase's identity and a digest of the task's description.
#pragma once

#include <string>

namespace zelkor {

class CDBMetabase;
class CDBTask;

// The parameter of the metabase's identity in its parameter table.
inline constexpr const char* kMetabaseIdentityParam = "MetabaseIdentity";

// Reads the metabase's identity, a random text stored once in its parameter
// table, from the database (another process may have stored it since this
// one loaded). A metabase without one gets one when `makeWhenMissing`
// (the caller holds the generation lock, so two processes never draw
// one each); otherwise `identity` is left empty. False, logged, when the
// table cannot be read or the new identity cannot be stored.
[[nodiscard]] bool ReadMetabaseIdentity(CDBMetabase& metabase, bool makeWhenMissing, std::string& identity);

// The digest of the task description at `path` (as the pooler writes it
// for a task): the text with the columns that a run of the task writes
// (its status, counters, times and messages) and the counts of the rows
// referring to a row left out, so that a run stored meanwhile, or another
// task made over the same data, changes nothing, hashed to 16 hexadecimal
// digits (64-bit
// FNV-1a: it tells changes apart, it does not guard against a forger, who
// could write the record as well). False, logged, when the file cannot be
// read.
[[nodiscard]] bool TaskDescriptionDigest(CDBMetabase& metabase, const std::string& path, std::string& digest);

// The digest of the description the metabase gives the task now, written
// to a scratch file that is removed again. False, logged, when it cannot
// be written or read.
[[nodiscard]] bool CurrentTaskDescriptionDigest(CDBMetabase& metabase, const CDBTask& task, std::string& digest);

} // namespace zelkor
