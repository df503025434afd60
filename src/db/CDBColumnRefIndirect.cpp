#include "db/CDBColumnRefIndirect.h"

#include "db/ColumnValues.h"

namespace zelkor {

CDBColumnRefIndirect::CDBColumnRefIndirect(std::string name, std::string referencedKeyName)
    : CDBColumn(std::move(name), ToCode(DBColumnType::Long)), m_referencedKeyName(std::move(referencedKeyName)) {}

void CDBColumnRefIndirect::SetFromVariant(const DBVariant& value) {
  ClearUnshiftableKey();
  int32_t* const* member = std::get_if<int32_t*>(&Member());
  if (member == nullptr)
    return;
  if (value.IsNull()) {
    **member = 0;
    return;
  }
  int32_t key = 0;
  ConvertDBVariant(&key, value, GetName(), ToCode(DBColumnType::Long));
  (void)ShiftKey(key, **member); // an unshiftable key is kept for the row's reader to report
}

void CDBColumnRefIndirect::SetFromText(std::string_view text) {
  ClearUnshiftableKey();
  int32_t* const* member = std::get_if<int32_t*>(&Member());
  if (member == nullptr)
    return;
  int32_t key = 0;
  ConvertDBText(&key, text, ToCode(DBColumnType::Long));
  if (IsNullField(text) || key == -1)
    **member = 0;
  else
    (void)ShiftKey(key, **member); // an unshiftable key is kept for the row's reader to report
}

} // namespace zelkor
