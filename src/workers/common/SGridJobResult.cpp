/*
 * Turns a job's outcome into the result file's text and back. Totals, messages and log lines
 * gather in SGridJobResult; WriteSections prints them, and both public writers go through
 * WriteResultFile, which differs for them only in whether table sections follow. ReadSections is
 * the strict counterpart and refuses text that deviates from the layout. Generation messages and
 * the run echo have no fields of their own: they are log lines known by their prefixes, so
 * GenerationMessages, RunEcho and FailureReason search the log for them.
 */
#include "workers/common/SGridJobResult.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "core/files/AppLog.h"
#include "core/files/CExtStdioFile.h"
#include "core/texts/Texts.h"
#include "core/values/Numbers.h"
#include "db/CDBColumnArray.h"
#include "db/TextDump.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

namespace {

// The temporary name sits beside the final one, so the rename stays on one
// file system; the process id keeps two workers given one path apart.
std::string TemporaryName(std::string_view path) { return std::string(path) + ".part-" + std::to_string(::getpid()); }

// Removes the temporary file unless it was renamed into place.
class TemporaryFileGuard {
public:
  explicit TemporaryFileGuard(std::string name) : m_name(std::move(name)) {}
  ~TemporaryFileGuard() {
    if (!m_kept)
      std::remove(m_name.c_str());
  }
  // Not copyable, since a copy's destructor would remove the file while the original still counts
  // on it.
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;
  void Keep() { m_kept = true; }

private:
  std::string m_name;
  bool m_kept = false;
};

// Writes the sections under the temporary name and renames the file when everything succeeded. A
// null writeTables leaves out the table sections; an empty path selects the default name.
bool WriteResultFile(std::string_view path, const SGridJobResult& result, const JobTableSectionsWriter* writeTables) {
  const std::string finalName(path.empty() ? kDefaultTaskResultFile : path);
  const std::string temporary = TemporaryName(finalName);
  // Declared outside the block that holds the file, so the stream is gone before the guard removes
  // the name.
  TemporaryFileGuard guard(temporary);
  bool written = false;
  {
    CExtStdioFile file;
    if (file.Open(temporary, CExtStdioFile::Mode::CreateWrite)) {
      written = result.WriteSections(file) && (writeTables == nullptr || (*writeTables)(file));
      // Close stands first so that it runs even after a failed write. Its own failure also counts,
      // as buffered text may reach the disk only then.
      written = file.Close() && written;
    }
  }
  if (!written || std::rename(temporary.c_str(), finalName.c_str()) != 0) {
    // A file of an earlier run under the name must not pass for this job's.
    std::remove(finalName.c_str());
    LogError("The job result file '" + finalName + "' cannot be written!");
    return false;
  }
  guard.Keep();
  return true;
}

// The lines of a log entry split at LF, CR LF and a lone CR.
std::vector<std::string_view> SplitLogLines(std::string_view entry) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // The loop runs one step past the last character so that the final piece is stored too. "a\r\nb"
  // gives "a" and "b", "a\n" gives "a" and an empty line, and an empty entry gives one empty line.
  for (size_t at = 0; at <= entry.size(); ++at) {
    if (at < entry.size() && entry[at] != '\n' && entry[at] != '\r')
      continue;
    lines.push_back(entry.substr(start, at - start));
    // Skips the LF of a CR LF pair, which would otherwise add an empty line.
    if (at + 1 < entry.size() && entry[at] == '\r' && entry[at + 1] == '\n')
      ++at;
    start = at + 1;
  }
  return lines;
}

// The numbers of the status line; false unless there are exactly `count`
// decimal fields that fit their widths.
bool ParseStatusLine(std::string_view line, std::vector<int64_t>& fields, size_t count) {
  size_t start = 0;
  // With "<=" a trailing comma leads to one more, empty field, which is refused below: "1,2,"
  // fails rather than passing as two numbers.
  while (start <= line.size()) {
    size_t end = line.find(',', start);
    if (end == std::string_view::npos)
      end = line.size();
    int64_t value = 0;
    const char* first = line.data() + start;
    const char* last = line.data() + end;
    const auto [stop, error] = std::from_chars(first, last, value);
    // One range serves both the signed fields and the unsigned 32-bit halves of the verification
    // count. The stop check refuses text after the digits, such as "12x".
    if (first == last || error != std::errc() || stop != last || value < INT32_MIN || value > UINT32_MAX)
      return false;
    fields.push_back(value);
    start = end + 1;
  }
  return fields.size() == count;
}

