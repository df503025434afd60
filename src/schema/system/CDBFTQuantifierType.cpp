/*
 * Stores the parameter captions of a quantifier type and restores the built-in ones. The rules
 * over a setting are free functions; the methods here only hand them the row's ID, plus its
 * captions where these are needed.
 */
#include "schema/system/CDBFTQuantifierType.h"

#include "core/texts/Texts.h"

namespace zelkor {

namespace {

const char* BuiltInUsedParams(int32_t id) {
  for (const BuiltInQuantifierTypeParams& params : kTsQuantifierTypeUsedParams)
    if (params.id == id)
      return params.usedParams;
  // Null means the ID has no built-in captions, which differs from having empty ones.
  return nullptr;
}

} // namespace

std::span<const ColumnSpec> CDBFTQuantifierType::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      Col<&CDBFTQuantifierType::m_usedParams>("UsedParams", DBColumnType::Text),
  };
  return kColumns;
}

void CDBFTQuantifierType::GetDefaultParams(FTQuantifierSettingsView& setting) const {
  // The namespace must be written out: inside the class the plain name finds the member, which
  // hides the free function and takes other arguments.
  zelkor::GetDefaultParams(GetID(), setting);
}

std::array<bool, kFTQuantifierParamPositions>
CDBFTQuantifierType::GetUsedParams(const FTQuantifierSettingsView* setting) const {
  return zelkor::GetUsedParams(GetID(), m_usedParams, setting);
}

std::string CDBFTQuantifierType::FormatQuantifier(const FTQuantifierSettingsView& setting) const {
  return zelkor::FormatQuantifier(GetID(), m_usedParams, setting);
}

bool CSortDBFTQuantifierTypeArray::SetDefaultRows() {
  if (!CSortDBObjectListArray::SetDefaultRows() || !SetBuiltInRows(*this, kTsQuantifierTypeRows))
    return false;
  for (int32_t index = 0; index < GetSize(); ++index) {
    CDBFTQuantifierType* row = GetRow(index);
    const char* builtIn = BuiltInUsedParams(row->GetID());
    // Rows with no built-in captions keep their stored text, and matching rows cost no UPDATE.
    if (builtIn == nullptr || EqualsNoCase(row->GetUsedParamsText(), builtIn))
      continue;
    row->SetUsedParamsText(builtIn);
    (void)row->Save(); // a failed UPDATE is reported by the row and does not fail the load
  }
  return true;
}

} // namespace zelkor
