/*
 * Keeps the built-in accounts, the process's current user and the link between an account and its
 * group. SetDefaultRows looks up group 1 first, so the group table has to be filled before this
 * one. RunLoaderStep then chooses the current user, a plain pointer that is shared by the whole
 * process and owns nothing. LinkToParent and UnlinkFromParent maintain the group's Users list, on
 * which the group's own delete check depends.
 */
#include "schema/system/CDBUser.h"
#include "core/process/LoadOptions.h"

#include "core/files/AppLog.h"
#include "core/process/CQZDataParams.h"
#include "core/process/ProcessContext.h"

namespace zelkor {

namespace {

CDBUser* g_currentUser = nullptr;

const RowKeyLookup* UserGroupTable(CDBObjectDatabase* database) {
  return database != nullptr ? database->FindTable(kTpUserGroup.typeCode) : nullptr;
}

// Serves both as the highest protected ID and as the least row count, so the built-in IDs must run
// from 1 without gaps.
constexpr int32_t kBuiltInAccounts = 3;

} // namespace

CDBUser* GetCurrentUser() { return g_currentUser; }
void SetCurrentUser(CDBUser* user) { g_currentUser = user; }

std::string GetAdminInitialPassword() {
  constexpr const char* kDefault = "quibtol";
  ProcessContext* context = ProcessContext::Current();
  // Without a process context there are no settings to read, so the default applies.
  if (context == nullptr)
    return kDefault;
  return context->DataParams().Settings().ReadString("General", "AdminInitialPassword", kDefault);
}

std::span<const ColumnSpec> CDBUser::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      Col<&CDBUser::m_password>("Password", DBColumnType::Text),
      Col<&CDBUser::m_readOnly>("ReadOnly", DBColumnType::Boolean),
      RefCol<&CDBUser::m_userGroup>("UserGroupID", &UserGroupTable),
      Col<&CDBUser::m_savedCountUsed>("wSavedCountUsed", DBColumnType::Long),
  };
  return kColumns;
}

bool CSortDBUserArray::RunLoaderStep() {
  // The null test matters: a table without a database would otherwise equal a metabase that does
  // not exist yet, and its account would become the current user.
  if (GetDatabase() != nullptr && GetDatabase() == GetGlobalMetabaseTables())
    SetCurrentUser(FindRow(2));
  return true;
}

CDBUser::~CDBUser() {
  // Without this reset GetCurrentUser would hand out a pointer to a destroyed row.
  if (g_currentUser == this)
    g_currentUser = nullptr;
}

CDBObjectDatabase* CDBUser::GetDatabase() const {
  return m_database != nullptr ? m_database : GetGlobalMetabaseTables();
}

bool CDBUser::CanDelete(const WindowContext* context) {
  if (!CDBObjectName::CanDelete(context))
    return false;
  if (GetID() >= 1 && GetID() <= kBuiltInAccounts) {
    if (context != nullptr)
      ShowErrorMessage("Built-in account cannot be deleted!");
    return false;
  }
  (void)ReadLongColumn("wSavedCountUsed", m_savedCountUsed); // unread (reported), the counter in memory decides
  // Reached only by accounts outside the built-in range; the counter must be exactly 0 for the
  // deletion to go on.
  if (m_savedCountUsed == 0)
    return true;
  if (context != nullptr && !LoadOptions::Current().Quiet)
    ShowErrorMessage("User cannot be deleted because it is used!");
  return false;
}

void CDBUser::LinkToParent() {
  if (m_userGroup != nullptr)
    (void)m_userGroup->Users.Add(this); // refused only when listed already
  CDBObjectName::LinkToParent();
}

void CDBUser::UnlinkFromParent() {
  if (m_userGroup != nullptr) {
    // The list holds plain pointers, so the account has to leave it before it is destroyed; a
    // negative position means it was not listed.
    const int32_t at = m_userGroup->Users.Find(this);
    if (at >= 0)
      m_userGroup->Users.RemoveAt(at);
  }
  CDBObjectName::UnlinkFromParent();
}

void CSortDBUserArray::SetDefaultRow(int32_t id, const std::string& name, const std::string& password,
                                     CDBUserGroup* group, bool readOnly, const std::string& notice) {
  // An existing account keeps its password, group and flags.
  if (FindByID(id) != nullptr)
    return;
  auto row = std::make_unique<CDBUser>();
  // Set first, since GetDatabase of the row would otherwise fall back to the metabase.
  row->SetDatabase(GetDatabase());
  row->SetID(id);
  row->m_name = name;
  row->m_password = password;
  row->m_userGroup = group;
  row->m_readOnly = readOnly;
  row->m_notice = notice;
  row->m_savedCountUsed = 0;
  (void)AddNewRow(std::move(row)); // a row not added (reported) fails the caller's count
}

bool CSortDBUserArray::SetDefaultRows() {
  if (!DBTableArray::SetDefaultRows())
    return false;
  CDBUserGroup* group = FindDBRow<CDBUserGroup>(1, GetDatabase());
  // The initial password is read at each call but takes effect only when account 1 is missing;
  // changing the setting later does not alter a stored account.
  SetDefaultRow(1, "Admin", GetAdminInitialPassword(), group, false, "Administrator account. Cannot be deleted!");
  SetDefaultRow(2, "PowerUser", "", group, false, "Common user account. Cannot be deleted!");
  SetDefaultRow(3, "Anonym", "", group, true, "Annonymous read-only user account. Cannot be deleted!");
  return static_cast<int32_t>(GetSize()) >= kBuiltInAccounts;
}

} // namespace zelkor
