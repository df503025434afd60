#include "importer/CMtbImport.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/files/AppLog.h"
#include "core/files/CTraceScope.h"
#include "core/files/FilePaths.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "core/texts/BoundedReplacement.h"
#include "core/texts/TextEncoding.h"
#include "core/texts/Texts.h"
#include "core/xml/CXMLSimpleParser.h"
#include "db/CSortDBObjectArray.h"
#include "importer/ImportNodes.h"
#include "importer/ImportTexts.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask.h"

namespace zelkor {
namespace {

constexpr std::string_view kReadImportFileError = "(General.001) Error reading the import file '%s'";
constexpr std::string_view kAliasFileError = "(General.002) Could not find the alias file '%s'!";
constexpr std::string_view kAliasGrowthError =
    "(General.003) The alias file '%s' makes the import text grow past %d bytes; the import stops";

constexpr std::string_view kEncodingError = "CXMLSimpleParser::Parse - cannot read the document: %s";
constexpr std::string_view kReportHeading = "MtbImport -- some errors encountered during import:";
constexpr std::string_view kReportBox = "Some errors encountered during import!";

using TaskReader = bool (CMtbImport::*)(CXMLSimpleParser&, bool, CQZDataTable*, ImportErrorList&, CQZTask*&);

// The task readers in the order the driver runs them, with the driver's
// text for a task whose reader failed after making it.
struct TaskKind {
  TaskReader reader;
  std::string_view failedText;
};
constexpr TaskKind kTaskKinds[] = {
    {&CMtbImport::ImportFTTask, "(MtbImport.ImportPMML.001) MtbImport.ImportPMML - error importing 4ft-task (%s, %s)"},
    {&CMtbImport::ImportCFTask, "(MtbImport.ImportPMML.002) MtbImport.ImportPMML - error importing CF-task (%s, %s)"},
    {&CMtbImport::ImportETTask,
     "(MtbImport.ImportPMML.003) MtbImport.ImportPMML - error importing ETree-task (%s, %s)"},
    {&CMtbImport::ImportMCTask,
     "(MtbImport.ImportPMML.004) MtbImport.ImportPMML - error importing MCluster-task (%s, %s)"},
};

// The lines as one text and back, so that a conversion sees whole
// characters across the line ends.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text.append(line).push_back('\n');
  return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    lines.emplace_back(text.substr(0, newline));
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
  }
  return lines;
}

// A file that declares another encoding becomes UTF-8 once, before the
// alias pass, whose texts are UTF-8.
bool ConvertLinesToUtf8(std::vector<std::string>& lines, ImportErrorList& errors) {
  const std::string joined = JoinLines(lines);
  const std::string encoding = CXMLSimpleParser::ForeignEncoding(joined);
  if (encoding.empty())
    return true;
  std::string utf8;
  std::string error;
  if (!ConvertToUtf8(joined, encoding, utf8, error)) {
    const std::string text = FormatImportText(kEncodingError, {error});
    LogError(text);
    return CMtbImport::RecordError(errors, "%s", {text});
  }
  lines = SplitLines(utf8);
  return true;
}

} // namespace

bool CMtbImport::RecordError(ImportErrorList& errors, std::string_view format,
                             std::initializer_list<std::string_view> values) {
  std::string text = FormatImportText(format, values);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
  errors.push_back(std::move(text));
  return false;
}

bool CMtbImport::AppendError(ImportErrorList& errors, std::string_view format,
                             std::initializer_list<std::string_view> values) {
  errors.push_back(FormatImportText(format, values));
  return false;
}

bool CMtbImport::ImportPMML(const std::string& importFile, const std::string& aliasFile, bool importTasks,
                            bool checkPrimaryKeyUnique) {
  CGenerovaniInfoDlgObal level(ImportProgress(), importFile, importTasks ? 5 : 4);
  CTraceScope scope("ImportPMML - " + importFile, IsThreadGateOpen());
  CXMLSimpleParser parser;
  if (!ReadAndParse(importFile, aliasFile, parser))
    return false;
  level.StepIt();
  if (!DatabaseDictionary(parser, false, m_errors))
    return false;
  level.StepIt();
  if (!DataDictionary(parser, false, m_errors))
    return false;
  level.StepIt();
  std::string matrixName;
  CQZDataTable* matrix = nullptr;
  if (!LookupDataTable(matrixName, matrix, true, checkPrimaryKeyUnique, parser, m_errors))
    return false;
  if (!TransformationDictionary(parser, false, matrix, m_errors))
    return false;
  level.StepIt();
  if (importTasks) {
    if (!ImportTasks(parser, matrix, importFile))
      return false;
    level.StepIt();
  }
  return true;
}

