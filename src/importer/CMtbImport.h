// The PMML import engine: one object performs one import of one PMML file
// into the loaded metabase. The driver reads the file, rewrites it through
// the alias file, parses it and hands the tree to the section readers in a
// fixed order; every error becomes one import error text, shown at once
// unless "Quiet" and kept in the object's list for ReportErrors.
//
// The import file is outside input: a file that cannot be read or parsed,
// or that names what the metabase does not hold, ends the import with its
// error text, never with a crash. The dictionary readers check every name
// of a primary key before they change the key, so a failing dictionary
// leaves the matrix's key as it was.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

class CQZDataColumn;
class CQZDataTable;
class CQZTask;
class CQZTaskCF;
class CQZTaskET;
class CQZTaskMC;
class CXMLSimpleParser;
class CXMLUzel;

using ImportErrorList = std::vector<std::string>;
struct TaskModel;

class CMtbImport {
public:
  CMtbImport() = default;
  CMtbImport(const CMtbImport&) = delete;
  CMtbImport& operator=(const CMtbImport&) = delete;

  // The whole import. True when every step succeeded; false at the first
  // step that failed (its texts are in the error list). What earlier steps
  // created stays; a task whose reader failed is removed again.
  [[nodiscard]] bool ImportPMML(const std::string& importFile, const std::string& aliasFile, bool importTasks,
                                bool checkPrimaryKeyUnique);

  // Rewrites the import file's lines through the alias file: every later
  // line holds a replacement and the text it replaces, separated by a tab.
  // False (recorded) when the alias file cannot be read, or when the pairs
  // would make the text larger than 64 times its size (at least 64 MB);
  // the lines are then left as the pairs before the refused one made them.
  [[nodiscard]] bool CheckAlias(std::vector<std::string>& lines, const std::string& aliasFile);

  // The heading and every recorded text, tab-indented, to the error log,
  // then the summary box unless "Quiet". Nothing when the list is empty.
  // The program reports so also after a successful import whose readers
  // went on past parts of the file they left out.
  void ReportErrors() const;

  const ImportErrorList& Errors() const { return m_errors; }

  // The section readers; false stops the import. Each records its errors
  // in `errors`.
  [[nodiscard]] bool LookupDataTable(std::string& matrixName, CQZDataTable*& matrix, bool checkMatrix,
                                     bool checkPrimaryKeyUnique, CXMLSimpleParser& parser, ImportErrorList& errors);
  [[nodiscard]] bool DatabaseDictionary(CXMLSimpleParser& parser, bool required, ImportErrorList& errors);
  [[nodiscard]] bool DataDictionary(CXMLSimpleParser& parser, bool required, ImportErrorList& errors);
  [[nodiscard]] bool TransformationDictionary(CXMLSimpleParser& parser, bool required, CQZDataTable* matrix,
                                              ImportErrorList& errors);
  // A task reader hands out its task as soon as the object exists, so that
  // the driver can remove a half-made task when the reader fails.
  [[nodiscard]] bool ImportFTTask(CXMLSimpleParser& parser, bool required, CQZDataTable* matrix,
                                  ImportErrorList& errors, CQZTask*& task);
  [[nodiscard]] bool ImportCFTask(CXMLSimpleParser& parser, bool required, CQZDataTable* matrix,
                                  ImportErrorList& errors, CQZTask*& task);
  [[nodiscard]] bool ImportETTask(CXMLSimpleParser& parser, bool required, CQZDataTable* matrix,
                                  ImportErrorList& errors, CQZTask*& task);
  [[nodiscard]] bool ImportMCTask(CXMLSimpleParser& parser, bool required, CQZDataTable* matrix,
                                  ImportErrorList& errors, CQZTask*& task);

  // One cedent of `task` from the task's "TaskSetting": the bag of the
  // cedent type (1 to 8) with its partial cedents and their literals, in
  // place of what the task held. True when the file does not name the
  // cedent or it was read whole; false (recorded) at the first error, what
  // was made so far kept for the caller to remove with the task. The caller
  // keeps the task row's settings-rebuild flag on meanwhile.
  [[nodiscard]] bool ImportFTCedentBag(CQZTask& task, int32_t cedentTypeID, const CXMLUzel& taskSetting,
                                       ImportErrorList& errors);
  // The CF partial cedents of `task` from its "CFAttributesSettings": the
  // task's own go first, then one per group with a literal per attribute.
  // False (recorded) when the element is missing or a group or literal
  // cannot be made.
  [[nodiscard]] bool ImportCFAttributes(CQZTaskCF& task, const CXMLUzel& taskSetting, ImportErrorList& errors);
  // The tree task's attribute partial cedents and their literals; its
  // class literal.
  [[nodiscard]] bool ImportETAttributes(CQZTaskET& task, const CXMLUzel& taskSetting, ImportErrorList& errors);
  [[nodiscard]] bool ImportETClass(CQZTaskET& task, const CXMLUzel& taskSetting, ImportErrorList& errors);
  // The clustering task's partial cedents and their literals; its target
  // number of clusters.
  [[nodiscard]] bool ImportMCAttributes(CQZTaskMC& task, const CXMLUzel& taskSetting, ImportErrorList& errors);
  [[nodiscard]] bool ImportMCTargetSettings(CQZTaskMC& task, const CXMLUzel& taskSetting, ImportErrorList& errors);

  // Formats the text, shows it unless "Quiet" and appends it; false.
  static bool RecordError(ImportErrorList& errors, std::string_view format,
                          std::initializer_list<std::string_view> values = {});
  // The same without the box, for texts whose cause reported itself.
  static bool AppendError(ImportErrorList& errors, std::string_view format,
                          std::initializer_list<std::string_view> values = {});

private:
  [[nodiscard]] bool ReadAndParse(const std::string& importFile, const std::string& aliasFile,
                                  CXMLSimpleParser& parser);
  [[nodiscard]] bool ImportTasks(CXMLSimpleParser& parser, CQZDataTable* matrix, const std::string& importFile);
  void DiscardTask(CQZTask* task);
  // The frame of every task reader over the procedure's row.
  [[nodiscard]] bool ImportTaskModel(const TaskModel& model, CXMLSimpleParser& parser, bool required,
                                     CQZDataTable* matrix, ImportErrorList& errors, CQZTask*& task);
  // A task whose Add failed: removed when it got registered, else freed.
  void DiscardUnaddedTask(std::unique_ptr<CQZTask> task);

  // The parts of DatabaseDictionary.
  [[nodiscard]] bool ReadDatabaseKey(const CXMLUzel& table, CQZDataTable& matrix, ImportErrorList& errors);
  [[nodiscard]] bool ReadLocalDataCache(const CXMLUzel& table, CQZDataTable& matrix, ImportErrorList& errors);
  [[nodiscard]] bool ReadDerivedColumns(const CXMLUzel& table, CQZDataTable& matrix, ImportErrorList& errors);
  [[nodiscard]] bool ReadDerivedColumn(const CXMLUzel& element, CQZDataTable& matrix, ImportErrorList& errors);
  [[nodiscard]] bool CreateGeoColumn(const CXMLUzel& element, CQZDataTable& matrix, const std::string& name,
                                     ImportErrorList& errors);
  [[nodiscard]] bool ReloadMatrix(const CXMLUzel& table, CQZDataTable& matrix, ImportErrorList& errors);

  ImportErrorList m_errors;
};

} // namespace zelkor
