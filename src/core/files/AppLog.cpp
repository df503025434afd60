#include "core/files/AppLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/files/FilePaths.h"
#include "core/texts/StringTable.h"

namespace zelkor {
namespace {

constexpr int kOpenAttempts = 100;
constexpr uint32_t kOpenRetryPauseMs = 5;

// A name with a drive letter or a leading separator is used as it is;
// otherwise it goes into the folder, or the program directory when the folder
// is empty (the current directory before the start-up set it).
std::string ResolveLogName(std::string_view name, std::string_view folder, std::string_view programDirectory) {
  if (HasDriveLetter(name) || (!name.empty() && IsPathSeparator(name[0])))
    return std::string(name);
  return AddTrailingSlash(folder.empty() ? programDirectory : folder) + std::string(name);
}

bool WriteWhole(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    data.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

enum class AppendResult { Done, Busy, Impossible };

// Errors of open that may pass by themselves; any other (a missing folder, no
// permission) would fail all the attempts alike.
bool IsPassingOpenError(int error) { return error == EINTR || error == EAGAIN || error == EMFILE || error == ENFILE; }

// One attempt. Busy while another process holds the file. Once the lock is
// held the line is written or dropped; a line that could not be written
// completely is cut off again, so no partial line stays.
AppendResult TryAppendLocked(const std::string& nativePath, std::string_view line) {
  int fd = ::open(nativePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0)
    return IsPassingOpenError(errno) ? AppendResult::Busy : AppendResult::Impossible;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return AppendResult::Busy;
  }
  struct stat before {};
  bool sized = ::fstat(fd, &before) == 0;
  if (!WriteWhole(fd, line) && sized) {
    [[maybe_unused]] bool cutOff = ::ftruncate(fd, before.st_size) == 0; // best effort: logging never fails its caller
  }
  ::close(fd); // releases the lock
  return AppendResult::Done;
}

// A text of several lines (a driver's reason often has two) on one line.
std::string OneLine(std::string_view text) {
  std::string line;
  bool afterBreak = false;
  for (char c : text) {
    const bool blank = c == '\r' || c == '\n' || c == '\t' || c == ' ';
    if (blank && (afterBreak || c != ' ')) {
      // A break and the indentation after it become one blank.
      if (!line.empty() && line.back() != ' ')
        line += ' ';
      afterBreak = afterBreak || c != ' ';
      continue;
    }
    afterBreak = false;
    line += c;
  }
  while (!line.empty() && line.back() == ' ')
    line.pop_back();
  return line;
}

} // namespace

AppLog& AppLog::Process() {
  static AppLog log;
  return log;
}

std::string AppLog::StampedLine(std::string_view text, int32_t indentLevel) const {
  if (text.empty())
    return {};
  SDateTime now = m_clock.now();
  std::string line = FormatDateDMY(now.Date());
  line += ' ';
  line += now.Time().Format();
  line += '\t';
  line.append(static_cast<size_t>(2 * indentLevel), ' ');
  line += text;
  return line;
}

void AppLog::AppendLine(std::string_view path, std::string_view line) {
  std::string whole(line);
  whole += '\n';
  std::string nativePath = ToNativePath(path);
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (attempt > 0) {
      if (m_clock.sleep)
        m_clock.sleep(kOpenRetryPauseMs);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(kOpenRetryPauseMs));
    }
    if (TryAppendLocked(nativePath, whole) != AppendResult::Busy)
      return;
  }
}

void AppLog::LogError(std::string_view text) {
  NoteReason(text, true);
  WriteLogLine(GetErrorLogPathName(), text);
}

void AppLog::LogNotice(std::string_view text) { WriteLogLine(GetErrorLogPathName(), text); }

void AppLog::ClearFirstReason() {
  m_firstReason.clear();
  m_firstReasonComplete = m_firstReasonLogged = false;
}

void AppLog::NoteReason(std::string_view text, bool logged) {
  if (text.empty() || m_firstReasonComplete)
    return;
  const bool detail = text.front() == '\t';
  if (m_firstReason.empty()) {
    if (!detail) {
      m_firstReason = OneLine(text);
      m_firstReasonLogged = logged;
    }
    return;
  }
  // A box repeats what was logged; a logged line after a box-only reason,
  // or any further plain line, ends the reason.
  if (logged && detail && m_firstReasonLogged) {
    // A heading that ends in ':' introduces its details.
    m_firstReason += (m_firstReason.back() == ':' ? " " : "; ") + OneLine(text.substr(1));
    return;
  }
  if (logged)
    m_firstReasonComplete = true;
}

void AppLog::LogErrorBlankLine() { WriteLogLine(GetErrorLogPathName(), {}); }

void AppLog::WriteLogLine(std::string_view path, std::string_view text) {
  AppendLogFileLine(path, StampedLine(text, 0));
  if (m_settings.errorLogHook)
    m_settings.errorLogHook(text);
}

void AppLog::AppendLogFileLine(std::string_view path, std::string_view line) { AppendLine(path, line); }

