/*
 * Loads, links, copies and removes reverse cases with their child rows, and moves a case through
 * its generation states. A case registers itself first and then builds its characteristics, tasks
 * and presets; the links from presets to other cases are a separate pass over the list. A
 * generation is requested under a lock kept in the metabase's parameters, then marked waiting or
 * running, and ended by releasing that lock. The state lives in the case's row, so each change is
 * set there and saved, and most changes also leave an activity log row.
 */
#include "model/reverse/CQZRMCase.h"

#include <vector>

#include "core/files/AppLog.h"
#include "core/values/DateTime.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/DBTableUnit.h"
#include "db/GlobalMetabase.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/WrapArrayRemoval.h"
#include "model/WrapLoading.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZUser.h"
#include "schema/reverse/CDBRMCase.h"
#include "schema/reverse/CDBRMCharib.h"
#include "schema/reverse/CDBRMDataPreset.h"
#include "schema/reverse/CDBRMTaskInCase.h"
#include "schema/system/CDBActivityLog.h"

namespace zelkor {

namespace {

constexpr int32_t kRequestGenerationActivity = 85001;
constexpr int32_t kEndGenerationActivity = 85002;
constexpr int32_t kRunningActivity = 85003;
constexpr int32_t kWaitingActivity = 85004;

// The array is passed as a member function pointer so that it is asked for only after the root is
// known to exist. A row without a reference gives null as well.
template <class Object, class Array>
Object* RootObjectOfRow(Array& (CQZMetabase::*array)(), const CDBObject* row) {
  CQZMetabase* root = CQZMetabase::Current();
  return row == nullptr || root == nullptr ? nullptr : static_cast<Object*>((root->*array)().FindByRecord(row));
}

// The rows of the table whose parent (by `parent`) is `owner`. The table
// is walked, not the owner's list: rows that are not valid are not listed
// there.
template <class Row, class Owner>
std::vector<Row*> RowsUnder(Owner* (Row::*parent)() const, const Owner* owner) {
  // The matches are gathered before the caller deletes anything, so the table is not changed while
  // it is being walked by index.
  std::vector<Row*> rows;
  const CSortDBObjectArray* table = FindTableOf<Row>(GetGlobalMetabase());
  for (int32_t index = 0; table != nullptr && index < table->GetSize(); ++index)
    if (auto* row = static_cast<Row*>(table->GetAt(index)); (row->*parent)() == owner)
      rows.push_back(row);
  return rows;
}

// Each row from the metabase; false at the first that cannot be deleted.
template <class Row>
bool RemoveRows(const std::vector<Row*>& rows) {
  for (Row* row : rows)
    if (!row->Remove())
      return false;
  return true;
}

// The child rows that got no object (invalid ones) go with the case too,
// so that none is left pointing at it.
bool RemoveRowsWithoutObjects(CDBRMCase& rmCase) {
  // The enum values hang on a characteristic, not on the case, so they are found through each
  // characteristic and removed before it.
  const std::vector<CDBRMCharib*> charibs = RowsUnder(&CDBRMCharib::GetCase, &rmCase);
  for (CDBRMCharib* charib : charibs)
    if (!RemoveRows(RowsUnder(&CDBRMCharibEnumValue::GetCharib, charib)))
      return false;
  return RemoveRows(charibs) && RemoveRows(RowsUnder(&CDBRMTaskInCase::GetCase, &rmCase)) &&
         RemoveRows(RowsUnder(&CDBRMDataPreset::GetCase, &rmCase));
}

// Null when there is no global metabase; callers must allow for that.
CSortDBParamsMBArray* MetabaseParams() {
  CDBMetabase* metabase = GetGlobalMetabase();
  return metabase == nullptr ? nullptr : &metabase->GetParams();
}

} // namespace

bool CSortQZRMCaseNameArray::LoadFromDB() {
  return LoadWrappers<CDBRMCase>([](CDBRMCase* row) { return std::make_unique<CQZRMCase>(row); });
}

bool CSortQZRMCaseNameArray::LinkPresetCases() {
  // Works on the cases already in this array, so it belongs after LoadFromDB. Clone does the same
  // for the presets of its single new case.
  for (CDBWrap* element : *this)
    if (!static_cast<CQZRMCase*>(element)->DataPresets().LinkPresetCases())
      return false;
  return true;
}

// `record` must not be null, since its matrix and user are read here. Either object may still end
// up null, when the row names none or no root is current.
CQZRMCase::CQZRMCase(CDBRMCase* record)
    : RootWrap(record), m_matrix(RootObjectOfRow<CQZDataTable>(&CQZMetabase::DataTables, record->GetMatrix())),
      m_user(RootObjectOfRow<CQZUser>(&CQZMetabase::Users, record->GetUser())) {}

CQZRMCase::~CQZRMCase() = default;

CSortDBWrapArray* CQZRMCase::RegistryArray() { return RootArray(&CQZMetabase::RMCases); }

CDBRMCase* CQZRMCase::GetCaseRecord() const { return static_cast<CDBRMCase*>(GetRecord()); }

bool CQZRMCase::Remove() {
  // Children with objects are removed through those objects first. RemoveRowsWithoutObjects walks
  // whole tables and deletes whatever rows of this case it finds, so running it earlier would
  // delete rows whose objects still exist. The own row goes last, when no child points at it any
  // more.
  if (!DeleteArrayObjectsFromDB(m_charibs) || !DeleteArrayObjectsFromDB(m_tasksInCase) ||
      !DeleteArrayObjectsFromDB(m_dataPresets) || !RemoveRowsWithoutObjects(*GetCaseRecord()) ||
      !RootWrap::Remove())
    return false;
  TouchLastMetaRMCaseChange();
  return true;
}

bool CQZRMCase::LinkAfterLoad() {
  // The chain stops at the first failure, so false can be returned for a case that is already
  // registered. Clone therefore checks both.
  return RootWrap::LinkAfterLoad() && m_charibs.LoadFromDB(*this) && m_tasksInCase.LoadFromDB(*this) &&
         m_dataPresets.LoadFromDB(*this);
}

CQZRMCase* CQZRMCase::Clone() {
  std::unique_ptr<CDBRMCase> copy = GetCaseRecord()->Duplicate();
  CDBRMCase* row = copy == nullptr ? nullptr : AddNewRow(std::move(copy));
  if (row == nullptr)
    return nullptr;
  if (!row->CopyChildrenFrom(*GetCaseRecord())) {
    // Not left behind half copied, with no object to show it.
    if (!row->Remove())
      LogError("The partial copy of reverse case '" + GetName() + "' stays stored.");
    return nullptr;
  }
  auto clone = std::make_unique<CQZRMCase>(row);
  // LinkAfterLoad builds the presets but does not resolve the cases they refer to, hence the
  // second call.
  const bool linked = clone->LinkAfterLoad() && clone->DataPresets().LinkPresetCases();
  if (clone->IsRegistered()) {
    if (linked)
      return HandOverIfRegistered(std::move(clone));
    // The clone is registered but not fully linked. It has to leave the arrays before the local
    // pointer deletes it.
    clone->Unregister();
  }
  return nullptr;
}

// A case without a matrix is never ready.
bool CQZRMCase::IsMatrixReady() { return m_matrix != nullptr && m_matrix->IsUsable(true); }

bool CQZRMCase::CanStart() const {
  const CDBRMCase* row = GetCaseRecord();
  return !IsInProcess() && !row->IsSolved() && !row->IsInterrupted();
}

bool CQZRMCase::DiscardResults() {
  // Tested before anything is touched, so a waiting or running case keeps its real counts and its
  // status.
  if (IsInProcess()) {
    const std::string text = "No change is allowed while the RMCase is running!";
    LogError(text);
    if (!LoadOptions::Current().Quiet)
      ShowErrorMessage(text);
    return false;
  }
  (void)m_tasksInCase.ResetRealCounts();
  // False here means that the save failed, not that the discard was refused.
  return SaveStatus(kCaseNotGenerated);
}

// Waiting counts as in process too: a requested case can be neither started nor discarded.
bool CQZRMCase::IsInProcess() const { return GetCaseRecord()->IsWaiting() || GetCaseRecord()->IsRunning(); }

bool CQZRMCase::CanGenerate() {
  CSortDBParamsMBArray* params = MetabaseParams();
  return params != nullptr && params->CheckRMCaseGenLock(GetCaseRecord()->GetID());
}

bool CQZRMCase::RequestGeneration() {
  // A true result also proves that the metabase's parameters exist, which is why `params` is used
  // below without a null test.
  if (!CanGenerate())
    return false;
  CDBRMCase* row = GetCaseRecord();
  CSortDBParamsMBArray* params = MetabaseParams();
  // Another process may have taken the lock since the check.
  if (!params->RefreshRMCaseGenLock(row->GetID()))
    return false;
  // The old status, start time and total time are kept so that a failed Save can put the row back
  // as it was.
  const int32_t status = row->GetCaseGenerationStatus();
  const SDateTime startTime = row->GetGenerationStartTime();
  const int32_t totalTime = row->GetGenerationTotalTime();
  row->SetCaseGenerationStatus(kCaseWaiting);
  row->SetGenerationStartTime(GetCurrentDateTime());
  row->SetGenerationTotalTime(0);
  if (!Save()) {
    // No generation follows a request that was not stored: the row keeps
    // its state and the lock is free for the next request.
    row->SetCaseGenerationStatus(status);
    row->SetGenerationStartTime(startTime);
    row->SetGenerationTotalTime(totalTime);
    params->ReleaseRMCaseGenLock();
    return false;
  }
  LogGenerationState(kRequestGenerationActivity);
  return true;
}

// Sets no status itself but saves the row as it stands. The lock is released after the save, so
// that the save still happens under it.
void CQZRMCase::EndGeneration() {
  (void)Save();
  TouchLastMetaRMCaseChange();
  if (CSortDBParamsMBArray* params = MetabaseParams())
    params->ReleaseRMCaseGenLock();
  LogGenerationState(kEndGenerationActivity);
}

// Moves the stamp of reverse-case changes as well, which SetWaiting does not.
void CQZRMCase::SetRunning() {
  (void)SaveStatus(kCaseRunning);
  TouchLastMetaRMCaseChange();
  LogGenerationState(kRunningActivity);
}

void CQZRMCase::SetWaiting() {
  (void)SaveStatus(kCaseWaiting);
  LogGenerationState(kWaitingActivity);
}

// Only sets and saves the status: unlike DiscardResults it does not refuse a case in process and
// leaves the real counts alone. No log row is written.
void CQZRMCase::ResetGenerationStatus() { (void)SaveStatus(kCaseNotGenerated); }

bool CQZRMCase::SaveStatus(int32_t status) {
  // The status stays set on the row in memory even when the save fails. RequestGeneration, which
  // must undo its change, sets the fields itself.
  GetCaseRecord()->SetCaseGenerationStatus(status);
  return Save();
}

void CQZRMCase::LogGenerationState(int32_t code) {
  // With ActivityLog off nothing is written. Otherwise a failure to store the log row is ignored,
  // so it cannot hold up the change of state.
  if (!LoadOptions::Current().ActivityLog)
    return;
  auto row = std::make_unique<CDBActivityLog>(ModuleEnvironment::Current().ModuleNumber, kRMCaseLogGroup, GetName(),
                                              kRMCaseLogLevel);
  row->activityCode = code;
  row->dbObjectID = GetCaseRecord()->GetID();
  (void)AddNewRow(std::move(row));
}

} // namespace zelkor