bool CMtbImport::ReadAndParse(const std::string& importFile, const std::string& aliasFile, CXMLSimpleParser& parser) {
  CGenerovaniInfoDlgObal level(ImportProgress(), "Loading and parsing", 2);
  CTraceScope scope("Loading and parsing", IsThreadGateOpen());
  std::vector<std::string> lines;
  if (importFile.empty() || !ReadTextFileLines(importFile, lines))
    return RecordError(m_errors, kReadImportFileError, {importFile});
  if (!ConvertLinesToUtf8(lines, m_errors))
    return false;
  if (!aliasFile.empty() && !CheckAlias(lines, aliasFile))
    return false;
  level.StepIt();
  parser.SetTextIsUtf8(true);
  if (!parser.CreateRootNode() || !parser.Parse(lines))
    return RecordError(m_errors, "%s", {parser.GetLastError()});
  level.StepIt();
  return true;
}

bool CMtbImport::CheckAlias(std::vector<std::string>& lines, const std::string& aliasFile) {
  CTraceScope scope("CheckAlias", IsThreadGateOpen());
  std::vector<std::string> aliases;
  if (aliasFile.empty() || !ReadTextFileLines(aliasFile, aliases))
    return RecordError(m_errors, kAliasFileError, {aliasFile});
  BoundedReplacement replacement(lines);
  for (size_t i = 1; i < aliases.size(); ++i) {
    const std::string_view alias = aliases[i];
    const size_t tab = alias.find('\t');
    if (tab == std::string_view::npos)
      continue;
    const std::string_view rest = alias.substr(tab + 1);
    if (!replacement.ReplaceAll(lines, rest.substr(0, rest.find('\t')), alias.substr(0, tab)))
      return RecordError(m_errors, kAliasGrowthError, {aliasFile, std::to_string(replacement.Limit())});
  }
  return true;
}

bool CMtbImport::ImportTasks(CXMLSimpleParser& parser, CQZDataTable* matrix, const std::string& importFile) {
  CGenerovaniInfoDlgObal level(ImportProgress(), "Task Import", 0);
  for (const TaskKind& kind : kTaskKinds) {
    CQZTask* task = nullptr;
    if ((this->*kind.reader)(parser, false, matrix, m_errors, task))
      continue;
    if (task != nullptr) {
      RecordError(m_errors, kind.failedText, {task->GetName(), importFile});
      DiscardTask(task);
    }
    return false;
  }
  return true;
}

// The task leaves the metabase and the object model; when its removal
// fails it stays listed, so nothing points at a freed object. Its Remove
// takes it out of the lists, so it is freed here. A task's Remove leaves
// its row to a group delete of results that no import runs, so the row of
// the half-made task is deleted here; when that fails (logged) it stays
// marked not valid and no load shows it.
void CMtbImport::DiscardTask(CQZTask* task) {
  CDBTask* row = task->GetTaskRecord();
  CSortDBObjectArray* table = row == nullptr ? nullptr : row->GetTable();
  const std::string rowKey = row == nullptr ? std::string() : row->ColumnIDNameSQL() + " = " + std::to_string(row->GetID());
  if (!RemoveAndDestroy(task))
    return;
  if (table == nullptr || !ModuleEnvironment::Current().DatabaseAccessEnabled)
    return;
  // A failed delete is logged where it ran; the import fails anyway.
  [[maybe_unused]] const bool deleted = table->DeleteRows(rowKey);
}

void CMtbImport::ReportErrors() const {
  if (m_errors.empty())
    return;
  LogErrorBlankLine();
  LogError(kReportHeading);
  for (const std::string& text : m_errors)
    LogError("\t" + text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(kReportBox);
}

} // namespace zelkor
