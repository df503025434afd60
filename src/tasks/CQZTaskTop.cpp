/*
 * Carries a procedure task through its creation, its generation run and the deletion of its
 * results. Derived classes hand their own steps to AddTask, FinishClone or RemoveWithDefinition,
 * which fix the order and keep the row invalid while the definition is incomplete. A run passes
 * from CheckGenerovani through InitGenerovani, which reads the output keywords and opens the file,
 * to DoneGenerovani, which completes and closes it. Deleting results ends in ResetGenerationState,
 * after which CanStart can accept the task again once no hypothesis is left. The derived lists
 * borrow from the hypotheses and are filled by PrepareAttributes and emptied by ReleaseAttributes.
 */
#include "tasks/CQZTaskTop.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/files/AppLog.h"
#include "core/process/CAutoIncDec.h"
#include "core/process/CAutoOnOff.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/files/FilePaths.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/values/DateTime.h"
#include "core/values/Numbers.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "db/CDBMetabase.h"
#include "db/CGroupDBData.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/DBTableUnit.h"
#include "model/CQZMetabase.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/ObjectOwnership.h"
#include "model/description/CardsOfAttributes.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/results/CDBHypothesisGroup.h"
#include "schema/system/CDBActivityLog.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBTaskDC.h"
#include "schema/tasks/CDBTaskDF.h"
#include "schema/tasks/CDBTaskDK.h"
#include "schema/tasks/CDBTaskGroup.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"

