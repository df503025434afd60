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
  static constexpr int32_t kTypeTable = 136; // tsAFQuantifierType
  static constexpr std::string_view kSourceColumn = "ACQuantifierSourceTypeID";
  static constexpr int32_t kSourceTable = 140; // tsACQuantifierSourceType
  static constexpr std::string_view kValueTypeColumn = "AFQuantifierValueTypeID";
  static constexpr int32_t kValueTypeTable = 137; // tsAFQuantifierValueType

  using DBSetQuantifierSettings::DBSetQuantifierSettings;
};

class CSortDBAFQuantifierSettingsArray : public DBTableArray<CDBAFQuantifierSettings> {
public:
  using DBTableArray::DBTableArray;
};

[[nodiscard]] inline bool CopyAFQuantifiersToTask(CDBTask& target,
                                                  const DBChildList<CDBAFQuantifierSettings>& quantifiers) {
  return CopySetQuantifiersToTask(target, quantifiers);
}

} // namespace zelkor