std::string AppLog::GetErrorLogPathName() const {
  return ResolveLogName(m_settings.errorLogFileName, m_settings.errorLogFolder, m_settings.programDirectory);
}

void AppLog::InitLogPaths() {
  if (m_settings.programDirectory.empty())
    m_settings.programDirectory = GetProgramDirectory();
  m_settings.programDirectory = AddTrailingSlash(m_settings.programDirectory);
  m_settings.programFileName = GetProgramFileName();
}

void AppLog::TimeLogEnter(std::string_view name) {
  WriteTimeLog(name.empty() ? std::string("Start") : "> " + std::string(name));
  ++m_nestingLevel;
}

void AppLog::TimeLogLeave(std::string_view name, CTickDoba& watch) {
  if (m_nestingLevel > 0)
    --m_nestingLevel;
  WriteTimeLogElapsed(name.empty() ? std::string("End") : ". " + std::string(name), watch);
}

void AppLog::WriteTimeLogElapsed(std::string_view text, CTickDoba& watch) {
  if (!m_settings.traceOn)
    return;
  uint32_t ms = watch.GetElapsed();
  SplitTime split = SplitMilliseconds(ms);
  char elapsed[64];
  std::snprintf(elapsed, sizeof elapsed, " - %02u:%02u:%02u.%03u (%u ms)", split.hours, split.minutes, split.seconds,
                split.milliseconds, ms);
  WriteTimeLog(std::string(text) + elapsed);
}

void AppLog::WriteTimeLog(std::string_view text) {
  if (m_settings.traceOn)
    WriteTimeLogLine(GetTimeLogPathName(), text);
}

void AppLog::WriteTimeLogBlankLine() { WriteTimeLog({}); }

void AppLog::WriteTimeLogLine(std::string_view path, std::string_view text) {
  if (!m_settings.traceOn)
    return;
  AppendTimeLogLine(path, StampedLine(text, m_nestingLevel));
  if (m_settings.traceLogHook)
    m_settings.traceLogHook(text);
}

void AppLog::AppendTimeLogLine(std::string_view path, std::string_view line) {
  if (m_settings.traceOn)
    AppendLine(path, line);
}

std::string AppLog::GetTimeLogPathName() const {
  const std::string& name = m_settings.traceLogFileName;
  // Unlike the error log, a name beginning with '.' is relative to the
  // current directory.
  if (!name.empty() && name[0] == '.')
    return name;
  return ResolveLogName(name, m_settings.traceLogFolder, m_settings.programDirectory);
}

void AppLog::PrintMessage(std::string_view kind, std::string_view text) {
  std::string program = m_settings.programFileName.empty() ? GetProgramFileName() : m_settings.programFileName;
  std::string line = program + ": " + std::string(kind) + ": " + std::string(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), m_messageStream);
  std::fflush(m_messageStream);
}

MessageAnswer AppLog::ShowInfoMessage(std::string_view text) {
  PrintMessage("info", text);
  return MessageAnswer::Ok;
}

MessageAnswer AppLog::ShowErrorMessage(std::string_view text) {
  NoteReason(text, false);
  PrintMessage("error", text);
  return MessageAnswer::Ok;
}

MessageAnswer AppLog::ShowInfoMessageId(uint32_t stringId) { return ShowInfoMessage(LoadResourceString(stringId)); }

MessageAnswer AppLog::ShowErrorMessageId(uint32_t stringId) { return ShowErrorMessage(LoadResourceString(stringId)); }

MessageAnswer AppLog::AskYesNoCancel(std::string_view text) {
  PrintMessage("question", text);
  return MessageAnswer::Cancel;
}

void LogError(std::string_view text) { AppLog::Process().LogError(text); }

void LogNotice(std::string_view text) { AppLog::Process().LogNotice(text); }

void LogErrorBlankLine() { AppLog::Process().LogErrorBlankLine(); }

void InitLogPaths() { AppLog::Process().InitLogPaths(); }

std::string GetErrorLogPathName() { return AppLog::Process().GetErrorLogPathName(); }

std::string GetAbsoluteErrorLogPathName() {
  const std::string path = ToNativePath(GetErrorLogPathName());
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

std::string GetTimeLogPathName() { return AppLog::Process().GetTimeLogPathName(); }

void WriteTimeLog(std::string_view text) { AppLog::Process().WriteTimeLog(text); }

void WriteTimeLogBlankLine() { AppLog::Process().WriteTimeLogBlankLine(); }

void ShowErrorMessage(std::string_view text) { AppLog::Process().ShowErrorMessage(text); }

void ShowInfoMessage(std::string_view text) { AppLog::Process().ShowInfoMessage(text); }

void ShowErrorMessageId(uint32_t stringId) { AppLog::Process().ShowErrorMessageId(stringId); }

void ShowInfoMessageId(uint32_t stringId) { AppLog::Process().ShowInfoMessageId(stringId); }

MessageAnswer AskYesNoCancel(std::string_view text) { return AppLog::Process().AskYesNoCancel(text); }

} // namespace zelkor
