/*
 * Turns loaded task rows into objects of the procedure class their subtype calls for, links each
 * to its cedent settings, and drives a generation run on the task row. Creation goes through a
 * factory table, then linking, then hand-over to the root's task list. A run passes from the check
 * through the start and periodic time updates to the end, failure or waiting state, each step
 * changing the same row. The metabase's generation lock is tested before a run writes its start or
 * its time, and is freed after the final save. Messages collect in one text on the row.
 */
#include "tasks/CQZTask.h"

#include <array>
#include <utility>
#include <vector>

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "core/texts/StringTable.h"
#include "core/texts/Texts.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/DBUnitRules.h"
#include "model/CQZMetabase.h"
#include "model/CQZObjectArray.h"
#include "model/CQZValidator.h"
#include "model/CTagQZObjectArrayMap.h"
#include "model/CTagQZObjectMap.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "model/system/CQZUser.h"
#include "schema/system/CDBUser.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBTaskGroup.h"
#include "tasks/COutputASCII.h"
#include "tasks/CQZTask4ft.h"
#include "tasks/CQZTaskAF.h"
#include "tasks/CQZTaskCF.h"
#include "tasks/CQZTaskDC.h"
#include "tasks/CQZTaskDF.h"
#include "tasks/CQZTaskDK.h"
#include "tasks/CQZTaskDad.h"
#include "tasks/CQZTaskET.h"
#include "tasks/CQZTaskKL.h"
#include "tasks/CQZTaskMC.h"