// The job parameters of the echo, in the order of its line.
constexpr std::pair<std::string_view, int32_t GridRunEcho::*> kEchoNumbers[] = {
    {"TaskSubCount:", &GridRunEcho::taskSubCount},         {"TaskSubMode:", &GridRunEcho::taskSubMode},
    {"TaskSubArraySize:", &GridRunEcho::taskSubArraySize}, {"GridJobCount:", &GridRunEcho::gridJobCount},
    {"GridJobIndex:", &GridRunEcho::gridJobIndex},
};

} // namespace

// Writes the numbers from the same table that FromLogLine reads, so a field added there changes
// both sides together. The mark must be free of blanks for the line to read back.
std::string GridRunEcho::LogLine() const {
  std::string line = std::string(kGridRunLine) + mark;
  for (const auto& [name, member] : kEchoNumbers)
    line += ' ' + std::string(name) + std::to_string(this->*member);
  return line;
}

std::optional<GridRunEcho> GridRunEcho::FromLogLine(std::string_view line) {
  if (!line.starts_with(kGridRunLine))
    return std::nullopt;
  line.remove_prefix(kGridRunLine.size());
  GridRunEcho echo;
  size_t end = line.find(' ');
  echo.mark = std::string(line.substr(0, end));
  for (const auto& [name, member] : kEchoNumbers) {
    // `end` is the blank before the next field; having none here means that the line stops too
    // early.
    if (end == std::string_view::npos)
      return std::nullopt;
    line.remove_prefix(end + 1);
    end = line.find(' ');
    const std::string_view field = line.substr(0, end);
    if (!field.starts_with(name) || !ReadWholeLong(field.substr(name.size()), echo.*member))
      return std::nullopt;
  }
  // After the last number no blank may remain, so additional fields or a trailing blank make the
  // line no echo.
  if (echo.mark.empty() || end != std::string_view::npos)
    return std::nullopt;
  return echo;
}

void SGridJobResult::AddLog(std::string_view text) { m_log.emplace_back(text); }

void SGridJobResult::AddTaskTotals(const CDBTask& task) {
  AddTotals(task.IsGenerationInterrupted(), static_cast<uint64_t>(task.GetGenerationNrOfTests()),
            task.GetGenerationTotalTime());
}

// Adds to the totals so far. The interrupted flag is only ever raised here: a later sub-task that
// ran through does not clear it.
void SGridJobResult::AddTotals(bool interrupted, uint64_t verifications, int32_t generationTimeMs) {
  if (interrupted)
    m_interrupted = 1;
  m_verifications += verifications;
  // Held at the largest value the status line and the task row carry, so
  // that a long job never reads as a negative time.
  const int64_t time = int64_t{m_generationTimeMs} + std::max(generationTimeMs, 0);
  // Summed in 64 bits before the cut: 2147483000 plus 1000 gives 2147484000, which is stored as
  // 2147483647. A negative time adds nothing.
  m_generationTimeMs = static_cast<int32_t>(std::min<int64_t>(time, std::numeric_limits<int32_t>::max()));
}

// CR LF is replaced before the single characters, or one such break would become two "||".
// Duplicates are compared in this folded form, so messages that differ only in their kind of line
// break count as the same.
void SGridJobResult::AddGenerationMsg(std::string_view message) {
  // One line, whatever breaks the message holds, as the text dump writes them.
  const std::string line =
      std::string(kGenerationMsgLine) + ReplaceAll(ReplaceAll(ReplaceAll(message, "\r\n", "||"), "\r", "||"), "\n", "||");
  if (std::find(m_log.begin(), m_log.end(), line) == m_log.end())
    m_log.push_back(line);
}

// Each "||" comes back as CR LF, whichever break the message had at first.
std::vector<std::string> SGridJobResult::GenerationMessages() const {
  std::vector<std::string> messages;
  for (const std::string& line : m_log)
    if (line.starts_with(kGenerationMsgLine))
      messages.push_back(ReplaceAll(std::string_view(line).substr(kGenerationMsgLine.size()), "||", "\r\n"));
  return messages;
}

