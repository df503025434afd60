// One row of a code list: a named row with a short name, a key name, a
// display order and the database it belongs to (code lists exist in the
// metabase and, for some, in every object database).
#pragma once

#include "db/CDBObjectName.h"

namespace zelkor {

class CDBObjectList : public CDBObjectName {
public:
  // Belongs to the process-wide metabase until its table says otherwise.
  CDBObjectList();

  // The CDBObjectName columns, then "ShortName", "KeyName" (texts) and "Ord"
  // (long).
  static void AppendColumns(CDBColumnArray& columns);
  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }
  void BindColumns(CDBColumnArray& columns, size_t& index) override;
  CDBObjectDatabase* GetDatabase() const override { return m_database; }
  void SetDatabase(CDBObjectDatabase* database) { m_database = database; }
  int32_t GetObjectType() const override { return 2; }

  const std::string& GetShortName() const { return m_shortName; }
  const std::string& GetKeyName() const { return m_keyName; }
  int32_t GetOrd() const { return m_ord; }
  // Overwrites the built-in fields that differ (texts compared with case);
  // true when any changed.
  bool SetBuiltInValues(const std::string& keyName, const std::string& name, const std::string& shortName, int32_t ord,
                        const std::string& notice);

protected:
  std::string m_shortName;
  std::string m_keyName;
  int32_t m_ord = 0;
  CDBObjectDatabase* m_database;

private:
  static std::span<const ColumnSpec> OwnColumns();
};

} // namespace zelkor
