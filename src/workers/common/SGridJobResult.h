// A grid job's outcome as the process pooler reads it: the job record (job
// index, status, totals, log) and the result file that carries it, followed
// in the full file by the text dumps of the task's result tables.
//
// The file is written under a temporary name beside the final one and
// renamed into place only when whole, so a pooler never takes a cut file for
// a finished one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

class CDBTask;
class CExtStdioFile;

// The result file's name when the command line gives none.
inline constexpr std::string_view kDefaultTaskResultFile = "TaskResult.txt";

struct SGridJobResult {
  int32_t m_jobIndex = -1;
  // 0, or one of the job statuses -1 and -3 to -6.
  int32_t m_status = 0;
  // 1 when a sub-task's generation was interrupted or the job produced no result.
  int32_t m_interrupted = 0;
  uint64_t m_verifications = 0;
  int32_t m_generationTimeMs = 0;
  std::vector<std::string> m_log;

  void AddLog(std::string_view text);
  // Adds one sub-task's totals from its task row.
  void AddTaskTotals(const CDBTask& task);
  void AddTotals(bool interrupted, uint64_t verifications, int32_t generationTimeMs);

  // "[SubInfo]", the status line, "[SubLog]" with one "#" line per log entry
  // when the log has any, and one empty line. False when the file refuses
  // the text.
  [[nodiscard]] bool WriteSections(CExtStdioFile& file) const;
  // Reads what WriteSections wrote (LF or CR LF line ends), leaving the
  // file at the first table section. False, with the record as far as it
  // was read, when a line is missing or the status line is not six numbers.
  [[nodiscard]] bool ReadSections(CExtStdioFile& file);
};

// The last section of a full file, after the result tables: the task row
// with its final status (status, counters, GenerationMsg), as a text-dump
// section of one row. False, logged, when it cannot be written.
[[nodiscard]] bool WriteJobTaskRow(CExtStdioFile& file, CDBTask& row);
// Reads that section where the file stands into `row` (a row outside any
// table). False when the file holds none there (a file of a worker that
// wrote none) or the row does not read.
[[nodiscard]] bool ReadJobTaskRow(CExtStdioFile& file, CDBTask& row);

// Writes the table sections of the full file; false when one fails.
using JobTableSectionsWriter = std::function<bool(CExtStdioFile& file)>;

// The full file: the job sections, then the table sections. False, logged
// with the path, when the file cannot be made, written or renamed into
// place; no file is then left under the path's name (a file of an earlier
// run there is removed, so it cannot pass for this job's).
[[nodiscard]] bool WriteJobResultFile(std::string_view path, const SGridJobResult& result,
                                      const JobTableSectionsWriter& writeTables);

// The job sections only, for a job that produced no result rows. An empty
// path writes kDefaultTaskResultFile in the working directory.
[[nodiscard]] bool WriteJobResultHeaderOnly(const SGridJobResult& result, std::string_view path);

} // namespace zelkor
