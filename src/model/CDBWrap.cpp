/*
 * Carries one metabase row through adding, saving and removing, and keeps the object's lists and
 * the activity log in step with it. Each operation changes the row first and logs only after that
 * succeeded, so the log holds no failed operation. Change texts gather between saves and go out
 * with the next update row. Template names are answered by the row itself or, past a reference, by
 * the row referred to, with the password check repeated at each row reached. After a removal the
 * wrapper has no row, and the operations on it return false.
 */
#include "model/CDBWrap.h"

#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "db/CDBObject.h"
#include "db/CDBObjectDatabase.h"
#include "db/CSortDBObjectArray.h"
#include "db/DBTableUnit.h"
#include "model/CQZObjectArray.h"
#include "model/ObjectOwnership.h"
#include "schema/system/CDBActivityLog.h"
#include "schema/system/CDBUser.h"

namespace zelkor {

namespace {

// True while the row's own table holds it.
bool TableHolds(const CDBObject& row) {
  // A row without a database, or whose table is not found, counts as not held, so its wrapper
  // keeps owning it.
  const CDBObjectDatabase* database = row.GetDatabase();
  const CSortDBObjectArray* table = database == nullptr ? nullptr : database->FindTableByName(row.TableNameSQL());
  return table != nullptr && table->IndexOf(&row) != -1;
}

// An account's password never reaches a template, asked for directly or
// at the end of a reference chain.
bool IsSecretColumn(const CDBObject& row, std::string_view name) {
  // Without a dot, find gives npos and substr keeps the whole name. Only the part before the first
  // dot is compared, in any case of letters, so "password.x" is caught as well.
  const std::string_view head = name.substr(0, name.find('.'));
  return row.GetObjectType() == kTpUser.typeCode && EqualsNoCase(head, "Password");
}

// Database writes count only while database access is on; the workers'
// writes do nothing and so cannot fail.
bool WritesCount() { return ModuleEnvironment::Current().DatabaseAccessEnabled; }

} // namespace

CDBWrap::CDBWrap(CDBObject* record) : m_record(record) {}

// m_record is declared before m_ownedRecord and so is set first, while `record` still holds the
// pointer; the other order would store null.
CDBWrap::CDBWrap(std::unique_ptr<CDBObject> record) : m_record(record.get()), m_ownedRecord(std::move(record)) {}

// Defined here because the unique_ptr needs the complete CDBObject to delete it, and the header
// only declares that class.
CDBWrap::~CDBWrap() = default;

bool CDBWrap::Add() {
  // A failure leaves before anything is listed or logged, with the ownership as it was, so the
  // caller may try again or drop the wrapper.
  if (m_record == nullptr || !m_record->Add())
    return false;
  // The row listed itself in its table, which owns it from now on.
  if (m_ownedRecord != nullptr && TableHolds(*m_record))
    static_cast<void>(LetGoListed(std::move(m_ownedRecord)));
  (void)CQZObject::Add();
  // Logged last, because the activity row copies the ID and name from the row just added.
  if (IsLoggingOn())
    LogInsert();
  return true;
}

bool CDBWrap::Save() {
  if (m_record == nullptr)
    return false;
  // The row's Save is called in either case; its failure counts only while database access is on.
  if (!m_record->Save() && WritesCount())
    return false;
  if (IsLoggingOn() && m_changed)
    LogUpdate();
  // LogUpdate clears these too, but it does not run when logging is off, and old changes must not
  // slip into a later update row.
  m_changed = false;
  m_changeText.clear();
  OnSaved();
  return true;
}

bool CDBWrap::Remove() {
  if (m_record == nullptr)
    return false;
  // The object leaves its lists before the DELETE, while the row still gives the values they are
  // sorted by; a failed DELETE puts it back.
  Unregister();
  if (!m_record->Remove() && WritesCount()) {
    Register();
    return false;
  }
  if (IsLoggingOn())
    LogDelete(); // the row still holds its ID and name
  // Comes after the log, which reads the row. From here GetRecord returns null.
  ReleaseRecord();
  return true;
}

bool CDBWrap::CanDelete(const WindowContext* context) {
  if (!CQZObject::CanDelete(context))
    return false;
  // Without a row only the base class decides.
  return m_record == nullptr || m_record->CanDelete(context);
}

int32_t CDBWrap::GetTableNumber() const { return m_record == nullptr ? 0 : m_record->GetObjectType(); }

bool CDBWrap::GetTagValue(std::string& text, std::string_view name) {
  if (m_record == nullptr)
    return false;
  // Checked before the row is asked, and the text is emptied so that the caller finds no value in
  // it.
  if (IsSecretColumn(*m_record, name)) {
    text.clear();
    return false;
  }
  CDBObject* referenced = nullptr;
  std::string rest;
  // The row either answers in full or hands back the row it refers to and the part of the name
  // still open; with neither, the name is unknown here.
  if (m_record->ColumnValueSQL(name, text, referenced, rest))
    return true;
  if (referenced == nullptr)
    return false;
  return GetReferencedTagValue(text, name, referenced, rest);
}

bool CDBWrap::GetReferencedTagValue(std::string& text, std::string_view name, CDBObject* row, std::string_view rest) {
  if (row == nullptr)
    return false;
  CQZObjectArray referencedObjects;
  (void)GetReferencedObjects(referencedObjects);
  // A wrapper of the referenced row is preferred, since its class may override GetTagValue and
  // answer more than the bare row does.
  for (CQZObject* object : referencedObjects) {
    auto* wrap = dynamic_cast<CDBWrap*>(object);
    if (wrap != nullptr && wrap->GetRecord() == row)
      return wrap->GetTagValue(text, rest);
  }
  std::string restName(rest);
  // Follows the references row by row until one answers or none is left. For "X.Password" the
  // first row sees the head "X" and passes; if X leads to an account, the next round sees
  // "Password" and stops here.
  while (row != nullptr) {
    if (IsSecretColumn(*row, restName)) {
      text.clear();
      return false;
    }
    CDBObject* next = nullptr;
    std::string nextRest;
    if (row->ColumnValueSQL(restName, text, next, nextRest))
      return true;
    row = next;
    restName = std::move(nextRest);
  }
  text = "Unknown referenced QZObject - " + std::string(name);
  return false;
}

// Without a row the object ID is -1 and the type 0, so the activity row can still be built.
std::unique_ptr<CDBActivityLog> CDBWrap::NewActivityLog(int32_t group, int32_t code, const std::string& name,
                                                        int32_t level) {
  auto row = std::make_unique<CDBActivityLog>(ModuleEnvironment::Current().ModuleNumber, group, name, level);
  row->activityCode = code;
  row->dbObjectID = m_record == nullptr ? -1 : m_record->GetID();
  row->dbObjectType = GetTableNumber();
  row->parentDBObjectID = GetParentID();
  return row;
}

// A failed activity row is not retried: the object's own operation has
// succeeded and stays so (the database layer reported the failure).
void CDBWrap::InsertActivity(int32_t code, std::string paramText) {
  // Group, name and level come from the virtual getters, so a derived class shapes its log rows by
  // overriding those.
  std::unique_ptr<CDBActivityLog> row = NewActivityLog(GetLogGroup(), code, GetName(), GetLogLevel());
  row->paramText = std::move(paramText);
  (void)AddNewRow(std::move(row));
}

void CDBWrap::LogInsert() { InsertActivity(101, {}); }

void CDBWrap::LogDelete() { InsertActivity(102, {}); }

void CDBWrap::LogUpdate() {
  // The text is copied into the activity row before it is cleared below.
  InsertActivity(103, m_changeText);
  m_changed = false;
  m_changeText.clear();
}

void CDBWrap::LogCopy() {
  if (LoadOptions::Current().ActivityLog && IsActivityLogged())
    InsertActivity(104, {});
}

bool CDBWrap::LinkAfterLoad() {
  Register();
  return true;
}

void CDBWrap::ReleaseRecord() {
  // For a borrowed row m_ownedRecord is empty, so nothing is freed and only the pointer is
  // dropped.
  m_ownedRecord.reset();
  m_record = nullptr;
}

bool CDBWrap::IsLoggingOn() const { return LoadOptions::Current().ActivityLog && IsActivityLogged() && !ActivityLogSuppressed; }

void CDBWrap::AddChangeText(std::string_view name, std::string_view value) {
  // Changes made while logging is off or suppressed are not gathered, nor do they set the changed
  // flag, so a later Save does not log them.
  if (!LoadOptions::Current().ActivityLog || ActivityLogSuppressed)
    return;
  // The separator goes before each entry but the first: A=1 and then B=2 give "A=1;B=2".
  if (!m_changeText.empty())
    m_changeText += ';';
  m_changeText.append(name).append("=").append(value);
  m_changed = true;
}

void CDBWrap::AddChangeLong(std::string_view name, int32_t value) { AddChangeText(name, IntToString(value)); }

void CDBWrap::AddChangeDouble(std::string_view name, double value) { AddChangeText(name, FormatDouble(value, 3)); }

} // namespace zelkor