namespace zelkor {

namespace {

constexpr uint32_t kVersionTextID = 29955;
constexpr uint32_t kTooManyHypothesesID = 30234;
constexpr std::string_view kMessageSeparator = "; ";

// Subtypes with a procedure class, each with the procedure row it needs.
// The procedure classes fill their makers as they join.
// The maker of a factory line: the procedure class over a loaded row.
template <class Task>
std::unique_ptr<CQZTask> MakeProcedureTask(CDBTask* row) {
  return std::make_unique<Task>(row);
}

// FindFactoryLine searches this table by subtype, so the order of the lines has no effect.
// Subtypes 1 and 3 both rest on the FT procedure row and differ only in the class made. A subtype
// left out here is reported as unknown when a row carries it, except 5, which CreateFromRecord
// passes over silently.
constexpr TaskFactoryLine kTaskFactory[] = {
    {1, TaskProcedure::FT, &MakeProcedureTask<CQZTask4ft>}, // 4ft
    {3, TaskProcedure::FT, &MakeProcedureTask<CQZTaskDad>}, // DAd
    {6, TaskProcedure::KL, &MakeProcedureTask<CQZTaskKL>}, // KL
    {7, TaskProcedure::CF, &MakeProcedureTask<CQZTaskCF>}, // CF
    {8, TaskProcedure::DK, &MakeProcedureTask<CQZTaskDK>},  // SDKL
    {9, TaskProcedure::DF, &MakeProcedureTask<CQZTaskDF>},  // SD4ft
    {10, TaskProcedure::DC, &MakeProcedureTask<CQZTaskDC>}, // SDCF
    {11, TaskProcedure::AF, &MakeProcedureTask<CQZTaskAF>}, // Ac4ft
    {12, TaskProcedure::ET, &MakeProcedureTask<CQZTaskET>}, // ETree
    {13, TaskProcedure::MC, &MakeProcedureTask<CQZTaskMC>}, // MCluster
};

// The cedent-bag tags of the export templates by cedent type (2 to 8).
constexpr std::array<std::string_view, 7> kBagTags{
    "FTAntecedentBagSettings",    "FTSuccedentBagSettings",     "FTConditionBagSettings", "FTFirstSetBagSettings",
    "FTSecondSetBagSettings",     "FTAntecedentVarBagSettings", "FTSuccedentVarBagSettings",
};
constexpr int32_t kFirstBagTagType = 2;

// The template names of the typed partial-cedent lists, in list order.
constexpr std::array<std::string_view, kPartialCedentListCount> kCedentListTags{
    "FTAntecedentSettings", "FTSuccedentSettings",      "FTConditionSettings",      "FTFirstSetSettings",
    "FTSecondSetSettings",  "FTAntecedentVarSettings", "FTSuccedentVarSettings",
};

// Null when no metabase is open. The lock tests below then count as passed and the releases do
// nothing, so a task can run without a metabase.
CSortDBParamsMBArray* LockParams() {
  CDBMetabase* metabase = GetGlobalMetabase();
  return metabase == nullptr ? nullptr : &metabase->GetParams();
}

// May be null, so callers test it before they reach for the root's lists.
CQZMetabase* Root() { return CQZMetabase::Current(); }

const TaskFactoryLine* FindFactoryLine(std::span<const TaskFactoryLine> factory, int32_t subType) {
  for (const TaskFactoryLine& line : factory)
    if (line.taskSubTypeID == subType)
      return &line;
  return nullptr;
}

// The fixed English words serve only when no process context exists to supply the shared texts.
std::string YesNo(bool flag) {
  ProcessContext* context = ProcessContext::Current();
  if (context != nullptr)
    return context->SharedTexts().YesNoText(flag);
  return flag ? "Yes" : "No";
}

// Whole seconds from `start` to `now`, counted over the calendar; never
// negative.
int64_t WholeSecondsBetween(const SDateTime& start, const SDateTime& now) {
  // The day difference carries the midnight crossing, so the clock differences may be negative.
  // From 23:59:50 to 00:00:05 the next day: 86400 - 82800 - 3540 - 45 = 15 seconds.
  const int64_t days = DaysBetween(start.Date(), now.Date());
  const int64_t seconds = days * 86400 + (now.hour - start.hour) * 3600 + (now.minute - start.minute) * 60 +
                          (now.second - start.second);
  // A wall clock set back between the two readings would give a negative span; it counts as 0.
  return seconds < 0 ? 0 : seconds;
}

} // namespace

CQZTask::CQZTask(CDBTask* record) : CDBWrapName(record) { FindMatrixAndOwner(); }

CQZTask::CQZTask(std::unique_ptr<CDBTask> record) : CDBWrapName(std::move(record)) { FindMatrixAndOwner(); }

// Without a root both pointers keep their null defaults, so users of the matrix or the owner have
// to expect null. It must run after the base has taken the record, since it reads the row through
// GetTaskRecord.
void CQZTask::FindMatrixAndOwner() {
  const CDBTask* record = GetTaskRecord();
  if (CQZMetabase* root = Root()) {
    m_dataMatrix = static_cast<CQZDataTable*>(root->DataTables().FindByRecord(record->GetMatrix()));
    m_owner = static_cast<CQZUser*>(root->Users().FindByRecord(record->GetUser()));
  }
}

// The row is built first and handed to the base, which owns it from then on. A null group or
// matrix becomes a null link in the row. The matrix object is taken straight from the argument, so
// only the owner has to be looked up in the root.
CQZTask::CQZTask(const std::string& name, CDBObjectList* taskSubType, CQZTaskGroup* group, CQZDataTable* matrix)
    : CDBWrapName(
          std::make_unique<CDBTask>(CDBTask::NewID(), name, taskSubType,
                                    group == nullptr ? nullptr : static_cast<CDBTaskGroup*>(group->GetRecord()),
                                    matrix == nullptr ? nullptr : static_cast<CDBDataTable*>(matrix->GetRecord()))),
      m_dataMatrix(matrix) {
  if (CQZMetabase* root = Root())
    m_owner = static_cast<CQZUser*>(root->Users().FindByRecord(GetCurrentUser()));
}

CQZTask::~CQZTask() = default;

std::string CQZTask::YesNoText(bool flag) { return YesNo(flag); }

CDBTask* CQZTask::GetTaskRecord() const { return static_cast<CDBTask*>(GetRecord()); }

std::span<const TaskFactoryLine> CQZTask::FactoryLines() { return kTaskFactory; }

std::unique_ptr<CQZTask> CQZTask::CreateFromRecord(CDBTask* row) { return CreateFromRecord(row, kTaskFactory); }

std::unique_ptr<CQZTask> CQZTask::CreateFromRecord(CDBTask* row, std::span<const TaskFactoryLine> factory) {
  // A row without a subtype counts as 0, which the standard table doesn't hold, so it takes the
  // unknown-type path below.
  const int32_t subType = row->GetTaskSubType() == nullptr ? 0 : row->GetTaskSubType()->GetID();
  const TaskFactoryLine* line = FindFactoryLine(factory, subType);
  if (line == nullptr) {
    // Subtype 5 is expected to have no class, so it gives null without a message; other unlisted
    // subtypes are logged, and shown unless Quiet.
    if (subType != kTimeTransfSubType) {
      const std::string text = "Unknown type of task in 'taTask'! (" + std::to_string(row->GetID()) + ", " +
                               row->GetName() + ")";
      LogError(text);
      if (!LoadOptions::Current().Quiet)
        ShowErrorMessage(text);
    }
    return nullptr;
  }
  // The procedure row is tested before the maker runs, so a procedure class is never constructed
  // over a task that lacks the row it works on.
  if (row->GetProcedureRow(line->procedure) == nullptr || line->make == nullptr)
    return nullptr;
  return line->make(row);
}

bool CQZTask::CreateTasks(CQZMetabase& root) { return CreateTasks(root, kTaskFactory); }

bool CQZTask::CreateTasks(CQZMetabase& root, std::span<const TaskFactoryLine> factory) {
  const CSortDBObjectArray* table = FindTableOf<CDBTask>(GetGlobalMetabase());
  // No task table means there is nothing to make, which counts as success.
  if (table == nullptr)
    return true;
  for (int32_t index = 0; index < table->GetSize(); ++index) {
    auto* row = static_cast<CDBTask*>(table->GetAt(index));
    // Set afresh for each row, so a skipped invalid row can't inherit a failure and stop the loop.
    bool linked = true;
    if (row->IsValid())
      (void)CreateTask(root, row, factory, linked); // a row that makes no object is passed over
    if (!linked)
      return false;
  }
  return true;
}

CQZTask* CQZTask::CreateTask(CQZMetabase& root, CDBTask* row, bool& linked) {
  return CreateTask(root, row, kTaskFactory, linked);
}

CQZTask* CQZTask::CreateTask(CQZMetabase& root, CDBTask* row, std::span<const TaskFactoryLine> factory,
                             bool& linked) {
  linked = true;
  std::unique_ptr<CQZTask> task = CreateFromRecord(row, factory);
  if (task == nullptr)
    return nullptr;
  // Linking runs while the local pointer still owns the task, because the Register inside it is
  // what puts the task into the root's list. A failed link comes back only through `linked`; the
  // returned pointer may still be non-null, so callers must test both.
  linked = task->LinkAfterLoad();
  // A registered task belongs to the root's owning list; any other goes.
  return HandOverIfListedIn(std::move(task), root.Tasks());
}

// Returned by reference so that all creation paths raise and lower the same counter.
int& CQZTask::CreationNesting() {
  static int nesting = 0;
  return nesting;
}

bool CQZTask::MarkValidIfOutermost() {
  // The counter reads 1 while only the outermost creation is active. A clone that creates another
  // task inside itself brings it to 2, and the inner call returns true without touching the row.
  // The row thus becomes valid only once the whole outer creation is through.
  if (CreationNesting() != 1)
    return true;
  // A failed write counts as a failure only while database access is enabled; without a database
  // the flag can't be stored and creation goes on.
  return GetTaskRecord()->SetValid(true) || !ModuleEnvironment::Current().DatabaseAccessEnabled;
}

bool CQZTask::Add() {
  if (!CDBWrapName::Add())
    return false;
  TouchLastMetaControlPanelChange();
  return true;
}

bool CQZTask::Save() { return CDBWrapName::Save(); }

// The partial cedents go before the bags. The first failure stops the work, and the lists not yet
// reached keep their objects.
bool CQZTask::RemoveSettings() {
  for (Owning<CSortQZFTCedentSettingsOrderArray>& list : m_partialCedents)
    if (!RemoveAndDestroyAll(list))
      return false;
  return RemoveAndDestroyAll(m_bags);
}

bool CQZTask::Remove() {
  CDBTask* row = GetTaskRecord();
  if (row == nullptr)
    return false;
  // The order matters: the row is flagged and made invalid before anything is removed, so an
  // interruption midway leaves a row that CreateTasks skips rather than a valid task with part of
  // its settings gone.
  row->SetBeingDeleted(true);
  // If the row can't be marked invalid, nothing has been removed yet, so dropping the deletion
  // flag is enough to back out. With database access disabled the failed write is ignored and the
  // removal continues.
  if (!row->SetValid(false) && ModuleEnvironment::Current().DatabaseAccessEnabled) {
    row->SetBeingDeleted(false);
    return false;
  }
  if (!RemoveSettings() || !CDBWrapName::Remove()) {
    // The row stays invalid: its load skips a half-removed task.
    row->SetBeingDeleted(false);
    return false;
  }
  TouchLastMetaTaskChange();
  TouchLastMetaControlPanelChange();
  return true;
}

bool CQZTask::CanDelete(const WindowContext* context) {
  CDBTask* row = GetTaskRecord();
  return row != nullptr && row->CanDelete(context);
}

bool CQZTask::IsRegistered() const {
  CQZMetabase* root = Root();
  return root != nullptr && root->RegisteredTasks().IndexOfElement(this) != -1;
}

// The root's task list is entered before the base registers. CreateTask relies on this entry to
// decide whether the list takes over the task or the object is destroyed.
void CQZTask::Register() {
  if (CQZMetabase* root = Root())
    ListIn(root->Tasks());
  CDBWrapName::Register();
}

void CQZTask::Unregister() {
  if (CQZMetabase* root = Root())
    UnlistFrom(root->Tasks());
  CDBWrapName::Unregister();
}

bool CQZTask::LinkAfterLoad() {
  Register();
  return LinkCedentSettings();
}

// The bags are linked before the partial cedents, so the task's bags are in place when the cedents
// link. Both loops walk a snapshot, so changes to the row's own lists during linking don't disturb
// the iteration. A failure leaves the objects linked so far in their lists.
bool CQZTask::LinkCedentSettings() {
  CDBTask* row = GetTaskRecord();
  for (CDBFTCedentBagSettings* bagRow : row->Bags().Snapshot())
    if (!LinkAndHandOver(std::make_unique<CQZFTCedentBagSettings>(bagRow, this)))
      return false;
  for (int list = 0; list < kPartialCedentListCount; ++list)
    for (CDBFTCedentSettings* cedentRow : row->PartialCedents(static_cast<PartialCedentList>(list)).Snapshot())
      if (!LinkAndHandOver(std::make_unique<CQZFTCedentSettings>(cedentRow, this)))
        return false;
  return true;
}

// The map is built anew for each call and dies with it, but its entries point at lists owned by
// the task or its matrix, so the array handed out stays valid as long as they do.
// "Matrix.Attribute" is offered only when the task has a matrix.
bool CQZTask::GetTagArray(TagArray*& array, std::string_view name) {
  CTagQZObjectArrayMap map("MtbExport.QZTask.Array");
  (void)map.Add("FTCedentBagSettings", &m_bags);           // always true, as are those below
  (void)map.Add("FTCedentSettings", &m_allPartialCedents); // always true
  for (size_t list = 0; list < kCedentListTags.size(); ++list)
    (void)map.Add(kCedentListTags[list], &m_partialCedents[list]); // always true
  (void)map.Add("Quantity", &m_usedAttributes);                    // always true
  (void)map.Add("Attribute", &m_usedColumns);                      // always true
  if (m_dataMatrix != nullptr)
    (void)map.Add("Matrix.Attribute", &m_dataMatrix->Columns()); // always true
  return map.Lookup(name, array);
}

bool CQZTask::GetReferencedObjects(CQZObjectArray& list) {
  (void)CDBWrapName::GetReferencedObjects(list); // always true
  if (m_dataMatrix != nullptr)
    (void)list.Append(m_dataMatrix); // always appended
  return true;
}

bool CQZTask::IsMatrixReady() { return m_dataMatrix != nullptr && m_dataMatrix->IsUsable(false); }

bool CQZTask::CanStart() {
  const CDBTask* row = GetTaskRecord();
  return row != nullptr && !row->IsRequest() && !row->IsWaiting() && !row->IsRunning() && !row->IsProcessedOnGrid();
}

bool CQZTask::CanChange() {
  // The qualified call bypasses overrides: a procedure class with stricter starting conditions
  // doesn't thereby block editing. Only the row's run state decides here.
  if (CQZTask::CanStart())
    return true;
  const std::string text = "No change is allowed while the task is running!";
  LogError(text);
  ShowUnlessQuiet(text, false);
  return false;
}

std::string CQZTask::AlreadyRunningText() const {
  return "The task is already running (" + std::to_string(GetTaskRecord()->GetID()) + ", " + GetName() + ")";
}

void CQZTask::ShowUnlessQuiet(const std::string& text, bool silent) const {
  if (!LoadOptions::Current().Quiet && !silent)
    ShowErrorMessage(text);
}

// The separator is added only between messages: "A" followed by "B" gives "A; B", while the first
// message stands alone. Only the row in memory changes; callers save it.
void CQZTask::AppendToGenerationMsg(std::string_view text) {
  CDBTask* row = GetTaskRecord();
  std::string message = row->GetGenerationMsg();
  if (!message.empty())
    message += kMessageSeparator;
  message += text;
  row->SetGenerationMsg(std::move(message));
}

// A failed save of the message was reported by the database layer; the
// message itself has been logged, and the run's outcome stays as it is.
void CQZTask::AppendGenerationMessage(const std::string& text) {
  LogError(text);
  AppendToGenerationMsg(text);
  (void)Save(); // reported by the database layer; the message is logged and the outcome stands
  ShowUnlessQuiet(text, false);
}

// The text is on the row and saved before the validator hears of it, so the reason remains with
// the task even when a silent validator keeps it off the screen.
void CQZTask::AddGenerationMessage(const std::string& text, CQZValidator& validator) {
  LogError(text);
  AppendToGenerationMsg(text);
  (void)Save(); // reported by the database layer; the message is logged and the outcome stands
  validator.AddError(text);
  ShowUnlessQuiet(text, validator.IsSilent());
}

bool CQZTask::AddGenerationMsg(const std::string& text) {
  AppendToGenerationMsg(text);
  return Save();
}

void CQZTask::ReportHypothesesCountMax() {
  // With the gate closed the call does nothing at all, leaving the row and the screen untouched.
  if (!IsThreadGateOpen())
    return;
  const std::string text(LoadResourceString(kTooManyHypothesesID));
  AppendToGenerationMsg(text);
  (void)Save(); // reported by the database layer; the message is shown still
  ShowUnlessQuiet(text, false);
}

bool CQZTask::CheckGenerovani(CQZValidator& validator) {
  CDBTask* row = GetTaskRecord();
  // Cleared before the tests so that refusals recorded below aren't appended to messages of an
  // earlier run. On success the empty text isn't saved here; the next save of the row stores it.
  row->SetGenerationMsg({});
  CSortDBParamsMBArray* params = LockParams();
  // The lock is only tested at this point. InitGenerovani takes it later and may still be refused
  // if another run got in between.
  if (params != nullptr && !params->CheckTaskGenLock(row->GetID())) {
    AddGenerationMessage(AlreadyRunningText(), validator);
    return false;
  }
  if (!row->IsDisabled())
    return true;
  AddGenerationMessage("Task '" + GetName() + "' is disabled!", validator);
  // The message is recorded either way; a silent validator gets true, so the caller may go on with
  // a disabled task.
  return validator.IsSilent();
}

bool CQZTask::HoldGenerationLock() {
  CSortDBParamsMBArray* params = LockParams();
  const int32_t id = GetTaskRecord()->GetID();
  // The refresh is tried only after the test passes, and both must succeed: another run may take
  // the lock between the two steps, and the refresh then fails.
  return params == nullptr || (params->CheckTaskGenLock(id) && params->RefreshTaskGenLock(id));
}

bool CQZTask::TakeGenerationLock() {
  if (HoldGenerationLock())
    return true;
  AppendGenerationMessage(AlreadyRunningText());
  return false;
}

bool CQZTask::RefreshGenerationLock() {
  CSortDBParamsMBArray* params = LockParams();
  return params == nullptr || params->RefreshTaskGenLock(GetTaskRecord()->GetID());
}

bool CQZTask::KeepGenerationLock() {
  CSortDBParamsMBArray* params = LockParams();
  // The cheap test in memory comes first; the full test and refresh, with its message on refusal,
  // runs only when the lock is no longer fresh. Without a metabase the second half answers true.
  return (params != nullptr && params->HoldsFreshTaskGenLock(GetTaskRecord()->GetID())) || TakeGenerationLock();
}

bool CQZTask::InitGenerovani(int32_t platformType) {
  // The lock comes before any change to the row. A refused start must not reset the counters or
  // the start time that belong to the run holding the lock.
  if (!TakeGenerationLock())
    return false;
  m_generationInProgress = true;
  CDBTask* row = GetTaskRecord();
  row->SetGenerationStatus(kTaskRunning);
  row->SetHypothesisGenerated(false);
  row->SetGenerationInterrupted(false);
  row->SetGenerationPlatformType(platformType);
  row->SetGridProjectStatus(1);
  row->SetGenerationNrOfTests(0);
  row->SetGridStreamedResultsCount(0);
  // The wall-clock start is stored on the row as well as the stopwatch being started, because
  // another process object that updates the time has no running stopwatch and must count from the
  // stored value.
  row->SetGenerationStartTime(m_now());
  row->SetGenerationTotalTime(0);
  // Counted up at every start, so results of successive runs can be told apart by their index.
  row->SetGenerationIterationIndex(row->GetGenerationIterationIndex() + 1);
  m_stopwatch.Start();
  (void)Save(); // reported; the run goes on and DoneGenerovani writes the row again
  return true;
}

bool CQZTask::UpdateGenerationTime() {
  // A run that lost its lock writes nothing: saving its row would overwrite
  // the status and start time of the run that took the lock.
  if (!HoldGenerationLock())
    return false;
  CDBTask* row = GetTaskRecord();
  int64_t seconds = 0;
  if (m_stopwatch.IsRunning())
    seconds = m_stopwatch.GetElapsed() / 1000;
  else // a run started by another process object: its stored start
    seconds = WholeSecondsBetween(row->GetGenerationStartTime(), m_now());
  const int64_t milliseconds = seconds * 1000;
  // The row holds a 32-bit count of milliseconds, which is full after about 24.8 days. 2147483
  // seconds still fit as 2147483000; one second more exceeds the limit and is stored as INT32_MAX
  // instead of wrapping to a negative time.
  row->SetGenerationTotalTime(milliseconds > INT32_MAX ? INT32_MAX : static_cast<int32_t>(milliseconds));
  return true;
}

void CQZTask::DoneGenerovani() {
  CDBTask* row = GetTaskRecord();
  // The interrupted flag has to be set on the row before this call, since it alone decides between
  // the two end states. An interrupted run also counts as having generated hypotheses.
  row->SetGenerationStatus(row->IsGenerationInterrupted() ? kTaskInterrupted : kTaskSolved);
  row->SetHypothesisGenerated(true);
  m_generationInProgress = false;
  m_stopwatch.Stop();
  row->SetGenerationVersionTag(std::string(LoadResourceString(kVersionTextID)));
  row->SetGridProjectStatus(3);
  (void)Save(); // reported by the database layer; the lock is freed still
  TouchLastMetaTaskChange();
  TouchLastMetaControlPanelChange();
  // Freed only after the save, so that no other run can start on the task while its final state is
  // still unwritten.
  if (CSortDBParamsMBArray* params = LockParams())
    params->ReleaseTaskGenLock();
}

void CQZTask::ReleaseGenerationLock() {
  if (CSortDBParamsMBArray* params = LockParams())
    params->ReleaseTaskGenLock();
}

// The result of the save is kept aside so that the lock is freed even when the save fails; the
// caller still learns of the failure.
bool CQZTask::SaveAndUnlock() {
  const bool saved = Save();
  if (CSortDBParamsMBArray* params = LockParams())
    params->ReleaseTaskGenLock();
  return saved;
}

// No lock is taken here: the task is only queued, and InitGenerovani takes the lock when the run
// begins.
void CQZTask::SetWaiting(int32_t platformType) {
  CDBTask* row = GetTaskRecord();
  row->SetGenerationStatus(kTaskWaiting);
  row->SetHypothesisGenerated(false);
  row->SetGenerationInterrupted(false);
  row->SetGenerationPlatformType(platformType);
  (void)Save(); // a failed save is reported by the database layer
  TouchLastMetaTaskChange();
  TouchLastMetaControlPanelChange();
}

void CQZTask::SetFailed() {
  CDBTask* row = GetTaskRecord();
  row->SetGenerationStatus(kTaskFailed);
  row->SetHypothesisGenerated(false);
  row->SetGenerationInterrupted(false);
  // A negative project number means the grid status is left as it is.
  if (row->GetGridProjectIDNumber() >= 0)
    row->SetGridProjectStatus(0);
  (void)Save(); // a failed save is reported by the database layer; the run has failed anyway
}

void CQZTask::RefreshGenerationStatus() { GetTaskRecord()->RefreshGenerationStatus(); }

void CQZTask::WriteTextReport(COutputASCII& report) {
  WriteReportHeader(report);
  WriteTaskParameters(report);
}

void CQZTask::WriteReportHeader(COutputASCII& report) {
  report.AddLine("Task name: " + GetName());
  report.AddLine("Task description: " + GetTaskRecord()->GetNotice());
  report.AddEmptyLine();
  report.AddLine("Date of output: " + FormatDateDMY(GetCurrentDate()));
  report.AddEmptyLine();
}

// This preset needs primeCheck off and the prime-rules preset needs it on, so the two never hold
// at the same time.
bool CQZTask::IsAllExtensionsPreset() const {
  const CDBTask::ExtensionSwitches switches = GetTaskRecord()->GetExtensionSwitches();
  return !switches.primeCheck && switches.includeSameFreqExtensionCoefficient &&
         switches.includeSameFreqExtensionLiteral && switches.includeWorseExtensionCondition;
}

void CQZTask::SetAllExtensionsPreset() { GetTaskRecord()->SetExtensionSwitches({false, true, true, true, true}); }

// The switches are compared as a whole, so changing a single one takes the task out of the preset.
bool CQZTask::IsPrimeRulesPreset() const {
  return GetTaskRecord()->GetExtensionSwitches() == CDBTask::ExtensionSwitches{true, false, false, false, false};
}

void CQZTask::SetPrimeRulesPreset() { GetTaskRecord()->SetExtensionSwitches({true, false, false, false, false}); }

void CQZTask::SetHypothesesCountMax(int32_t count) {
  CDBTask* row = GetTaskRecord();
  // Setting the same limit again returns early, so the change text gains no entry for a value that
  // didn't change.
  if (row->GetHypothesesCountMax() == count)
    return;
  row->SetHypothesesCountMax(count);
  AddChangeLong("HypothesesCountMax", count);
}

std::string_view CQZTask::GetStatusName() const {
  return CDBTask::GetGenerationStatusName(GetTaskRecord()->GetGenerationStatus());
}

bool CQZTask::GetTagValue(std::string& text, std::string_view name) {
  // The name is split at the first dot only. "FTConditionBagSettings.X" asks that bag for "X", and
  // further dots in the rest are left for the bag to resolve. A prefix that matches no bag sends
  // the whole name, dot included, to the base.
  const size_t dot = name.find('.');
  if (dot != std::string_view::npos) {
    CQZObject* bag = nullptr;
    if (BagTagMap().FindTag(name.substr(0, dot), bag))
      return bag->GetTagValue(text, name.substr(dot + 1));
    return CDBWrapName::GetTagValue(text, name);
  }
  const CDBTask* row = GetTaskRecord();
  if (EqualsNoCase(name, "GenerationStatus")) {
    text = GetStatusName();
    return true;
  }
  if (EqualsNoCase(name, "IsGenerationInProcess")) {
    text = YesNo(row->IsWaiting() || row->IsRunning() || row->IsRequest());
    return true;
  }
  if (EqualsNoCase(name, "IsGenerationFinished")) {
    // Failed and interrupted runs count as finished too: the tag says that the run is over, not
    // that it succeeded.
    text = YesNo(row->IsSolved() || row->IsInterrupted() || row->IsFailed());
    return true;
  }
  if (EqualsNoCase(name, "TotalCategories")) {
    text = std::to_string(TotalCategories());
    return true;
  }
  if (EqualsNoCase(name, "GenerationTime")) {
    const int32_t total = row->GetGenerationTotalTime();
    // A negative stored total is shown as zero time; cast to unsigned as it is, it would become a
    // huge duration.
    const SplitTime split = SplitMilliseconds(total < 0 ? 0 : static_cast<uint32_t>(total));
    text = std::to_string(split.hours) + "h " + std::to_string(split.minutes) + "m " + std::to_string(split.seconds) +
           "s";
    return true;
  }
  return CDBWrapName::GetTagValue(text, name);
}

CTagQZObjectMap CQZTask::BagTagMap() const {
  CTagQZObjectMap map("MtbExport.QZTask.FTCedentBagSettings");
  for (CDBWrap* element : m_bags) {
    auto* bag = static_cast<CQZFTCedentBagSettings*>(element);
    // Type 2 gives slot 0 and type 8 gives slot 6. Type 1 gives -1, which the cast turns into a
    // very large number, so the one comparison below rejects types on both sides of the range.
    const auto slot = static_cast<size_t>(bag->GetCedentTypeID() - kFirstBagTagType);
    if (slot < kBagTags.size()) {
      (void)map.AddTag(kBagTags[slot], bag); // the tag is recorded whatever the answer
      continue;
    }
    // A bag outside the tag table answers to its cedent type's name, or to an empty tag when the
    // record or the type is missing.
    const CDBCedentType* type = bag->GetBagRecord() == nullptr ? nullptr : bag->GetBagRecord()->GetCedentType();
    (void)map.AddTag(type == nullptr ? std::string() : type->GetName(), bag); // the tag is recorded whatever the answer
  }
  return map;
}

Owning<CSortQZFTCedentSettingsOrderArray>& CQZTask::GetCedentSettingsArray(int32_t cedentTypeID) {
  return m_partialCedents[static_cast<size_t>(PartialCedentListOf(cedentTypeID))];
}

void CQZTask::AddCedentSettings(CQZFTCedentSettings* settings) {
  (void)m_allPartialCedents.InsertElement(settings); // listed already: nothing to add
}

void CQZTask::RemoveCedentSettings(const CQZFTCedentSettings* settings) { m_allPartialCedents.RemoveElement(settings); }

CQZFTCedentBagSettings* CQZTask::FindCedentBag(int32_t cedentTypeID) const {
  for (CDBWrap* element : m_bags) {
    auto* bag = static_cast<CQZFTCedentBagSettings*>(element);
    if (bag->GetCedentTypeID() == cedentTypeID)
      return bag;
  }
  return nullptr;
}

// The existing object is looked for first, so repeated calls return the same bag. A newly made one
// is linked before it is handed over; if linking fails, the local pointer destroys the object and
// the caller gets null.
CQZFTCedentBagSettings* CQZTask::GetCedentBag(int32_t cedentTypeID) {
  if (CQZFTCedentBagSettings* bag = FindCedentBag(cedentTypeID))
    return bag;
  CDBFTCedentBagSettings* row = GetTaskRecord()->GetBag(FindDBCedentType(cedentTypeID));
  if (row == nullptr)
    return nullptr;
  auto bag = std::make_unique<CQZFTCedentBagSettings>(row, this);
  if (!bag->LinkAfterLoad())
    return nullptr;
  return HandOverIfRegistered(std::move(bag));
}

// The literal is recognised by its address, before its attribute is compared, so it never counts
// itself. With literals on attributes A, B, A in order, the third gets 1 and the first two get 0.
int32_t CQZTask::GetAttributeOccurrence(const CQZFTLiteralSettings* literal) const {
  int32_t before = 0;
  for (const CDBWrap* cedent : m_allPartialCedents)
    for (const CDBWrap* wrap : static_cast<const CQZFTCedentSettings*>(cedent)->GetLiterals()) {
      const auto* other = static_cast<const CQZFTLiteralSettings*>(wrap);
      if (other == literal)
        return before;
      if (other->GetAttribute() == literal->GetAttribute())
        ++before;
    }
  return -1;
}

bool CQZTask::ReportToTask(CQZMetabase& root, int32_t taskID, const std::string& text) {
  // The cast gives null both for an ID that isn't loaded and for an object of another class, so
  // one test covers the two cases.
  auto* task = dynamic_cast<CQZTask*>(root.Tasks().FindByID(taskID));
  if (task == nullptr)
    return false;
  task->AppendGenerationMessage(text);
  return true;
}

// Each call needs a matching RemoveUsedAttribute. Two attributes on one data column give the
// column a count of 2, so it stays listed until both have gone.
void CQZTask::AddUsedAttribute(CQZAttribute* attribute) {
  (void)m_usedAttributeRefs.AddRef(attribute); // counts one use; the index is a by-product
  if (CQZDataColumn* column = attribute->GetDataColumn())
    (void)m_usedColumnRefs.AddRef(column); // counts one use; the index is a by-product
}

void CQZTask::RemoveUsedAttribute(CQZAttribute* attribute) {
  (void)m_usedAttributeRefs.Release(attribute); // drops one use; the index is a by-product
  // The column released must be the one counted on adding; if an attribute changed its column in
  // between, the counts of both columns would be off.
  if (CQZDataColumn* column = attribute->GetDataColumn())
    (void)m_usedColumnRefs.Release(column); // drops one use; the index is a by-product
}

// Each attribute enters the list once however many literals refer to it, so its categories are
// added once. Two attributes with 5 and 3 categories give 8.
int32_t CQZTask::TotalCategories() const {
  int32_t total = 0;
  for (int32_t i = 0; i < m_usedAttributes.GetSize(); ++i)
    total += m_usedAttributes.GetAttribute(i)->Categories().GetSize();
  return total;
}

bool CQZTask::RebindToMatrix(CQZDataTable& matrix, COutputASCII& report) {
  CQZMetabase* root = Root();
  // All names are checked before anything moves, so a missing attribute leaves the task untouched.
  // Without a root, the first used attribute is reported as not found.
  for (int32_t i = 0; i < m_usedAttributes.GetSize(); ++i) {
    const std::string name = m_usedAttributes.GetAttribute(i)->GetName();
    if (root == nullptr || root->Attributes().FindByNameInMatrix(name, &matrix) == nullptr) {
      report.AddIndentedLine("Attribute '" + name + "' not found in matrix '" + matrix.GetName() + "'!", 2);
      return false;
    }
  }
  for (const CDBWrap* element : m_bags) {
    const auto* bag = static_cast<const CQZFTCedentBagSettings*>(element);
    CSortQZFTCedentSettingsOrderArray& cedents = GetCedentSettingsArray(bag->GetCedentTypeID());
    // The loop runs over a copy of the list, so rebinding may change the list itself without
    // invalidating the iteration.
    for (CDBWrap* cedent : std::vector<CDBWrap*>(cedents.begin(), cedents.end()))
      if (!static_cast<CQZFTCedentSettings*>(cedent)->RebindToMatrix(matrix, report))
        return false;
  }
  // The task changes its matrix only after every cedent has rebound. After an earlier failure the
  // object and the row both still name the old matrix, although some literals may have moved.
  m_dataMatrix = &matrix;
  GetTaskRecord()->SetMatrix(static_cast<CDBDataTable*>(matrix.GetRecord()));
  return Save();
}

bool CQZTask::RenumberSettingsOrder() {
  bool saved = true;
  // RenumberOrder stands before `&& saved` so that every list is renumbered even after one has
  // failed; swapped, the first failure would skip the remaining lists.
  for (CSortQZFTCedentSettingsOrderArray& list : m_partialCedents)
    saved = list.RenumberOrder() && saved;
  return saved;
}

// One active partial cedent is enough; a list that is empty or holds only inactive ones means no
// condition.
bool CQZTask::HasCondition() const {
  for (const CDBWrap* element : m_partialCedents[static_cast<size_t>(PartialCedentList::Other)])
    if (static_cast<const CQZFTCedentSettings*>(element)->IsActive())
      return true;
  return false;
}

} // namespace zelkor
