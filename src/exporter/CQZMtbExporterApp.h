// The exporter program: its switches, its document (the metabase connected
// and loaded, the task or data matrix to export found) and its one job,
// posted once the document is open: a task with its hypotheses, a data
// matrix, a survey of the metabase, or the program version, rendered through
// a template into the output file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/Application.h"
#include "exporter/CAppDatabase.h"
#include "model/CQZObjectArray.h"

namespace zelkor {

class CQZDataTable;
class CQZTask;

namespace exporter {

class CAppCommandLineInfo;
struct ExportSteps;

inline constexpr uint32_t kTaskExportCommand = 32771;
inline constexpr uint32_t kSourceExportCommand = 32772;
inline constexpr uint32_t kVersionExportCommand = 32773;
inline constexpr uint32_t kSurveyExportCommand = 32774;

enum class ExportMode : int32_t { None = -1, Task = 0, Matrix = 1, Survey = 98, Version = 99 };

// The first that applies: a task (by ID other than -1 or by name), a data
// matrix (likewise), the survey, the version; None when nothing is chosen.
ExportMode ChooseExportMode(const CAppDatabase& selection, bool survey, bool version);
// The command that runs the mode's export; 0 for None.
uint32_t ExportCommand(ExportMode mode);

class CQZMtbExporterApp : public Application {
public:
  CQZMtbExporterApp();

  int32_t ModuleNumber() const override;
  std::unique_ptr<CQZBaseCommandLineInfo> MakeCommandLineInfo() const override;
  std::string UsageText() const override;
  // Also not with "ExportMBSchema", which needs no data source.
  bool HelpRequested(const CQZBaseCommandLineInfo& info) const override;
  // Source, main, task description and interpretation data and every
  // result group; nothing else.
  void SetLoadOptions() override;
  // Takes the selection, paths and switches; false, logged (and shown
  // unless Quiet) beside the usage line, without a data source or when
  // nothing is selected for export. The schema script job runs here and ends the run with false;
  // ExitInstance then gives its outcome.
  [[nodiscard]] bool ApplySwitches(const CQZBaseCommandLineInfo& info) override;
  // Connects and loads the metabase (not for the version) and finds the
  // task or the matrix; false, logged, when any of it fails.
  [[nodiscard]] bool OpenDocument() override;
  uint32_t StartCommand() const override { return ExportCommand(m_mode); }
  [[nodiscard]] bool OnCommand(uint32_t command, CommandQueue& queue) override;
  // Sends the completion message when a reverse-case module asked for it;
  // its result leaves the run's outcome as it is. After the schema script
  // job the outcome is whether the script was saved.
  [[nodiscard]] bool ExitInstance(bool succeeded) override;

  // The four export jobs. Each is true only when its output was rendered,
  // passed the alias pass where one runs, was saved and its data were
  // released; it posts the exit command whenever it got past its checks.
  // Cancel at a check ends it false without output and without the exit
  // command.
  [[nodiscard]] bool OnTaskExport(CommandQueue& queue);
  [[nodiscard]] bool OnSourceExport(CommandQueue& queue);
  [[nodiscard]] bool OnVersionExport(CommandQueue& queue);
  [[nodiscard]] bool OnSurveyExport(CommandQueue& queue);

  ExportMode GetMode() const { return m_mode; }
  const std::string& GetExportTitle() const { return m_exportTitle; }
  CAppDatabase& GetAppDatabase() { return m_database; }

private:
  [[nodiscard]] bool FindExportedObject();
  // Builds the schema script for the platform and writes it to the file;
  // false, logged and shown unless Quiet, when either step failed.
  [[nodiscard]] bool SaveSchemaScript(const std::string& path, const std::string& platformName);
  [[nodiscard]] bool RunExport(const ExportSteps& steps, CommandQueue& queue);
  // The alias file of the export; empty: no alias pass.
  std::string AliasPath(bool always) const;

  CAppDatabase m_database;
  ExportMode m_mode = ExportMode::None;
  std::string m_templatePath;
  std::string m_outputPath;
  std::string m_aliasPath;
  bool m_noEscapeSeq = false;
  bool m_noEscapeSeqUnicode = false;
  bool m_notifyReverseDredger = false;
  bool m_busy = false;
  bool m_schemaScriptRun = false;
  bool m_schemaScriptSaved = false;
  std::string m_exportTitle;
  CQZTask* m_task = nullptr;
  CQZDataTable* m_dataTable = nullptr;
  // The task's hypotheses by their first quantifier's value, borrowed for
  // the task export's "HypothesisByValue".
  CQZObjectArray m_hypothesesByValue;
};

} // namespace exporter
} // namespace zelkor
