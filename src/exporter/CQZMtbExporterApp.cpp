/*
 * Turns the command line into one run. ApplySwitches stores the selection and settles the mode,
 * OpenDocument loads the metabase and finds the task or matrix, and the mode's command leads
 * OnCommand to one of four jobs. A job fills an ExportSteps with callbacks and flags; RunExport
 * then prepares the data, renders the template, applies aliases, saves the file and releases the
 * data, in that order. The stages hand results on through members such as m_mode, m_task and
 * m_exportTitle, so their sequence matters. The schema script is written inside ApplySwitches
 * instead, and ExitInstance reports its outcome.
 */
#include "exporter/CQZMtbExporterApp.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/CommandQueue.h"
#include "app/MetabaseLoad.h"
#include "core/files/AppLog.h"
#include "core/process/CAutoOnOff.h"
#include "core/dialogs/CGenerovaniInfoDlg.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/files/CTraceScope.h"
#include "core/files/FilePaths.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "db/CDBMetabase.h"
#include "db/DatabaseSwitches.h"
#include "exporter/CAppCommandLineInfo.h"
#include "exporter/CMtbExportLex.h"
#include "exporter/HypothesesByValue.h"
#include "exporter/MetabaseSchemaScript.h"
#include "model/CQZMetabase.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZDataTable.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZTaskTop.h"

namespace zelkor::exporter {

// What one export job does around the shared frame of RunExport.
struct ExportSteps {
  // A view, not a copy: the text must outlive the run, which the string literals assigned by the
  // jobs do.
  std::string_view title;
  // Must equal the number of StepTotal calls RunExport makes on the total level: one after prepare
  // or for stepBeforeOutput, and one after the file is saved.
  int32_t steps = 2;
  // The second progress level; none when empty.
  std::string objectName;
  // Reads what the template needs; none for the version and the survey.
  std::function<bool()> prepare;
  // Runs after the output has been saved; false fails the run, but the file stays written.
  std::function<bool()> release;
  // Asks for a user break once more when prepare is done, before any output is built.
  bool checkAfterPrepare = false;
  // The survey advances the total progress before the output is built.
  bool stepBeforeOutput = false;
  int32_t lineWidth = kOutputLineWidth;
  // Called on the fresh engine just before it renders, to hand it the objects the template may
  // name. Left empty when system values are enough.
  std::function<void(CMtbExportLex& engine)> registerObjects;
  bool reportFailedExport = false;
  bool aliasAlways = false;

