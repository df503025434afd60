/*
 * Appends trace lines to a log kept in the same folder as the process's time log. The stamped
 * writers put date, time and a separator before the text and then go through the raw writer, which
 * does the append.
 */
#include "tasks/GenerationLog.h"

#include <filesystem>

#include "core/files/AppLog.h"
#include "core/process/ProcessContext.h"

namespace zelkor {

std::string GetGenerovaniLogPathName() {
  const std::filesystem::path timeLog(AppLog::Process().GetTimeLogPathName());
  return (timeLog.parent_path() / kGenerationLogFileName).string();
}

void WriteGenerovaniLogRaw(std::string_view line) {
  AppLog& log = AppLog::Process();
  if (log.Settings().traceOn)
    log.AppendLogFileLine(GetGenerovaniLogPathName(), line);
}

namespace {

void WriteStampedGenerovaniLine(std::string_view separator, std::string_view text) {
  // The raw writer tests the switch too; testing it here saves the clock reading and the string
  // building.
  if (!AppLog::Process().Settings().traceOn)
    return;
  const SDateTime now = AppLog::Process().Clock().now();
  std::string line = FormatDateDMY(now.Date()) + ' ' + now.Time().Format();
  line += separator;
  line += text;
  WriteGenerovaniLogRaw(line);
}

} // namespace

void WriteGenerovaniLog(std::string_view text) { WriteStampedGenerovaniLine("\t", text); }

void WriteGenerovaniLogMark(std::string_view text) { WriteStampedGenerovaniLine(" - ", text); }

void WriteGenerovaniLogEmptyLine() { WriteGenerovaniLogRaw({}); }

} // namespace zelkor
