// The description of one column of a row class: its name, type code and the
// member of the current row that holds its value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/ColumnMember.h"
#include "db/DBVariant.h"
#include "db/SQLPlatform.h"

namespace zelkor {

class CDBDatabase;

class CDBColumn {
public:
  CDBColumn(std::string name, int typeCode);
  virtual ~CDBColumn();
  CDBColumn(const CDBColumn&) = delete;
  CDBColumn& operator=(const CDBColumn&) = delete;

  // A value fetched through ODBC into the bound member.
  virtual void SetFromVariant(const DBVariant& value);
  // A text-dump field into the bound member.
  virtual void SetFromText(std::string_view text);
  virtual bool IsIDColumn() const { return false; }
  virtual bool IsRefColumn() const { return false; }
  virtual bool IsRefIndirectColumn() const { return false; }
  // The name under which the key offset of the column is looked up.
  virtual std::string GetSQLName() const { return m_name; }
  // The member's text: the SQL form for a database unless dumpForm.
  virtual std::string GetValueText(const CDBDatabase* database, bool dumpForm) const;

  // GetValueText in the database form, quoted. False, logged, for a value
  // that cannot be written: a text with a NUL character, an infinite number.
  [[nodiscard]] bool GetSQLValue(const CDBDatabase* database, std::string& literal) const;
  // The type name of the column in the schema script of the platform.
  void GetSchemaTypeName(std::string& typeName, SQLPlatform platform) const;

  // "name = literal". False as GetSQLValue.
  [[nodiscard]] bool GetAssignment(const CDBDatabase* database, std::string& assignment) const;

  const std::string& GetName() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  int GetTypeCode() const { return m_typeCode; }
  void Bind(ColumnMember member) { m_member = member; }
  const ColumnMember& Member() const { return m_member; }
  bool IsBound() const { return !std::holds_alternative<std::monostate>(m_member); }
  int32_t GetKeyOffset() const { return m_keyOffset; }
  void SetKeyOffset(int32_t offset) { m_keyOffset = offset; }
  // The key of the last value read when the key offset would shift it out
  // of the 32-bit range (the member then holds no key); empty otherwise.
  const std::optional<int32_t>& GetUnshiftableKey() const { return m_unshiftableKey; }

protected:
  // `key` plus the key offset into `shifted`. False, with the key kept as
  // GetUnshiftableKey, when the sum leaves the 32-bit range: a shifted key
  // that wrapped would name another row.
  [[nodiscard]] bool ShiftKey(int32_t key, int32_t& shifted) const;
  void ClearUnshiftableKey() const { m_unshiftableKey.reset(); }

private:
  std::string m_name;
  int m_typeCode;
  ColumnMember m_member;
  int32_t m_keyOffset = 0;
  mutable std::optional<int32_t> m_unshiftableKey;
};

} // namespace zelkor