namespace zelkor {

namespace {

// The dynamic_cast turns both a null procedure row and a row of another class into null, so the
// caller gets null instead of a bad cast.
template <class Row>
CDBObjectList* ConstructionTypeOf(const CDBObject* procedure) {
  const auto* row = dynamic_cast<const Row*>(procedure);
  return row == nullptr ? nullptr : row->GetSdConstructionType();
}

// The set-difference subtypes and the procedure row naming their
// construction type.
struct SetDifferenceLine {
  int32_t taskSubTypeID;
  TaskProcedure procedure;
  CDBObjectList* (*constructionType)(const CDBObject* procedure);
};
// Each subtype must stand beside the procedure whose row class its function casts to; a mismatch
// would give null, not an error. Subtype 9, for example, reads the DF row and casts it to
// CDBTaskDF.
constexpr SetDifferenceLine kSetDifferenceTasks[] = {
    {8, TaskProcedure::DK, &ConstructionTypeOf<CDBTaskDK>},  // SDKL
    {9, TaskProcedure::DF, &ConstructionTypeOf<CDBTaskDF>},  // SD4ft
    {10, TaskProcedure::DC, &ConstructionTypeOf<CDBTaskDC>}, // SDCF
};

// The keywords are searched as substrings and none contains another, so each one switches its own
// mode and several can be on together.
constexpr std::string_view kNoDBStoreKeyword = "Hypo-no-DBStore";
constexpr std::string_view kCSVKeyword = "Hypo-to-File-CSV";
constexpr std::string_view kJSONKeyword = "Hypo-to-File-JSON";
constexpr std::string_view kDBJSONKeyword = "Hypo-to-DB-JSON";
// Head and tail belong together: a run that writes nothing between them still leaves a complete
// JSON object with an empty array.
constexpr std::string_view kJSONHead = "{\"Hypotheses\":[\n";
constexpr std::string_view kJSONTail = "]}\n";
constexpr int32_t kRunStartActivity = 40001;
constexpr int32_t kRunEndActivity = 40002;
// Names taken by runs of the same task in the same second before a free one
// is given up.
constexpr int32_t kFileCounterMax = 1000;

bool Contains(const std::string& text, std::string_view keyword) { return text.find(keyword) != std::string::npos; }

// "%04d%02d%02d%02d%02d%02d"
std::string FileStamp(const SDateTime& time) {
  // Room for a four-digit year and the terminator; snprintf cuts a longer text instead of
  // overrunning the buffer.
  char year[8];
  std::snprintf(year, sizeof year, "%04d", static_cast<int>(time.year));
  return year + TwoDigitText(time.month) + TwoDigitText(time.day) + TwoDigitText(time.hour) + TwoDigitText(time.minute) +
         TwoDigitText(time.second);
}

bool PathExists(const std::string& path) {
  // The error_code overload reports a failure without throwing. A path that cannot be examined
  // counts as not existing, which ends the name search in OpenHypothesisFile.
  std::error_code error;
  return std::filesystem::exists(ToNativePath(path), error);
}

} // namespace

CQZTaskTop::CQZTaskTop(CDBTask* record) : CQZTask(record) {
  FindTaskGroup();
  ResetDerivedLists();
}

CQZTaskTop::CQZTaskTop(std::unique_ptr<CDBTask> record) : CQZTask(std::move(record)) {
  FindTaskGroup();
  ResetDerivedLists();
}

// For a task made over an existing row, the group object is found through the row's group record.
// Without a current metabase the group stays null, and Register and Unregister then skip the
// group.
void CQZTaskTop::FindTaskGroup() {
  if (CQZMetabase* root = CQZMetabase::Current())
    m_taskGroup = static_cast<CQZTaskGroup*>(root->TaskGroups().FindByRecord(GetTaskRecord()->GetTaskGroup()));
}

CQZTaskTop::CQZTaskTop(const std::string& name, CDBObjectList* taskSubType, CQZTaskGroup* group, CQZDataTable* matrix)
    : CQZTask(name, taskSubType, group, matrix), m_taskGroup(group) {
  ResetDerivedLists();
}

CQZTaskTop::~CQZTaskTop() = default;

bool CQZTaskTop::Add() { return CQZTask::Add(); }

// The procedure row is saved with the task: a task whose procedure row could
// not be written does not report success.
bool CQZTaskTop::Save() {
  if (!CQZTask::Save())
    return false;
  CDBTask* row = GetTaskRecord();
  TaskProcedure procedure{};
  // A task without a procedure row has nothing more to save, so the task's own result stands.
  if (!row->FindProcedure(procedure))
    return true;
  CDBObject* procedureRow = row->GetProcedureRow(procedure);
  // The save is tried first in every case; its failure counts only when there is a database to
  // write to.
  return procedureRow->Save() || !ModuleEnvironment::Current().DatabaseAccessEnabled;
}

bool CQZTaskTop::AddTask(const CreationSteps& steps) {
  // Raised for the whole creation, including the evaluation of the return below, and lowered on
  // every exit. A task created inside another creation thus sees a deeper nesting and is not the
  // one marked valid.
  CAutoIncDec nesting(CreationNesting());
  // Named with its class on purpose: the virtual Add of a derived class runs this method, so a
  // virtual call here would recurse without end.
  if (!CQZTaskTop::Add())
    return false;
  if (steps.addProcedureRow && !steps.addProcedureRow())
    return false;
  if (steps.addDefaults) {
    // The suppression lasts only for this block and ends on the failure return too.
    CAutoOnOff quiet(CDBWrap::ActivityLogSuppressed);
    if (!steps.addDefaults())
      return false;
  }
  return MarkValidIfOutermost();
}

// Takes ownership of the copy, so a failure destroys the object when this method returns. The copy
// activity is logged only after all steps have succeeded.
CQZTask* CQZTaskTop::FinishClone(std::unique_ptr<CQZTaskTop> copy, const CreationSteps& steps) {
  if (copy == nullptr)
    return nullptr;
  if (!copy->AddTask(steps)) {
    // The half-made copy leaves the model; its row stays invalid.
    if (copy->IsRegistered())
      copy->Unregister();
    return nullptr;
  }
  copy->LogCopy();
  return HandOverIfRegistered(std::move(copy));
}

// Results go first, then the groups, then the task itself. A failure at one step stops the later
// ones, so the task is not removed while its results could not be deleted.
bool CQZTaskTop::Remove() {
  if (!DeleteResults())
    return false;
  return RemoveAndDestroyAll(m_hypothesisGroups) && CQZTask::Remove();
}

bool CQZTaskTop::RemoveWithDefinition(const std::function<bool()>& removeDefinition) {
  CDBTask* row = GetTaskRecord();
  if (row == nullptr)
    return false;
  // Invalid first: a removal that stops half-way leaves a task the next
  // load skips.
  if (!row->SetValid(false) && ModuleEnvironment::Current().DatabaseAccessEnabled)
    return false;
  // Set before the definition goes, so that code run by the removal can see that the whole task is
  // leaving; cleared again when the definition could not be removed.
  row->SetBeingDeleted(true);
  if (!removeDefinition()) {
    row->SetBeingDeleted(false);
    return false;
  }
  // The qualified call skips derived overrides; an override of Remove that calls this method would
  // otherwise be entered again.
  return CQZTaskTop::Remove();
}

// Stops at the first hypothesis that refuses, so at most one message is shown here however many
// are in use.
bool CQZTaskTop::CanDelete(const WindowContext* context) {
  if (!CQZTask::CanDelete(context))
    return false;
  for (CDBWrap* hypothesis : m_hypotheses)
    if (!hypothesis->CanDelete(nullptr)) {
      if (context != nullptr && !LoadOptions::Current().Quiet)
        ShowErrorMessage("Can't remove hypotheses because one or more are used!");
      return false;
    }
  return true;
}

bool CQZTaskTop::GetTagValue(std::string& text, std::string_view name) {
  if (!EqualsNoCase(name, "HypothesisCountWeight"))
    return CQZTask::GetTagValue(text, name);
  // The weight is summed anew at each request, so it follows the current hypotheses; with none the
  // sum is 0.
  double weight = 0;
  for (const CDBWrap* hypothesis : m_hypotheses)
    weight += static_cast<const CQZHypothesis*>(hypothesis)->GetWeight();
  text = FormatDouble(weight, 3);
  return true;
}

bool CQZTaskTop::GetTagArray(TagArray*& array, std::string_view name) {
  if (CQZTask::GetTagArray(array, name))
    return true;
  // The map is local but holds pointers to member lists, so the array handed out stays usable
  // after the return. The three derived lists are empty unless PrepareAttributes has filled them.
  CTagQZObjectArrayMap map("MtbExport.QZTaskTop.Array");
  (void)map.Add("Hypothesis", &m_hypotheses);                    // always true, as are those below
  (void)map.Add("HypothesisGroup", &m_hypothesisGroups);         // always true
  (void)map.Add("HypothesisAttribute", &m_hypothesisAttributes); // always true
  (void)map.Add("HypothesisFTLiteralI", &m_hypothesisLiterals);  // always true
  (void)map.Add("HypothesisFTCedentI", &m_hypothesisCedents);    // always true
  return map.Lookup(name, array);
}

bool CQZTaskTop::IsRegistered() const { return CQZTask::IsRegistered(); }

void CQZTaskTop::Register() {
  if (CQZMetabase* root = CQZMetabase::Current())
    ListIn(root->RegisteredTasks());
  if (m_taskGroup != nullptr)
    m_taskGroup->AddMember(this);
  CQZTask::Register();
}

void CQZTaskTop::Unregister() {
  if (CQZMetabase* root = CQZMetabase::Current())
    UnlistFrom(root->RegisteredTasks());
  if (m_taskGroup != nullptr)
    m_taskGroup->RemoveMember(this);
  CQZTask::Unregister();
}

// Hypotheses and groups are loaded only after the task's own links succeeded; a failure there
// skips the loading.
bool CQZTaskTop::LinkAfterLoad() { return CQZTask::LinkAfterLoad() && LoadHypothesesAndGroups(); }

bool CQZTaskTop::CanStart() {
  const CDBTask* row = GetTaskRecord();
  return CQZTask::CanStart() && !row->IsSolved() && !row->IsInterrupted() && !row->IsFailed() &&
         m_hypotheses.IsEmpty();
}

// All flags are computed again from the Notice, so a keyword taken out since the last call
// switches its mode off. File output means CSV or JSON to a file; JSON to the database does not
// open one.
void CQZTaskTop::SetOutputModes() {
  CDBTask* row = GetTaskRecord();
  const std::string& notice = row->GetNotice();
  row->SetHypothesesInTxtFlag(Contains(notice, kNoDBStoreKeyword));
  m_csvOutput = Contains(notice, kCSVKeyword);
  m_jsonOutput = Contains(notice, kJSONKeyword);
  m_dbJsonOutput = Contains(notice, kDBJSONKeyword);
  m_fileOutput = m_csvOutput || m_jsonOutput;
}

void CQZTaskTop::ClearOutputModes() {
  GetTaskRecord()->SetHypothesesInTxtFlag(false);
  m_fileOutput = m_csvOutput = m_jsonOutput = m_dbJsonOutput = false;
}

bool CQZTaskTop::CheckGenerovani(CQZValidator& validator) {
  if (!CQZTask::CheckGenerovani(validator))
    return false;
  // A grid worker stores every hypothesis in its result file: no limit, no
  // output keywords.
  if (ModuleEnvironment::Current().GridWorker) {
    ClearOutputModes();
    return true;
  }
  SetOutputModes();
  const CDBTask* row = GetTaskRecord();
  // The limit itself is still allowed: 50000 passes and 50001 is refused, unless the keyword that
  // keeps hypotheses out of the database is present.
  if (row->GetHypothesesCountMax() <= kStoredHypothesesMax || row->GetHypothesesInTxtFlag())
    return true;
  AddGenerationMessage("Task '" + GetName() + "' maximal number of hypotheses is too high at " +
                           std::to_string(row->GetHypothesesCountMax()),
                       validator);
  return false;
}

bool CQZTaskTop::InitGenerovani(int32_t platformType) {
  if (!CQZTask::InitGenerovani(platformType))
    return false;
  if (ModuleEnvironment::Current().GridWorker) {
    ClearOutputModes();
  } else {
    // The Notice is read again here, so the run does not depend on flags left by an earlier check.
    SetOutputModes();
    if (GetTaskRecord()->GetHypothesesInTxtFlag())
      GetTaskRecord()->SetHypothesesInTxtCount(0);
    if (m_fileOutput)
      OpenHypothesisFile();
    // Tested after the file was opened: a failed open clears the JSON flag, so no head is written.
    if (m_jsonOutput)
      WriteToHypothesisFile(kJSONHead);
  }
  if (LoadOptions::Current().ActivityLog)
    InsertRunActivity(kRunStartActivity);
  return true;
}

// The tail must be written before the file is closed, since a write without an open file does
// nothing. The end activity comes last and records the number of hypotheses then in memory.
void CQZTaskTop::DoneGenerovani() {
  CQZTask::DoneGenerovani();
  if (m_jsonOutput)
    WriteToHypothesisFile(kJSONTail);
  if (m_fileOutput)
    CloseHypothesisFile();
  if (LoadOptions::Current().ActivityLog)
    InsertRunActivity(kRunEndActivity);
}

// The name reads the row's generation start time, which must be set before the file is opened.
// Counter 0 adds nothing; for task T with ID 7, counter 2 gives T.7.Hypotheses, the time stamp,
// then .2 and the extension.
std::string CQZTaskTop::HypothesisFilePath(int32_t counter) const {
  std::string name = GetName();
  (void)MakeValidFileName(name); // always true
  std::string path = GetImExFolder() + "Export/" + name + "." + std::to_string(GetTaskRecord()->GetID()) +
                     ".Hypotheses." + FileStamp(GetTaskRecord()->GetGenerationStartTime());
  if (counter > 0)
    path += "." + std::to_string(counter);
  return path + (m_csvOutput ? ".csv" : ".json");
}

// The file is created new: a run in the same second as an earlier run of
// the task takes the next counter instead of emptying that run's file.
void CQZTaskTop::OpenHypothesisFile() {
  // One file object serves all attempts and becomes a member only after a successful open, so a
  // failed search leaves no half-open file behind.
  auto file = std::make_unique<CExtStdioFile>();
  std::string path;
  // Counters 0 to 1000 are tried, which makes 1001 names at most.
  for (int32_t counter = 0; counter <= kFileCounterMax; ++counter) {
    path = HypothesisFilePath(counter);
    if (file->Open(path, CExtStdioFile::Mode::CreateNew)) {
      m_hypothesisFile = std::move(file);
      m_hypothesisFileName = path;
      return;
    }
    // Only a name already taken is worth another counter. If the path does not exist, the open
    // failed for another reason, such as a missing folder, and further names would fail alike.
    if (!PathExists(path))
      break;
  }
  const std::string text = "CQZTaskTop::InitGenerovani -- could not open '" + path + "' file to store hypotheses";
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
  m_hypothesisFileName.clear();
  // Output to the database as JSON does not need the file, so its flag keeps its value.
  m_fileOutput = m_csvOutput = m_jsonOutput = false;
}

// A failed write is reported once; the hypotheses stay in the run.
void CQZTaskTop::WriteToHypothesisFile(std::string_view text) {
  if (m_hypothesisFile != nullptr && !m_hypothesisFile->WriteString(text))
    LogError("Could not write to the hypothesis file '" + m_hypothesisFileName + "'");
}

// The file object is released even when closing fails, and a second call does nothing. The file
// name is kept, so it can still be read after the run.
void CQZTaskTop::CloseHypothesisFile() {
  if (m_hypothesisFile == nullptr)
    return;
  if (!m_hypothesisFile->Close())
    LogError("Could not write to the hypothesis file '" + m_hypothesisFileName + "'");
  m_hypothesisFile.reset();
}

// A failed activity row was reported by the database layer; the run goes on.
void CQZTaskTop::InsertRunActivity(int32_t code) {
  const CDBTask* row = GetTaskRecord();
  std::unique_ptr<CDBActivityLog> entry = NewActivityLog(kLogGroup, code, GetName(), kLogLevel);
  entry->dbObjectID = row->GetID();
  // A row without a subtype is logged with -1.
  entry->subTypeCode = row->GetTaskSubType() == nullptr ? -1 : row->GetTaskSubType()->GetID();
  if (code == kRunEndActivity)
    entry->AddParamInt("HypoCount", m_hypotheses.GetSize());
  entry->AddParamInt("IterationIndex", row->GetGenerationIterationIndex());
  (void)AddNewRow(std::move(entry)); // reported by the database layer; the run stands
}

bool CQZTaskTop::DeleteResults() { return ResetGenerationState(); }

// The old values are kept so that a failed save can put all four back. Only solved, interrupted
// and failed change the status; a task in another status keeps it while its counters still go to
// 0.
bool CQZTaskTop::ResetGenerationState() {
  CDBTask* row = GetTaskRecord();
  const int32_t status = row->GetGenerationStatus();
  const bool generated = row->IsHypothesisGenerated();
  const int64_t tests = row->GetGenerationNrOfTests();
  const int32_t streamed = row->GetGridStreamedResultsCount();
  if (row->IsSolved() || row->IsInterrupted() || row->IsFailed())
    row->SetGenerationStatus(kTaskNotGenerated);
  row->SetHypothesisGenerated(false);
  row->SetGenerationNrOfTests(0);
  row->SetGridStreamedResultsCount(0);
  // The virtual Save also writes the procedure row, so a failure there restores the old state as
  // well.
  if (!Save()) { // reported by the database layer
    row->SetGenerationStatus(status);
    row->SetHypothesisGenerated(generated);
    row->SetGenerationNrOfTests(tests);
    row->SetGridStreamedResultsCount(streamed);
    return false;
  }
  // The change times are touched only after the save, so a failed reset does not announce a
  // change.
  TouchLastMetaControlPanelChange();
  TouchLastMetaTaskChange();
  return true;
}

bool CQZTaskTop::EmptyHypothesisGroups() { return m_hypothesisGroups.RemoveAllMembers(); }

bool CQZTaskTop::RemoveHypothesisObjects() { return RemoveAndDestroyAll(m_hypotheses); }

// The order matters: groups give up their members while the hypotheses still exist, table deletes
// are queued, the objects are removed, the queue runs, and only then is the state reset.
bool CQZTaskTop::DeleteProcedureResults(TaskProcedure procedure) {
  CDBMetabase* metabase = GetGlobalMetabase();
  if (metabase == nullptr || !ModuleEnvironment::Current().DatabaseAccessEnabled || !IsThreadGateOpen())
    return ResetGenerationState();
  CGroupDBDataArray& deletes = metabase->GetGroupDeletes();
  if (!EmptyHypothesisGroups())
    return false;
  const int32_t taskID = GetTaskRecord()->GetID();
  const CSortDBObjectArray* membershipTable = FindTableOf<CDBHypothesisInGroup>(metabase);
  for (const ResultTable& result : TaskResultTables(procedure)) {
    CSortDBObjectArray* table = metabase->FindTable(result.typeCode);
    // Skips a type without a table, a table whose name differs from the expected one, and the
    // membership table, whose rows are left to the emptying of the groups above.
    if (table == nullptr || table == membershipTable || table->GetTableName() != result.name)
      continue;
    deletes.Add(*table, "TaskID", taskID);
  }
  // The queued deletes run also after a failed removal, so that no pending
  // delete holds back the single-row deletes of later work.
  const bool removed = RemoveHypothesisObjects();
  const bool deleted = deletes.ExecuteDeletes();
  // Both outcomes were computed before this test, so a failure of one does not keep the other from
  // running; either failure leaves the generation state as it was.
  return removed && deleted && ResetGenerationState();
}

void CQZTaskTop::ClearResultArrays() {
  // The last first, each out of its list before it is destroyed.
  while (!m_hypotheses.IsEmpty())
    m_hypotheses.DeleteAt(m_hypotheses.GetSize() - 1);
  while (!m_hypothesisGroups.IsEmpty())
    m_hypothesisGroups.DeleteAt(m_hypothesisGroups.GetSize() - 1);
}

bool CQZTaskTop::LoadHypotheses() { return CQZHypothesis::LoadAllForTask(*this); }

bool CQZTaskTop::LoadHypothesesAndGroups() {
  return LoadHypotheses() && CQZHypothesisGroup::LoadAllForTask(*this);
}

// Columns are prepared before the cards are built, and the derived lists are filled last. An early
// failure leaves the columns already prepared as they are; ReleaseAttributes goes through all used
// columns, not just those prepared.
bool CQZTaskTop::PrepareAttributes() {
  const CSortQZDataColumnNameArray& columns = GetUsedColumns();
  CGenerovaniInfoDlgObal step(ProcessContext::Current()->Progress(), "Initialising attributes", columns.GetSize());
  for (int32_t i = 0; i < columns.GetSize(); ++i) {
    if (!columns.GetColumn(i)->PrepareExport())
      return false;
    step.StepIt();
  }
  const CSortQZAttributeNameArray& used = GetUsedAttributes();
  std::vector<CQZAttribute*> attributes;
  for (int32_t i = 0; i < used.GetSize(); ++i)
    attributes.push_back(used.GetAttribute(i));
  if (!BuildCardsOfAttributes(attributes, -1))
    return false;
  FillDerivedLists();
  return true;
}

bool CQZTaskTop::ReleaseAttributes() {
  ResetDerivedLists();
  const CSortQZDataColumnNameArray& columns = GetUsedColumns();
  for (int32_t i = 0; i < columns.GetSize(); ++i)
    (void)columns.GetColumn(i)->ReleaseExport(); // releasing only frees memory
  return true;
}

// The lists only borrow, so emptying them drops pointers and destroys no object.
void CQZTaskTop::ResetDerivedLists() {
  m_hypothesisAttributes.RemoveAll();
  m_hypothesisLiterals.RemoveAll();
  m_hypothesisCedents.RemoveAll();
}

// The lists show the hypotheses of this moment. They must be emptied before hypotheses are
// destroyed, or they would keep dangling pointers.
void CQZTaskTop::FillDerivedLists() {
  ResetDerivedLists();
  for (int32_t i = 0; i < m_hypotheses.GetSize(); ++i) {
    const CQZHypothesis& hypothesis = *m_hypotheses.GetHypothesis(i);
    (void)hypothesis.CollectAttributes(m_hypothesisAttributes); // always true
    (void)hypothesis.CollectLiterals(m_hypothesisLiterals);     // always true
    (void)hypothesis.CollectCedentParts(m_hypothesisCedents);   // always true
  }
}

// The subtype chooses which procedure row to read: subtype 8 reads the DK row, for example. A
// missing subtype matches no line and gives null.
CDBObjectList* CQZTaskTop::GetSDConstructionType() const {
  const CDBTask* row = GetTaskRecord();
  const CDBObjectList* subType = row->GetTaskSubType();
  for (const SetDifferenceLine& line : kSetDifferenceTasks)
    if (subType != nullptr && subType->GetID() == line.taskSubTypeID)
      return line.constructionType(row->GetProcedureRow(line.procedure));
  return nullptr;
}

bool CQZTaskTop::AddDefaultBag(int32_t cedentTypeID, int32_t minLen) {
  auto bag = std::make_unique<CQZFTCedentBagSettings>(this, FindDBCedentType(cedentTypeID), 0);
  // SetLengths takes both bounds, so the row's own maximum is passed back unchanged.
  if (minLen != -1)
    bag->GetBagRecord()->SetLengths(minLen, bag->GetBagRecord()->GetMaxLen());
  return AddAndHandOver(std::move(bag)) != nullptr;
}

CQZFTCedentSettings* CQZTaskTop::AddDefaultPartialCedent(int32_t cedentTypeID, const std::string& name,
                                                        int32_t minLen) {
  auto settings = std::make_unique<CQZFTCedentSettings>(this, FindDBCedentType(cedentTypeID), 0, name, 0);
  if (minLen != -1)
    settings->GetCedentRecord()->SetLengths(minLen, settings->GetCedentRecord()->GetMaxLen());
  return AddAndHandOver(std::move(settings));
}

// The optional has three outcomes: empty means the task itself should answer, while true or false
// is a final answer. Callers must test for a value first, since a contained false differs from no
// answer.
std::optional<bool> CQZTaskTop::GetProcedureRowTagValue(CDBObject* procedureRow, std::string& text,
                                                        std::string_view name) {
  if (name.empty() || procedureRow == nullptr)
    return std::nullopt;
  CDBObject* referenced = nullptr;
  std::string rest;
  // A column of the row itself answers at once. Otherwise the call may yield a referenced row and
  // the rest of the name, which is then looked up there.
  if (procedureRow->ColumnValueSQL(name, text, referenced, rest))
    return true;
  if (referenced != nullptr)
    return GetReferencedTagValue(text, name, referenced, rest);
  return std::nullopt;
}

} // namespace zelkor
