#include "db/CDBColumnID.h"

namespace zelkor {

CDBColumnID::CDBColumnID(std::string name) : CDBColumn(std::move(name), ToCode(DBColumnType::Long)) {}

void CDBColumnID::AddOffset() const {
  ClearUnshiftableKey();
  if (int32_t* const* member = std::get_if<int32_t*>(&Member()))
    (void)ShiftKey(**member, **member); // an unshiftable key is kept for the row's reader to report
}

void CDBColumnID::SetFromVariant(const DBVariant& value) {
  CDBColumn::SetFromVariant(value);
  AddOffset();
}

void CDBColumnID::SetFromText(std::string_view text) {
  CDBColumn::SetFromText(text);
  AddOffset();
}

} // namespace zelkor
