// A grid job's outcome as the process pooler reads it: the job record (job
// index, status, totals, log) and the result file that carries it, followed
// in the full file by the text dumps of the task's result tables. The task
// row itself does not travel: its outcome is the status line, and its
// generation messages and the run the job belongs to are log lines of
// their own, which the pooler recognises.
//
// The file is written under a temporary name beside the final one and
// renamed into place only when whole, so a pooler never takes a cut file for
// a finished one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

class CDBTask;
class CExtStdioFile;

// The result file's name when the command line gives none.
inline constexpr std::string_view kDefaultTaskResultFile = "TaskResult.txt";

// The log line of a task's generation message (its GenerationMsg, e.g. "Too
// many hypotheses found! ..."), followed by the message with its line
// breaks written as "||".
inline constexpr std::string_view kGenerationMsgLine = "GenerationMsg: ";
// The log line that echoes the run a job was started for: the mark that
// the pooler's prepare step made, then the job's division and place.
inline constexpr std::string_view kGridRunLine = "GridRun: ";

// A job's echo of its run: the mark it was given and its job parameters.
struct GridRunEcho {
  std::string mark;
  int32_t taskSubCount = -1;
  int32_t taskSubMode = -1;
  int32_t taskSubArraySize = -1;
  int32_t gridJobCount = -1;
  int32_t gridJobIndex = -1;

  // "GridRun: <mark> TaskSubCount:8 TaskSubMode:0 TaskSubArraySize:6
  // GridJobCount:4 GridJobIndex:2".
  std::string LogLine() const;
  // The echo of such a line; none for any other line, a mark that is empty
  // or holds a blank, or numbers that do not read whole.
  static std::optional<GridRunEcho> FromLogLine(std::string_view line);
  bool operator==(const GridRunEcho&) const = default;
};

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
  // Adds a generation message as its own log line, unless the log holds
  // that message already (every sub-task of a job may give the same one).
  void AddGenerationMsg(std::string_view message);
  // The generation messages of the log, in order, line breaks restored.
  std::vector<std::string> GenerationMessages() const;
  // The log's echo of its run; none when the job echoed none.
  std::optional<GridRunEcho> RunEcho() const;
  // Why the job failed, as its log says: the first line the runtime wrote
  // itself (indented lines are the job's progress, the echo is no reason),
  // else the last generation message (the failing sub-task's, when a task's
  // message was the reason). Empty when the log says nothing.
  std::string FailureReason() const;

  // "[SubInfo]", the status line, "[SubLog]" with one "#" line per log entry
  // when the log has any, and one empty line. False when the file refuses
  // the text.
  [[nodiscard]] bool WriteSections(CExtStdioFile& file) const;
  // Reads what WriteSections wrote (LF or CR LF line ends), leaving the
  // file at the first table section. False, with the record as far as it
  // was read, when a line is missing or the status line is not six numbers.
  [[nodiscard]] bool ReadSections(CExtStdioFile& file);
};

// Files of earlier builds end, after the result tables, with the job's task
// row as a text-dump section of one row. Reads that section where the file
// stands into `row` (a row outside any table). False when the file holds
// none there or the row does not read.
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
