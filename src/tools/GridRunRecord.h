// The run that the pooler's prepare step made for jobs that run elsewhere,
// recorded in the run's folder so that its gather step stores only what
// those jobs wrote, and only into the metabase and the task they ran for:
// the task, the job count, the division, the rows of the task's data, a
// mark drawn at random, which each job is given on its command line
// ("GridRun:<mark>") and echoes in its result file's log, the metabase's
// identity and a digest of the task description the jobs were given.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

struct GridRunRecord {
  std::string mark;
  int32_t taskID = -1;
  int32_t jobCount = 1;
  int32_t taskSubMode = -1;
  int32_t taskSubArraySize = -1;
  // The division's sub-task count (-1: not divided), the jobs' SUBCOUNT.
  int32_t taskSubCount = -1;
  // The rows of the task's data matrix that the jobs' cards hold.
  int32_t rowCount = 0;
  // The identity of the metabase the run was prepared on
  // (ReadMetabaseIdentity) and the digest of the task's description as it
  // was then (TaskDescriptionDigest).
  std::string metabase;
  std::string descriptionDigest;

  bool operator==(const GridRunRecord&) const = default;
};

// The record's file in a run's folder: "GridRun.txt".
std::string GridRunRecordPath(const std::string& folder);

// The low `digits` hexadecimal digits of the bits, the highest first.
std::string HexDigits(uint64_t bits, size_t digits);

// 32 hexadecimal digits from std::random_device.
std::string NewGridRunMark();

// Writes the record under a temporary name beside the final one and renames
// it into place. False, logged with the path, when it cannot be written.
[[nodiscard]] bool WriteGridRunRecord(const std::string& folder, const GridRunRecord& record);

// Reads the record of the folder: one "Name: value" line per member, every
// one present, numbers whole, texts not empty (a record of an earlier build,
// which names no metabase, is refused). False with `reason` saying what is missing or
// does not read; nothing is logged.
[[nodiscard]] bool ReadGridRunRecord(const std::string& folder, GridRunRecord& record, std::string& reason);

} // namespace zelkor
