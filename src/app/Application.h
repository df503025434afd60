// The hooks a program adds to the shared program frame: its module number,
// its switches, its load options, its document and its command handler.
// Everything else of a run (start-up order, log scope, command queue, exit)
// is the frame's; see ProgramFrame.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zelkor {

class CExtCommandLineInfo;
class CQZBaseCommandLineInfo;
class CommandQueue;

// The argument that asks a program for its usage text.
inline constexpr std::string_view kHelpArgument = "--help";

// True when one of the arguments, exactly as given, is "--help".
bool HasHelpArgument(const CExtCommandLineInfo& info);

// The lines of a usage text on the switches every program but the workers
// takes.
std::string CommonSwitchesUsage();

class Application {
public:
  // The program's name without extension, e.g. "QZMtbImporter".
  explicit Application(std::string_view programName);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // "Zelkor." followed by the program's name.
  const std::string& AppID() const { return m_appId; }
  const std::string& ProgramName() const { return m_programName; }

  virtual int32_t ModuleNumber() const = 0;

  // The program's command-line parser; the base one knows the common switches.
  virtual std::unique_ptr<CQZBaseCommandLineInfo> MakeCommandLineInfo() const;

  // What "--help" prints: the program's command line with every switch,
  // its first line a one-line synopsis. Empty offers no help.
  virtual std::string UsageText() const { return {}; }

  // True when the command line asks for help ("--help") where the run would
  // fail anyway for want of a data source. With a data source "--help" is
  // an unknown switch, which the parser leaves alone, and the run goes on.
  virtual bool HelpRequested(const CQZBaseCommandLineInfo& info) const;

  // The synopsis line of the usage text, and that "--help" gives the rest,
  // as one line on standard error: printed beside a failure of the command
  // line.
  void PrintUsageHint() const;

  // The one line standard error gets when the run failed, also under
  // "Quiet": the first reason the run reported and where its log is.
  virtual std::string FailureText() const;

  // A run that did part of its job, and what it did holds (the importer
  // storing part of its file), says here what it did and what it left out;
  // empty for a run that did all of it or failed.
  virtual std::string PartialRunText() const { return {}; }
  // The one line standard error gets for such a run, also under "Quiet":
  // the program's name, the text and where its log is.
  std::string PartialRunLine() const;

  // The importer and the exporter read the shared settings. A worker does
  // not: the frame switches settings, database access and help topics off
  // for it, and it runs on the settings' constructor values.
  virtual bool ReadsSettings() const { return true; }

  // Sets the data groups the program loads.
  virtual void SetLoadOptions() {}

  // Takes the program's switches after the common ones have been applied
  // (data source, own switches). False stops the run; the reason is logged.
  [[nodiscard]] virtual bool ApplySwitches(const CQZBaseCommandLineInfo& info);

  // Connects and loads the document: by default the process metabase, when
  // the program has one, is opened on the data source of the switches and
  // loaded with the program's load options. A worker, which runs without
  // a database, replaces it with the read of its task description file.
  // False ends the run with failure; the reason is logged.
  [[nodiscard]] virtual bool OpenDocument();

  // The command posted once the document is open.
  virtual uint32_t StartCommand() const = 0;

  // Does one posted command; the job posts the exit command when it is done.
  // False when the command failed (logged).
  [[nodiscard]] virtual bool OnCommand(uint32_t command, CommandQueue& queue) = 0;

  // The program's last steps, run on every path once the run is over,
  // whether it succeeded or stopped early; the result is the run's
  // outcome for the exit code. A worker writes its result file and tells
  // the pooler here.
  [[nodiscard]] virtual bool ExitInstance(bool succeeded) { return succeeded; }

private:
  std::string m_programName;
  std::string m_appId;
};

} // namespace zelkor
