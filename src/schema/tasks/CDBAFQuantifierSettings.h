// Ac4ft quantifiers of a task (tdAFQuantifier), evaluated on the state
// before, the state after or a difference of the two; listed at the task's
// Ac4ft procedure row.
#pragma once

#include <cstdint>
#include <string_view>

#include "schema/tasks/CDBTaskAF.h"
#include "schema/tasks/SetQuantifierSettings.h"

namespace zelkor {

inline constexpr DBTableInfo kTdAFQuantifier{"tdAFQuantifier", 439, 2};

class CDBAFQuantifierSettings : public DBSetQuantifierSettings<CDBAFQuantifierSettings, CDBTaskAF> {
public:
  static constexpr const DBTableInfo& kTable = kTdAFQuantifier;
  static constexpr std::string_view kTypeColumn = "AFQuantifierTypeID";
  using TypeTable = CDBAFQuantifierType;
  static constexpr std::string_view kSourceColumn = "ACQuantifierSourceTypeID";
  using SourceTable = CDBACQuantifierSourceType;
  static constexpr std::string_view kValueTypeColumn = "AFQuantifierValueTypeID";
  using ValueTypeTable = CDBAFQuantifierValueType;

  using DBSetQuantifierSettings::DBSetQuantifierSettings;
};

class CSortDBAFQuantifierSettingsArray : public DBTableArray<CDBAFQuantifierSettings> {
public:
  using DBTableArray::DBTableArray;
};

[[nodiscard]] inline bool CopyAFQuantifiersToTask(CDBTask& target,
                                                  const DBChildList<CDBAFQuantifierSettings>& quantifiers) {
  return CopyTaskQuantifiersToTask(target, quantifiers);
}

} // namespace zelkor
