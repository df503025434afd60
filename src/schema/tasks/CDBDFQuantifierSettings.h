// SD4ft quantifiers of a task (tdDFQuantifier), evaluated on the first set,
// the second set or a difference of the two; listed at the task's SD4ft
// procedure row.
#pragma once

#include <cstdint>
#include <string_view>

#include "schema/tasks/CDBTaskDF.h"
#include "schema/tasks/SetQuantifierSettings.h"

namespace zelkor {

inline constexpr DBTableInfo kTdDFQuantifier{"tdDFQuantifier", 438, 2};

class CDBDFQuantifierSettings : public DBSetQuantifierSettings<CDBDFQuantifierSettings, CDBTaskDF> {
public:
  static constexpr const DBTableInfo& kTable = kTdDFQuantifier;
  static constexpr std::string_view kTypeColumn = "DFQuantifierTypeID";
  using TypeTable = CDBDFQuantifierType;
  static constexpr std::string_view kSourceColumn = "SDQuantifierSourceTypeID";
  using SourceTable = CDBSDQuantifierSourceType;
  static constexpr std::string_view kValueTypeColumn = "DFQuantifierValueTypeID";
  using ValueTypeTable = CDBDFQuantifierValueType;

  using DBSetQuantifierSettings::DBSetQuantifierSettings;
};

class CSortDBDFQuantifierSettingsArray : public DBTableArray<CDBDFQuantifierSettings> {
public:
  using DBTableArray::DBTableArray;
};

[[nodiscard]] inline bool CopyDFQuantifiersToTask(CDBTask& target,
                                                  const DBChildList<CDBDFQuantifierSettings>& quantifiers) {
  return CopyTaskQuantifiersToTask(target, quantifiers);
}

} // namespace zelkor
