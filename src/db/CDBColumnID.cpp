#include "db/CDBColumnID.h"

namespace zelkor {

namespace {

void AddOffset(const CDBColumn& column) {
  if (int32_t* const* member = std::get_if<int32_t*>(&column.Member()))
    **member += column.GetKeyOffset();
}

} // namespace

CDBColumnID::CDBColumnID(std::string name) : CDBColumn(std::move(name), ToCode(DBColumnType::Long)) {}

void CDBColumnID::SetFromVariant(const DBVariant& value) {
  CDBColumn::SetFromVariant(value);
  AddOffset(*this);
}

void CDBColumnID::SetFromText(std::string_view text) {
  CDBColumn::SetFromText(text);
  AddOffset(*this);
}

} // namespace zelkor
