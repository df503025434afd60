#include "importer/CQZMtbImporterApp.h"

#include <string>
#include <string_view>

#include "app/CommandQueue.h"
#include "app/MetabaseLoad.h"
#include "core/files/AppLog.h"
#include "core/dialogs/CGenerovaniInfoDlg.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/files/FilePaths.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "importer/CAppCommandLineInfo.h"
#include "importer/CMtbImport.h"
#include "importer/ImportTexts.h"
#include "importer/ImportedObjects.h"
#include "model/CQZMetabase.h"
#include "model/description/CQZDataTable.h"

namespace zelkor {
namespace {

constexpr std::string_view kNoDataSource = "QZMtbImporter - no DSN specified!";
constexpr std::string_view kConnectFailed = "QZMtbImporter::OnNewDocument() - DBInit error (%s)!";
constexpr std::string_view kLoadFailed = "QZMtbImporter::OnNewDocument() - DBLoadData error (%s)!";
constexpr std::string_view kDefaultAliasFile = "Template/QZ.PMML.Alias.txt";

// Of the texts of what was left out, the line names this many.
constexpr size_t kLeftOutShown = 10;

ProcessContext& Context() { return *ProcessContext::Current(); }

// Whether the reason is one of the texts, holds one (the import's own
// summary of them) or is held by one.
bool NamedAmong(const ImportErrorList& texts, const std::string& reason) {
  for (const std::string& text : texts)
    if (text.find(reason) != std::string::npos || reason.find(text) != std::string::npos)
      return true;
  return false;
}

// "stored STORED; left out: TEXT; TEXT"; an import that stopped at its last
// text read nothing after it. Where a text left out only names what failed
// (the values of an attribute that were not loaded), the first failure the
// run met follows, so that the line says why (the value refused).
std::string PartialImportText(const std::string& stored, const ImportErrorList& leftOut, bool wholeFileRead) {
  std::string text = "stored " + stored + "; left out: ";
  for (size_t i = 0; i < leftOut.size() && i < kLeftOutShown; ++i)
    text += (i == 0 ? "" : "; ") + leftOut[i];
  if (leftOut.size() > kLeftOutShown)
    text += "; and " + std::to_string(leftOut.size() - kLeftOutShown) + " more";
  const std::string& reason = AppLog::Process().FirstReason();
  if (!reason.empty() && !NamedAmong(leftOut, reason))
    text += "; the first failure: " + reason;
  if (!wholeFileRead)
    text += "; the import stopped at the last and read the file no further";
  return text;
}

} // namespace

CQZMtbImporterApp::CQZMtbImporterApp() : Application("QZMtbImporter") {}

int32_t CQZMtbImporterApp::ModuleNumber() const { return kImporterModule; }

std::unique_ptr<CQZBaseCommandLineInfo> CQZMtbImporterApp::MakeCommandLineInfo() const {
  return std::make_unique<CAppCommandLineInfo>();
}

std::string CQZMtbImporterApp::UsageText() const {
  return "usage: QZMtbImporter -DSN:NAME | -ODBCConnectionString=TEXT -Input:FILE [-Alias:FILE] [switch...]\n"
         "Imports a PMML file into a metabase: the key and the data dictionary of a table of the\n"
         "analysed data, derived attributes with their categories, and 4ft, CF, ETree and MCluster\n"
         "tasks. The analysed data are read through the ODBC data source the metabase names (in a\n"
         "new metabase \"Zelkor DataMining Data\"; unixODBC finds it in $ODBCINI). Every failure goes\n"
         "to the error log. Exit status 0: the whole file imported; 2: part of it stored, and\n"
         "standard error's line begins with what was stored, then lists what was left out; 1:\n"
         "nothing stored, and standard error's line says why.\n"
         "\n"
         "The importer's switches:\n"
         "  -Input:FILE                 the PMML file to import\n"
         "  -Alias:FILE                 the alias file, applied to the PMML text first (default:\n"
         "                              ImEx/Template/QZ.PMML.Alias.txt in the program's folder)\n"
         "  -NoCheckPrimaryKeyUnique    the table's key is not checked for repeated values\n"
         "  -ReplaceMB                  first copies the settings' [General] ReplaceMBSource file over\n"
         "                              ReplaceMBTarget\n"
         "\n" +
         CommonSwitchesUsage();
}

void CQZMtbImporterApp::SetLoadOptions() {
  SetMetabaseProgramLoadGroups();
}

bool CQZMtbImporterApp::ApplySwitches(const CQZBaseCommandLineInfo& baseInfo) {
  const auto& info = static_cast<const CAppCommandLineInfo&>(baseInfo);
  Context().InputFileName() = info.m_inputFileName;
  Context().AliasFileName() = info.m_aliasFileName;
  m_checkPrimaryKeyUnique = !info.m_noCheckPrimaryKeyUnique;
  if (!info.m_dsnGiven && !info.m_connectionStringGiven) {
    LogError(kNoDataSource);
    if (!LoadOptions::Current().Quiet)
      ShowErrorMessage(kNoDataSource);
    PrintUsageHint();
    return false;
  }
  if (info.m_replaceMetabase)
    ReplaceMetabaseFile();
  return true;
}

void ReplaceMetabaseFile() {
  const SettingsFile& settings = Context().DataParams().Settings();
  const std::string source = settings.ReadString("General", "ReplaceMBSource", "");
  const std::string target = settings.ReadString("General", "ReplaceMBTarget", "");
  if (source.empty() || target.empty()) {
    LogNotice("ReplaceMB: no metabase file copied, [General] ReplaceMBSource and ReplaceMBTarget are not both set");
    return;
  }
  if (CopyFileBuffered(source, target))
    LogNotice("ReplaceMB: metabase file '" + source + "' copied over '" + target + "'");
  else
    LogError("ReplaceMB: metabase file '" + source + "' could not be copied over '" + target + "'");
}

bool CQZMtbImporterApp::OpenDocument() {
  CDBMetabase* metabase = Context().Metabase();
  if (metabase == nullptr)
    return false;
  if (!metabase->DBInit()) {
    LogError(FormatImportText(kConnectFailed, {metabase->GetDisplayName()}));
    return false;
  }
  if (!LoadMetabase()) {
    LogError(FormatImportText(kLoadFailed, {metabase->GetDisplayName()}));
    return false;
  }
  return true;
}

bool CQZMtbImporterApp::OnCommand(uint32_t command, CommandQueue& queue) {
  if (command == kSourceImportCommand)
    return OnSourceImport(queue);
  return true;
}

bool CQZMtbImporterApp::OnSourceImport(CommandQueue& queue) {
  CGenerovaniInfoDlgObal level(Context().Progress(), "QZ MtbImporter", 2);
  if (!UpdateDatabase())
    return false;
  CGenerovaniInfoDlg* dialog = level.GetDialog();
  if (dialog != nullptr) {
    dialog->StepTotal();
    if (dialog->CheckInterrupt())
      return false;
  }
  CMtbImport import;
  std::string aliasFile = Context().AliasFileName();
  if (aliasFile.empty())
    aliasFile = GetImExFolder() + std::string(kDefaultAliasFile);
  // A reader that went on past a part of the file it could not take (a
  // field, row or bin skipped, a second model of a kind) left that part
  // out, and a failed step stops the import where it is: either way what
  // was stored before stays. The run fails only when it stored nothing, so
  // that a user who imports again knows which names already exist.
  const ImportedObjects before = ImportedObjects::Of(Context().ObjectModel());
  const bool wholeFileRead = import.ImportPMML(Context().InputFileName(), aliasFile, true, m_checkPrimaryKeyUnique);
  const std::string stored = before.DescribeAdded(ImportedObjects::Of(Context().ObjectModel()));
  const bool imported = wholeFileRead && import.Errors().empty();
  if (!imported) {
    import.ReportErrors();
    if (!stored.empty())
      m_partialRunText = PartialImportText(stored, import.Errors(), wholeFileRead);
  }
  if (dialog != nullptr)
    dialog->StepTotal();
  queue.Post(kAppExitCommand);
  return imported || !stored.empty();
}

bool CQZMtbImporterApp::UpdateDatabase() {
  CDBDataMiningDatabase* data = Context().DataMiningDatabase();
  CQZMetabase* root = Context().ObjectModel();
  if (data == nullptr || root == nullptr || !data->IsConnected())
    return true;
  CGenerovaniInfoDlgObal level(Context().Progress(), "Updating database information", 2);
  if (!root->DataTables().UpdateDataTableArray(*data))
    return false;
  // A table whose columns changed since its matrix was initialised (a
  // failed import's table with its columns renamed) gets its new columns
  // before the import names them.
  root->DataTables().RenewColumnLists(*data);
  level.StepIt();
  (void)root->DataTables().InitialiseAll(*data); // connected, as the update above needed: true
  level.StepIt();
  return true;
}

} // namespace zelkor
