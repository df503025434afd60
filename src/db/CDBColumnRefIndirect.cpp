#include "db/CDBColumnRefIndirect.h"

#include "db/ColumnValues.h"

namespace zelkor {

CDBColumnRefIndirect::CDBColumnRefIndirect(std::string name, std::string referencedKeyName)
    : CDBColumn(std::move(name), ToCode(DBColumnType::Long)), m_referencedKeyName(std::move(referencedKeyName)) {}

void CDBColumnRefIndirect::SetFromVariant(const DBVariant& value) {
  int32_t* const* member = std::get_if<int32_t*>(&Member());
  if (member == nullptr)
    return;
  if (value.IsNull()) {
    **member = 0;
    return;
  }
  int32_t key = 0;
  ConvertDBVariant(&key, value, GetName(), ToCode(DBColumnType::Long));
  **member = key + GetKeyOffset();
}

void CDBColumnRefIndirect::SetFromText(std::string_view text) {
  int32_t* const* member = std::get_if<int32_t*>(&Member());
  if (member == nullptr)
    return;
  int32_t key = 0;
  ConvertDBText(&key, text, ToCode(DBColumnType::Long));
  **member = IsNullField(text) || key == -1 ? 0 : key + GetKeyOffset();
}

} // namespace zelkor