  static constexpr int32_t kOutputLineWidth = 1024;
};

namespace {

constexpr std::string_view kNoDataSource = "QZMtbExporter - no DSN specified!";
constexpr std::string_view kNothingToDo =
    "QZMtbExporter - nothing to do (neither task nor matrix for export is specified by either ID or name)!";
constexpr std::string_view kNewDocument = "QZMtbExporter::OnNewDocument() - ";
constexpr std::string_view kInitFailed = "Error initialising MtbExport!";
constexpr std::string_view kExportFailed = "Error preparing MtbExport!";
constexpr std::string_view kAliasFailed = "Error checking aliases!";
constexpr std::string_view kReleaseFailed = "Error deinitialising MtbExport!";
constexpr std::string_view kReadingData = "Reading data from metabase";
constexpr std::string_view kCreatingFile = "Creating export file";
constexpr std::string_view kDefaultAliasFile = "Template/QZ.PMML.Alias.txt";
constexpr int32_t kTaskLineWidth = 2048;


// Dereferences the current context unchecked, so one must be current before any helper here is
// called.
ProcessContext& Context() { return *ProcessContext::Current(); }
bool Quiet() { return LoadOptions::Current().Quiet; }

// The error log always; standard error as well unless Quiet.
void ReportFailure(std::string_view text) {
  LogError(text);
  if (!Quiet())
    ShowErrorMessage(text);
}

// Empty without a metabase, so an error text can be put together in that case too.
std::string MetabaseName() {
  const CDBMetabase* metabase = Context().Metabase();
  return metabase == nullptr ? std::string() : metabase->GetDisplayName();
}

// True when the user broke the run at this check.
bool Interrupted(const CGenerovaniInfoDlgObal& level) {
  // A level without a dialog cannot be broken by the user and counts as not interrupted.
  CGenerovaniInfoDlg* dialog = level.GetDialog();
  return dialog != nullptr && dialog->CheckInterrupt();
}

void StepTotal(const CGenerovaniInfoDlgObal& level) {
  if (CGenerovaniInfoDlg* dialog = level.GetDialog())
    dialog->StepTotal();
}

// Compares names without regard to case and returns the first match in array order, or null. The
// cast relies on the array holding CQZDataTable objects.
CQZDataTable* FindDataTableByName(std::string_view name) {
  CSortQZDataTableNameArray& tables = Context().ObjectModel()->DataTables();
  for (int32_t index = 0; index < tables.GetSize(); ++index)
    if (EqualsNoCase(tables.GetAt(index)->GetName(), name))
      return static_cast<CQZDataTable*>(tables.GetAt(index));
  return nullptr;
}

// Shows the ID and the name together, whichever was used. For "GetTask" with ID 7 and no name the
// text ends in "GetTask error (7, )!"; a search by the name Loans gives "GetTask error (-1,
// Loans)!".
std::string SelectionText(std::string_view what, int32_t id, std::string_view name) {
  return std::string(kNewDocument) + std::string(what) + " error (" + std::to_string(id) + ", " + std::string(name) +
         ")!";
}

// A run that does not read the analysed data ("NoConnectDB",
// "BitStringCache:") fails to prepare a task where the task needs them;
// the log says which column or attribute that was and what to give.
void LogWhatNeedsTheData(const CQZTaskTop& task) {
  // When the analysed data are in use, the failure was not caused by leaving them out, so there is
  // nothing to add to the general message.
  if (IsDataDatabaseInUse())
    return;
  const CSortQZDataColumnNameArray& columns = task.GetUsedColumns();
  // Columns matter just when distinct values are to be collected, which is why the message can
  // offer the switch that turns this off.
  if (LoadOptions::Current().LoadDistinctValueLists)
    for (int32_t i = 0; i < columns.GetSize(); ++i)
      if (!columns.GetColumn(i)->IsCardinal()) {
        LogError("The distinct values of the column '" + columns.GetColumn(i)->GetName() +
                 "' come from the analysed data, which this run does not read; "
                 "-NoAttributeDisctinctValues leaves them out!");
        // The first column found ends the search: one line is logged, and the attributes are not
        // looked at.
        return;
      }
  const CSortQZAttributeNameArray& attributes = task.GetUsedAttributes();
  for (int32_t i = 0; i < attributes.GetSize(); ++i)
    if (!attributes.GetAttribute(i)->AreCardsReady()) {
      LogError("The cards of the attribute '" + attributes.GetAttribute(i)->GetName() +
               "' are in no bit-string cache given, and this run does not read the analysed data!");
      return;
    }
}

} // namespace

ExportMode ChooseExportMode(const CAppDatabase& selection, bool survey, bool version) {
  // -1 stands for "no ID", so 0 counts as a real selection. The order of the tests is the
  // priority: -TaskID:5 together with -Survey exports task 5.
  if (selection.m_taskId != -1 || !selection.m_taskName.empty())
    return ExportMode::Task;
  if (selection.m_dataTableId != -1 || !selection.m_dataTableName.empty())
    return ExportMode::Matrix;
  if (survey)
    return ExportMode::Survey;
  if (version)
    return ExportMode::Version;
  return ExportMode::None;
}

// The counterpart of OnCommand, which leads the same four numbers to their jobs; a new mode needs
// a case in both, and one in FindExportedObject.
uint32_t ExportCommand(ExportMode mode) {
  switch (mode) {
  case ExportMode::Task:
    return kTaskExportCommand;
  case ExportMode::Matrix:
    return kSourceExportCommand;
  case ExportMode::Survey:
    return kSurveyExportCommand;
  case ExportMode::Version:
    return kVersionExportCommand;
  case ExportMode::None:
    break;
  }
  return 0;
}

CQZMtbExporterApp::CQZMtbExporterApp() : Application("QZMtbExporter") {}

int32_t CQZMtbExporterApp::ModuleNumber() const { return kExporterModule; }

// HelpRequested and ApplySwitches cast their argument to this type without a check, so the type
// made here and those casts must change together.
std::unique_ptr<CQZBaseCommandLineInfo> CQZMtbExporterApp::MakeCommandLineInfo() const {
  return std::make_unique<CAppCommandLineInfo>();
}

// The default alias file named in the text repeats kDefaultAliasFile; change the two together.
std::string CQZMtbExporterApp::UsageText() const {
  return "usage: QZMtbExporter -DSN:NAME | -ODBCConnectionString=TEXT WHAT -Template:FILE -Output:FILE [switch...]\n"
         "       QZMtbExporter -ExportMBSchema[:FILE] [-SQLPlatform:NAME]\n"
         "Renders a task with its hypotheses, a data matrix, a survey of the metabase or the\n"
         "program's version through a template into an output file; or writes the metabase's\n"
         "schema as an SQL script. Every failure goes to the error log; a failed run also prints\n"
         "its first reason on standard error.\n"
         "\n"
         "WHAT, the first that is given:\n"
         "  -TaskID:N or -TaskName:NAME          a task with its hypotheses\n"
         "  -DataTableID:N or -DataTableName:NAME a data matrix with its columns\n"
         "  -Survey                              the tasks, matrices, attributes and groups\n"
         "  -Version                             only the template's system values (no metabase read)\n"
         "\n"
         "The exporter's switches:\n"
         "  -Template:FILE              the template (includes are read from its folder)\n"
         "  -Output:FILE                the output file\n"
         "  -Alias:FILE                 the alias file applied to the output (a task export without it\n"
         "                              uses ImEx/Template/QZ.PMML.Alias.txt in the program's folder)\n"
         "  -NoEscapeSeq                values are not XML-escaped (for text output)\n"
         "  -NoEscapeSeqUnicode         accented letters of values are not written as references\n"
         "  -NoAttributeDisctinctValues columns do not collect their distinct values\n"
         "  -DistinctValuesMax:N        at most N distinct values a column (default 1000)\n"
         "  -NoConnectDB                the analysed data are not read\n"
         "  -BitStringCache:FILE        the categories' rows from this cache file, not from the data\n"
         "  -QZReverseDredgerPID:PID    tells that reverse-case process when the export ends\n"
         "  -EAIndividualID:N           the individual named in that message\n"
         "  -ExportMBSchema[:FILE]      writes the schema script (default QZMetabaseSchema.sql) and ends\n"
         "  -SQLPlatform:NAME           the script's platform: PostgreSQL, MySQL or MSSQLServer\n"
         "\n" +
         CommonSwitchesUsage();
}

bool CQZMtbExporterApp::HelpRequested(const CQZBaseCommandLineInfo& baseInfo) const {
  return Application::HelpRequested(baseInfo) && !static_cast<const CAppCommandLineInfo&>(baseInfo).m_exportSchema;
}

void CQZMtbExporterApp::SetLoadOptions() {
  SetMetabaseProgramLoadGroups();
}

bool CQZMtbExporterApp::ApplySwitches(const CQZBaseCommandLineInfo& baseInfo) {
  const auto& info = static_cast<const CAppCommandLineInfo&>(baseInfo);
  // A switch that was not given is stored as -1 or an empty name, the values ChooseExportMode
  // takes for "not selected", whatever the info object holds by default.
  m_database.m_taskId = info.m_taskIdGiven ? info.m_taskId : -1;
  m_database.m_taskName = info.m_taskNameGiven ? info.m_taskName : std::string();
  m_database.m_dataTableId = info.m_dataTableIdGiven ? info.m_dataTableId : -1;
  m_database.m_dataTableName = info.m_dataTableNameGiven ? info.m_dataTableName : std::string();
  if (info.m_bitStringCacheGiven) {
    LoadOptions::Current().BitStringCacheFile = info.m_bitStringCache;
    // The cache stands in for the data, so naming one has the effect of -NoConnectDB as well.
    SetDataDatabaseInUse(false);
  }
  if (info.m_noConnectDB)
    SetDataDatabaseInUse(false);
  m_templatePath = info.m_templateFile;
  m_outputPath = info.m_outputFile;
  m_aliasPath = info.m_aliasFile;
  m_noEscapeSeq = info.m_noEscapeSeq;
  m_noEscapeSeqUnicode = info.m_noEscapeSeqUnicode;
  // The option is only ever turned off here; without the switch it keeps the value it already had.
  if (info.m_noDistinctValues)
    LoadOptions::Current().LoadDistinctValueLists = false;
  m_database.m_individualId = info.m_individualId;
  m_database.m_reverseDredgerPid = info.m_reverseDredgerPid;
  m_notifyReverseDredger = info.m_reverseDredgerPidGiven;
  // Tested ahead of the data source, because the script needs none. The members above are already
  // set, so a reverse-case process named on the same command line is still told in ExitInstance.
  if (info.m_exportSchema) {
    // The script job ends the run before any export; its outcome is the
    // run's (ExitInstance).
    m_schemaScriptRun = true;
    m_schemaScriptSaved = SaveSchemaScript(info.m_schemaFile, info.m_sqlPlatform);
    return false;
  }
  // Asked of every export mode, including -Version, for which OpenDocument then connects to
  // nothing.
  if (!info.m_dsnGiven && !info.m_connectionStringGiven) {
    ReportFailure(kNoDataSource);
    PrintUsageHint();
    return false;
  }
  // OpenDocument, FindExportedObject and StartCommand all go by this value, so it has to be
  // settled before any of them runs.
  m_mode = ChooseExportMode(m_database, info.m_survey, info.m_version);
  if (m_mode == ExportMode::None) {
    ReportFailure(kNothingToDo);
    PrintUsageHint();
    return false;
  }
  return true;
}

bool CQZMtbExporterApp::OpenDocument() {
  CAutoOnOff busy(m_busy);
  // The version export uses no metabase, so it goes straight to FindExportedObject, which just
  // sets its title.
  if (m_mode != ExportMode::Version) {
    CDBMetabase* metabase = Context().Metabase();
    if (metabase == nullptr)
      return false;
    if (!metabase->DBInit()) {
      LogError(std::string(kNewDocument) + "DBInit error (" + MetabaseName() + ")!");
      return false;
    }
    if (!CAppDatabase::LoadMetabase()) {
      LogError(std::string(kNewDocument) + "DBLoadData error (" + MetabaseName() + ")!");
      return false;
    }
  }
  // Has to follow the load, because tasks and matrices are looked up in the object model.
  return FindExportedObject();
}

bool CQZMtbExporterApp::FindExportedObject() {
  switch (m_mode) {
  case ExportMode::Task: {
    CSortQZTaskNameArray& tasks = Context().ObjectModel()->Tasks();
    // An ID takes precedence: with both an ID and a name given, the name is not searched for and
    // appears just in the error text.
    CDBWrap* found = m_database.m_taskId != -1 ? tasks.FindByIDLinear(m_database.m_taskId)
                                               : tasks.FindByName(m_database.m_taskName);
    // Casting a null pointer leaves it null, so the test below still catches a failed lookup.
    m_task = static_cast<CQZTask*>(found);
    if (m_task == nullptr) {
      ReportFailure(SelectionText("GetTask", m_database.m_taskId, m_database.m_taskName));
      return false;
    }
    // Becomes the caption of the second progress level when the task job copies it into
    // objectName.
    m_exportTitle = m_task->GetName();
    return true;
  }
  case ExportMode::Matrix:
    // As for tasks, the ID goes before the name.
    m_dataTable = m_database.m_dataTableId != -1
                      ? static_cast<CQZDataTable*>(Context().ObjectModel()->DataTables().FindByID(m_database.m_dataTableId))
                      : FindDataTableByName(m_database.m_dataTableName);
    if (m_dataTable == nullptr) {
      ReportFailure(SelectionText("GetMatrix", m_database.m_dataTableId, m_database.m_dataTableName));
      return false;
    }
    m_exportTitle = m_dataTable->GetName();
    return true;
  case ExportMode::Survey:
    m_exportTitle = "Survey";
    return true;
  case ExportMode::Version:
    m_exportTitle = "Version";
    return true;
  case ExportMode::None:
    break;
  }
  return false;
}

bool CQZMtbExporterApp::OnCommand(uint32_t command, CommandQueue& queue) {
  switch (command) {
  case kTaskExportCommand:
    return OnTaskExport(queue);
  case kSourceExportCommand:
    return OnSourceExport(queue);
  case kVersionExportCommand:
    return OnVersionExport(queue);
  case kSurveyExportCommand:
    return OnSurveyExport(queue);
  // A command that is none of the four exports is not a failure: nothing is done and the answer is
  // true.
  default:
    return true;
  }
}

bool CQZMtbExporterApp::SaveSchemaScript(const std::string& path, const std::string& platformName) {
  std::vector<std::string> lines;
  // A script that could not be built is not written: it would replace a
  // good file by a header.
  if (!WriteMetabaseSchemaScript(lines, platformName) || !WriteTextFileLines(path, lines)) {
    ReportFailure("QZ Metabase schema script could not be saved into '" + path + "'!");
    return false;
  }
  // Built once, so that the log and the screen carry the same wording.
  const std::string saved = "QZ Metabase schema script saved into '" + path + "'";
  LogNotice(saved);
  if (!Quiet())
    ShowInfoMessage(saved);
  return true;
}

bool CQZMtbExporterApp::ExitInstance(bool succeeded) {
  // ApplySwitches answers false after the script job even when the script was saved, so the
  // incoming value says nothing about it and is replaced.
  if (m_schemaScriptRun)
    succeeded = m_schemaScriptSaved;
  if (m_notifyReverseDredger)
    (void)m_database.PingQZReverseDredger(); // logged (shown unless Quiet); the export stands
  return succeeded;
}

std::string CQZMtbExporterApp::AliasPath(bool always) const {
  // A given alias file wins in every job. Without one, the answer is empty unless always is set,
  // and RunExport takes an empty path as "no alias pass". The task job alone sets the flag, so it
  // alone falls back to the default file.
  if (!m_aliasPath.empty() || !always)
    return m_aliasPath;
  // Joined without a separator, so the folder's text has to end with one.
  return GetImExFolder() + std::string(kDefaultAliasFile);
}

bool CQZMtbExporterApp::OnTaskExport(CommandQueue& queue) {
  // Null when the task found is not a CQZTaskTop. The prepare step turns that into a failed run,
  // so registerObjects, which dereferences the pointer, is not reached with null.
  auto* task = dynamic_cast<CQZTaskTop*>(m_task);
  ExportSteps steps;
  steps.title = "Task Export";
  steps.objectName = m_exportTitle;
  steps.prepare = [task] {
    if (task == nullptr)
      return false;
    if (task->PrepareAttributes())
      return true;
    // Names the missing data in the log first; RunExport then reports its general message for the
    // failed prepare.
    LogWhatNeedsTheData(*task);
    return false;
  };
  steps.release = [task] { return task != nullptr && task->ReleaseAttributes(); };
  steps.checkAfterPrepare = true;
  steps.lineWidth = kTaskLineWidth;
  steps.registerObjects = [this, task](CMtbExportLex& engine) {
    (void)engine.GetObjectMap().AddTag("Task", task);                                  // recorded whatever it answers
    (void)engine.GetObjectArrayMap().Add("HypothesisInGroup", &task->GetHypotheses()); // always true
    // The engine gets the address of this array and renders after the lambda has returned. That is
    // why the array is a member: a local one would be gone by then.
    SortByFirstQuantifierValue(task->GetHypotheses(), m_hypothesesByValue);
    (void)engine.GetObjectArrayMap().Add(kHypothesisByValueArray, &m_hypothesesByValue); // always true
  };
  steps.reportFailedExport = true;
  // A task export goes through an alias pass even without -Alias, using the default file.
  steps.aliasAlways = true;
  return RunExport(steps, queue);
}

bool CQZMtbExporterApp::OnSourceExport(CommandQueue& queue) {
  CQZDataTable* table = m_dataTable;
  // reportFailedExport and aliasAlways keep their false defaults: a failed render fails the run
  // without the extra log line, and aliases are applied just when -Alias named a file.
  ExportSteps steps;
  steps.title = "Source Export";
  steps.objectName = m_exportTitle;
  // A null table fails here, before registerObjects could hand it to the engine.
  steps.prepare = [table] { return table != nullptr && table->PrepareExport(); };
  steps.release = [table] { return table != nullptr && table->ReleaseExport(); };
  steps.registerObjects = [table](CMtbExportLex& engine) {
    (void)engine.GetObjectMap().AddTag("Matrix", table); // recorded whatever it answers
  };
  return RunExport(steps, queue);
}

bool CQZMtbExporterApp::OnVersionExport(CommandQueue& queue) {
  ExportSteps steps;
  steps.title = "Source Export";
  // With neither a prepare step nor stepBeforeOutput, the total level advances once, after the
  // file is saved.
  steps.steps = 1;
  steps.reportFailedExport = true;
  return RunExport(steps, queue);
}

bool CQZMtbExporterApp::OnSurveyExport(CommandQueue& queue) {
  ExportSteps steps;
  steps.title = "Survey Export";
  // Stands in for the step a prepare would have made, so the total still reaches its default of 2.
  steps.stepBeforeOutput = true;
  // The survey works on the object model OpenDocument has loaded, so this job sets no prepare and
  // no release.
  steps.registerObjects = [](CMtbExportLex& engine) { engine.InitTopLevelArrays(*Context().ObjectModel()); };
  return RunExport(steps, queue);
}

bool CQZMtbExporterApp::RunExport(const ExportSteps& steps, CommandQueue& queue) {
  CGenerovaniInfoDlgObal total(Context().Progress(), steps.title, steps.steps);
  // Declared at function level and filled on condition, so that the second level lasts until the
  // run ends. Being declared after total, it is destroyed before it.
  std::optional<CGenerovaniInfoDlgObal> objectLevel;
  if (!steps.objectName.empty())
    objectLevel.emplace(Context().Progress(), steps.objectName, 1);
  if (Interrupted(total))
    return false;
  // Jobs may leave this callback empty, and calling an empty std::function throws, hence the test.
  if (steps.prepare) {
    CTraceScope scope(kReadingData, IsThreadGateOpen());
    CGenerovaniInfoDlgObal reading(Context().Progress(), kReadingData, 1);
    if (!steps.prepare()) {
      ReportFailure(kInitFailed);
      queue.Post(kAppExitCommand);
      return false;
    }
  }
  if (steps.checkAfterPrepare && Interrupted(total))
    return false;
  // The first of the two total steps, made for data that were read or for a survey. The version
  // export makes none here.
  if (steps.prepare || steps.stepBeforeOutput)
    StepTotal(total);
  bool succeeded = true;
  {
    // This block destroys the engine and the output before release runs below. The engine was
    // given pointers to the task's or matrix's objects, so it should not outlive their prepared
    // state.
    CGenerovaniInfoDlgObal creating(Context().Progress(), kCreatingFile, 1);
    COutputASCII output(ExportSteps::kOutputLineWidth);
    // Replaces the constructor's 1024 by the job's own width, which is 2048 for a task and 1024
    // for the others.
    output.SetLineWidth(steps.lineWidth);
    CMtbExportLex engine;
    (void)engine.InitSystemParams(); // always true
    // The switches say what to leave out and the setters what to do, hence the negation:
    // -NoEscapeSeq makes this SetEscape(false).
    engine.SetEscape(!m_noEscapeSeq);
    engine.SetAccents(!m_noEscapeSeqUnicode);
    engine.SetProgress(&Context().Progress());
    // Must come before Export, which renders from what is registered here. The version job sets no
    // callback.
    if (steps.registerObjects)
      steps.registerObjects(engine);
    if (!engine.Export(output, m_templatePath)) {
      // Goes to the log but not to the screen, and just for the task and version jobs, which ask
      // for it.
      if (steps.reportFailedExport)
        LogError(kExportFailed);
      // Without its template the output would hold only the error's line,
      // a file that passes for an export: none is written.
      if (!engine.TemplateWasRead()) {
        queue.Post(kAppExitCommand);
        return false;
      }
      // What was rendered before the failure is still saved.
      succeeded = false;
    }
    const std::string aliasPath = AliasPath(steps.aliasAlways);
    // Works on the rendered text before it is saved, so a failed pass writes no file. Output cut
    // short by a render failure goes through it too.
    if (!aliasPath.empty() && !engine.InsertEscapeSequences(output, aliasPath)) {
      ReportFailure(kAliasFailed);
      queue.Post(kAppExitCommand);
      return false;
    }
    if (!output.SaveText(m_outputPath)) {
      LogError("Error saving results '" + m_outputPath + "'!");
      queue.Post(kAppExitCommand);
      return false;
    }
  }
  // The last total step; it is reached after an incomplete render as well, since that text was
  // saved.
  StepTotal(total);
  // Left until the file is saved, because rendering needs the prepared data. A failure here
  // changes the result but not the file.
  if (steps.release && !steps.release()) {
    ReportFailure(kReleaseFailed);
    succeeded = false;
  }
  queue.Post(kAppExitCommand);
  // False at this point means a file was saved, but rendering stopped early or the release failed.
  return succeeded;
}

} // namespace zelkor::exporter
