// Error log, trace log and headless message boxes: every failure of the
// system is reported through these.
//
// The error log ("_AppLog.dat" beside the program) gets one line per message,
// "d.m.yyyy hh:mm:ss<TAB>text". The trace log ("_TimeLog.dat") records timed
// scopes, indented two spaces per nesting level, only while the trace switch
// is on. Several processes share both files: each line is appended under an
// exclusive lock in one write, so lines interleave whole; while another
// process holds the file the open is retried (100 attempts, 5 ms apart) and
// the line is dropped after the last one. A file that cannot be opened at all
// (a missing folder, no permission) drops the line at once rather than
// stalling the caller half a second per line. Logging never reports a failure.
//
// Message boxes print one line to stderr, "<program>: error: <text>" (or
// "info:"); they never consult "Quiet" and never write to the log, which is
// the callers' part.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "core/files/CTickDoba.h"
#include "core/values/DateTime.h"

namespace zelkor {

using LogHook = std::function<void(std::string_view text)>;

// The process-wide log settings. The start-up sets the program directory and
// file name; the "AppLog:" and "TimeLog:" switches set the names and the
// trace switch. File names are resolved anew for every line.
struct LogSettings {
  std::string programDirectory; // ends with a separator once set
  std::string programFileName;
  std::string errorLogFolder;
  std::string errorLogFileName = "_AppLog.dat";
  LogHook errorLogHook; // called with the unchanged text after each line
  bool traceOn = false;
  std::string traceLogFolder;
  std::string traceLogFileName = "_TimeLog.dat";
  LogHook traceLogHook;
};

// What the logs take from the machine: the local date and time of a line, the
// tick count of the trace scopes and the pause between open attempts. Tests
// replace them so that nothing waits or depends on the hour.
struct LogClock {
  std::function<SDateTime()> now = &GetCurrentDateTime;
  TickSource ticks = &GetTickCount;
  std::function<void(uint32_t ms)> sleep; // empty: a real sleep
};

// Button identifiers a message box returns.
enum class MessageAnswer : int32_t { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class AppLog {
public:
  // The one instance the programs use; tests may make their own.
  static AppLog& Process();

  LogSettings& Settings() { return m_settings; }
  const LogSettings& Settings() const { return m_settings; }
  LogClock& Clock() { return m_clock; }
  // Where message boxes print (stderr unless replaced).
  void SetMessageStream(std::FILE* stream) { m_messageStream = stream; }

  // Error log.
  void LogError(std::string_view text);
  // A line of the error log that reports no failure (a notice the run
  // leaves for later readers): written as LogError writes it, never taken
  // for the first reason of a failure.
  void LogNotice(std::string_view text);
  void LogErrorBlankLine();
  // Stamps the text (an empty text gives an empty line), appends it to the
  // file at the path and calls the error-log hook.
  void WriteLogLine(std::string_view path, std::string_view text);
  // Appends the line and "\n" as one write under the file's exclusive lock;
  // drops the line after 100 attempts on a held file, at once when the file
  // cannot be opened, or when the write fails (a partly written line is cut
  // off again).
  void AppendLogFileLine(std::string_view path, std::string_view line);
  std::string GetErrorLogPathName() const;
  // The first failure this process reported, on one line: the first text of
  // the error log with the detail lines logged right after it (those that
  // begin with a tab: a statement, the driver's reason), or, when nothing
  // was logged, the first error message box. Empty when there was none.
  // A program that fails prints it on standard error, where the user looks.
  const std::string& FirstReason() const { return m_firstReason; }
  // Starts a run's reason afresh (a process may hold several runs: tests).
  void ClearFirstReason();
  // Sets the program directory (kept when already set, given its trailing
  // separator) and the program file name.
  void InitLogPaths();

  // Trace log; nothing is written while the trace switch is off.
  void TimeLogEnter(std::string_view name);
  void TimeLogLeave(std::string_view name, CTickDoba& watch);
  void WriteTimeLogElapsed(std::string_view text, CTickDoba& watch);
  void WriteTimeLog(std::string_view text);
  void WriteTimeLogBlankLine();
  void WriteTimeLogLine(std::string_view path, std::string_view text);
  void AppendTimeLogLine(std::string_view path, std::string_view line);
  std::string GetTimeLogPathName() const;
  int32_t GetNestingLevel() const { return m_nestingLevel; }

  // Headless message boxes.
  MessageAnswer ShowInfoMessage(std::string_view text);
  MessageAnswer ShowErrorMessage(std::string_view text);
  MessageAnswer ShowInfoMessageId(uint32_t stringId);
  MessageAnswer ShowErrorMessageId(uint32_t stringId);
  // No operator answers: prints the question and returns Cancel, the answer
  // that changes nothing; callers with a "Quiet" path take that path instead.
  MessageAnswer AskYesNoCancel(std::string_view text);

private:
  std::string StampedLine(std::string_view text, int32_t indentLevel) const;
  void AppendLine(std::string_view path, std::string_view line);
  void PrintMessage(std::string_view kind, std::string_view text);
  void NoteReason(std::string_view text, bool logged);

  LogSettings m_settings;
  LogClock m_clock;
  int32_t m_nestingLevel = 0;
  std::FILE* m_messageStream = stderr;
  std::string m_firstReason;
  // Set once a line that is no detail of the first reason was logged.
  bool m_firstReasonComplete = false;
  bool m_firstReasonLogged = false;
};

// The process-wide log's operations used everywhere.
void LogError(std::string_view text);
void LogNotice(std::string_view text);
void LogErrorBlankLine();
void InitLogPaths();
std::string GetErrorLogPathName();
// The error log's path made absolute, for texts that tell the user where
// to look.
std::string GetAbsoluteErrorLogPathName();
std::string GetTimeLogPathName();
void WriteTimeLog(std::string_view text);
void WriteTimeLogBlankLine();
void ShowErrorMessage(std::string_view text);
void ShowInfoMessage(std::string_view text);
void ShowErrorMessageId(uint32_t stringId);
void ShowInfoMessageId(uint32_t stringId);
MessageAnswer AskYesNoCancel(std::string_view text);

} // namespace zelkor
