// The 4ft quantifier types (tsQuantifierType), held by every object
// database. Besides the code-list columns a row carries UsedParams, the
// captions of the parameters the type takes; its rules over a quantifier
// setting are those of FTQuantifierTypeRules.h, applied with the row's ID
// and captions.
#pragma once

#include <array>
#include <span>
#include <string>

#include "schema/system/CodeListUnit.h"
#include "schema/system/FTQuantifierTypeRules.h"

namespace zelkor {

inline constexpr DBTableInfo kTsQuantifierType{"tsQuantifierType", 112, -1, TableKind::Code};

class CDBFTQuantifierType : public DBTableRow<CDBFTQuantifierType, CDBObjectList> {
public:
  static constexpr const DBTableInfo& kTable = kTsQuantifierType;
  // "UsedParams" (text) after the code-list columns.
  static std::span<const ColumnSpec> OwnColumns();

  const std::string& GetUsedParamsText() const { return m_usedParams; }
  void SetUsedParamsText(std::string usedParams) { m_usedParams = std::move(usedParams); }

  // Resets the setting to this type's defaults.
  void GetDefaultParams(FTQuantifierSettingsView& setting) const;
  // Which of the five parameter positions this type uses, for the setting
  // when one is given.
  std::array<bool, kFTQuantifierParamPositions> GetUsedParams(const FTQuantifierSettingsView* setting = nullptr) const;
  // The parameter part of the setting's description.
  std::string FormatQuantifier(const FTQuantifierSettingsView& setting) const;

private:
  std::string m_usedParams;
};

class CSortDBFTQuantifierTypeArray : public DBTableArray<CDBFTQuantifierType, CSortDBObjectListArray> {
public:
  using DBTableArray::DBTableArray;
  // The built-in rows and the count test, then every stored UsedParams that
  // differs from the built-in one other than in letter case is set back and
  // saved.
  [[nodiscard]] bool SetDefaultRows() override;
};

// The row of the ID in the given database's table, or null.
inline CDBFTQuantifierType* FindDBFTQuantifierType(int32_t id, const CDBObjectDatabase* database) {
  return FindDBRow<CDBFTQuantifierType>(id, database);
}

} // namespace zelkor
