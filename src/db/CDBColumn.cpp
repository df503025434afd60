/*
 * Moves one column's value between the member given to Bind and its outside forms: fetched
 * variants and dump fields go in, member texts, quoted SQL literals and assignments come out. The
 * conversions work from the member and the type code together. Derived key columns pass each key
 * through ShiftKey before it is stored.
 */
#include "db/CDBColumn.h"

#include "core/files/AppLog.h"
#include "db/ColumnValues.h"

namespace zelkor {

CDBColumn::CDBColumn(std::string name, int typeCode) : m_name(std::move(name)), m_typeCode(typeCode) {}

CDBColumn::~CDBColumn() = default;

void CDBColumn::SetFromVariant(const DBVariant& value) { ConvertDBVariant(m_member, value, m_name, m_typeCode); }

void CDBColumn::SetFromText(std::string_view text) { ConvertDBText(m_member, text, m_typeCode); }

// On overflow the builtin leaves the wrapped sum in `shifted`, so it is replaced by 0. With an
// offset of 1, key 2147483647 gives false, stores 0 and is itself kept in m_unshiftableKey.
bool CDBColumn::ShiftKey(int32_t key, int32_t& shifted) const {
  m_unshiftableKey.reset();
  if (!__builtin_add_overflow(key, m_keyOffset, &shifted))
    return true;
  m_unshiftableKey = key;
  shifted = 0;
  return false;
}

std::string CDBColumn::GetValueText(const CDBDatabase* database, bool dumpForm) const {
  return FormatMemberText(m_member, m_typeCode, database, dumpForm);
}

bool CDBColumn::GetSQLValue(const CDBDatabase* database, std::string& literal) const {
  if (HoldsInfiniteNumber(m_member, m_typeCode)) {
    LogError("The column '" + m_name + "' holds an infinite number, which cannot be stored!");
    return false;
  }
  return QuoteSQLValue(GetValueText(database, false), m_typeCode, literal);
}

void CDBColumn::GetSchemaTypeName(std::string& typeName, SQLPlatform platform) const {
  typeName = zelkor::GetSchemaTypeName(m_typeCode, platform);
}

bool CDBColumn::GetAssignment(const CDBDatabase* database, std::string& assignment) const {
  std::string literal;
  if (!GetSQLValue(database, literal))
    return false;
  assignment = m_name + " = " + literal;
  return true;
}

} // namespace zelkor