// The first line that parses wins; one that merely begins like an echo is passed over.
std::optional<GridRunEcho> SGridJobResult::RunEcho() const {
  for (const std::string& line : m_log)
    if (std::optional<GridRunEcho> echo = GridRunEcho::FromLogLine(line))
      return echo;
  return std::nullopt;
}

// A line of the runtime's own returns at once, even when generation messages stand before it;
// these are only remembered as the fallback. Their breaks become "; " so that the reason stays on
// one line.
std::string SGridJobResult::FailureReason() const {
  std::string lastMessage;
  for (const std::string& line : m_log) {
    if (line.starts_with(kGenerationMsgLine))
      lastMessage = ReplaceAll(std::string_view(line).substr(kGenerationMsgLine.size()), "||", "; ");
    else if (!line.empty() && line.front() != ' ' && !line.starts_with(kGridRunLine))
      return line;
  }
  return lastMessage;
}

bool SGridJobResult::WriteSections(CExtStdioFile& file) const {
  std::string text = "[SubInfo]\n";
  // The 64-bit verification count travels as two unsigned halves, the low one first: 4294967301 is
  // written as "5,1".
  text += std::to_string(m_jobIndex) + ',' + std::to_string(m_status) + ',' + std::to_string(m_interrupted) + ',' +
          std::to_string(static_cast<uint32_t>(m_verifications)) + ',' +
          std::to_string(static_cast<uint32_t>(m_verifications >> 32)) + ',' + std::to_string(m_generationTimeMs) +
          '\n';
  if (!m_log.empty()) {
    text += "[SubLog]\n";
    // A line break inside an entry starts a "#" line of its own, so no entry
    // can end the log early or pass for a table section.
    for (const std::string& entry : m_log)
      for (const std::string_view line : SplitLogLines(entry))
        text += '#' + std::string(line) + '\n';
  }
  // This empty line closes the job sections. ReadSections needs it, with or without a log, to tell
  // a whole record from a cut one.
  text += '\n';
  return file.WriteString(text);
}

// Replaces the record's fields and log. An entry that was written over several "#" lines comes
// back as that many entries.
bool SGridJobResult::ReadSections(CExtStdioFile& file) {
  std::string line;
  std::vector<int64_t> fields;
  if (!file.ReadString(line) || line != "[SubInfo]" || !file.ReadString(line) || !ParseStatusLine(line, fields, 6))
    return false;
  m_jobIndex = static_cast<int32_t>(fields[0]);
  m_status = static_cast<int32_t>(fields[1]);
  m_interrupted = static_cast<int32_t>(fields[2]);
  // Each half is narrowed to 32 unsigned bits before widening, so a negative low field cannot
  // spread its sign into the high half. The fields 5 and 1 give 4294967301 again.
  m_verifications = static_cast<uint64_t>(static_cast<uint32_t>(fields[3])) |
                    static_cast<uint64_t>(static_cast<uint32_t>(fields[4])) << 32;
  m_generationTimeMs = static_cast<int32_t>(fields[5]);
  m_log.clear();
  if (!file.ReadString(line))
    return false;
  // Without a log the line after the numbers must already be the closing empty one.
  if (line != "[SubLog]")
    return line.empty();
  while (file.ReadString(line)) {
    // The first line without "#" ends the log, and only an empty one ends it properly. Running out
    // of lines instead gives false below.
    if (!line.starts_with('#'))
      return line.empty();
    m_log.push_back(line.substr(1));
  }
  return false;
}

// The header line is consumed even when it is refused, so after false the file no longer stands
// where it did.
bool ReadJobTaskRow(CExtStdioFile& file, CDBTask& row) {
  std::string line;
  std::string table;
  int32_t count = 0;
  if (!file.ReadString(line) || !ParseSectionHeader(line, table, count) || table != kTaTask.tableName || count != 1)
    return false;
  CDBColumnArray columns(row.GetDatabase());
  return row.ReadText(file, columns);
}

bool WriteJobResultFile(std::string_view path, const SGridJobResult& result,
                        const JobTableSectionsWriter& writeTables) {
  return WriteResultFile(path, result, &writeTables);
}

bool WriteJobResultHeaderOnly(const SGridJobResult& result, std::string_view path) {
  return WriteResultFile(path, result, nullptr);
}

} // namespace zelkor
