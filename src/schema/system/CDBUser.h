// Accounts (tpUser): three built-in accounts written at every load; the
// account "PowerUser" becomes the current user of the process-wide
// metabase, which other tables record as the owner of the rows they make.
#pragma once

#include <string>

#include "db/CDBObjectName.h"
#include "db/DBTableUnit.h"
#include "schema/system/CDBUserGroup.h"

namespace zelkor {

inline constexpr DBTableInfo kTpUser{"tpUser", 202, -1, TableKind::System};

class CDBUser : public DBTableRow<CDBUser, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTpUser;
  static std::span<const ColumnSpec> OwnColumns();

  CDBUser() = default;
  // Clears the current user when it is this row.
  ~CDBUser() override;

  CDBObjectDatabase* GetDatabase() const override;
  void SetDatabase(CDBObjectDatabase* database) { m_database = database; }
  // Built-in accounts are refused (shown with a context); any other only
  // while its stored use counter is 0.
  bool CanDelete(const WindowContext* context = nullptr) override;
  // Enters the account into its group's list, and takes it out.
  void LinkToParent() override;
  void UnlinkFromParent() override;

  const std::string& GetPassword() const { return m_password; }
  bool IsReadOnly() const { return m_readOnly; }
  CDBUserGroup* GetUserGroup() const { return m_userGroup; }
  int32_t GetSavedCountUsed() const { return m_savedCountUsed; }
  int32_t& UseCounter() { return m_savedCountUsed; }

private:
  friend class CSortDBUserArray;

  std::string m_password;
  bool m_readOnly = false;
  CDBUserGroup* m_userGroup = nullptr;
  int32_t m_savedCountUsed = 0;
  CDBObjectDatabase* m_database = nullptr;
};

class CSortDBUserArray : public DBTableArray<CDBUser> {
public:
  using DBTableArray::DBTableArray;
  // The three built-in accounts; existing rows stay as they are.
  [[nodiscard]] bool SetDefaultRows() override;
  // Adds the account when the table has no row with the ID.
  void SetDefaultRow(int32_t id, const std::string& name, const std::string& password, CDBUserGroup* group,
                     bool readOnly, const std::string& notice);
  // The base-data loader's last step: in the process-wide metabase, the
  // account with the key 2 becomes the current user (null when missing).
  [[nodiscard]] bool RunLoaderStep() override;
};

// The account of the process-wide metabase that owns what this process
// makes; null until its base data are loaded.
CDBUser* GetCurrentUser();
void SetCurrentUser(CDBUser* user);

// The password of a newly made "Admin" account: the setting
// [General] AdminInitialPassword, "quibtol" when unset. Never logged.
std::string GetAdminInitialPassword();

} // namespace zelkor
