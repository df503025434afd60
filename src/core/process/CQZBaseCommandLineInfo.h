// The switches common to the importer and the exporter; each program derives
// its own parser from this one and adds its switches after these.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/process/CExtCommandLineInfo.h"

namespace zelkor {

// A switch either is the whole parameter or a prefix followed by its value.
enum class SwitchKind { Whole, Prefix };

// One entry of a program's switch table: its name, how it matches (case
// ignored) and what it sets in the parser of type Info.
template <class Info>
struct CommandLineSwitch {
  std::string_view m_name;
  SwitchKind m_kind;
  void (*m_apply)(Info& info, std::string_view value);
};

bool SwitchMatches(std::string_view param, std::string_view name, SwitchKind kind);

// Hands the parameter's value to the first entry of the table that
// matches; false when none does.
template <class Info>
bool ApplyFirstSwitch(std::span<const CommandLineSwitch<Info>> table, Info& info, std::string_view param) {
  for (const CommandLineSwitch<Info>& entry : table)
    if (SwitchMatches(param, entry.m_name, entry.m_kind)) {
      entry.m_apply(info, param.substr(std::min(entry.m_name.size(), param.size())));
      return true;
    }
  return false;
}

class CQZBaseCommandLineInfo : public CExtCommandLineInfo {
public:
  // Records the parameter, then recognises the common switches: the first
  // entry of the switch table that matches takes the parameter. Positional
  // parameters and unknown switches are left alone.
  void ParseParam(std::string_view param, bool isFlag, bool isLast) override;

  // When the parameter starts with the key (case ignored), sets the value to
  // the rest of the parameter and answers true; otherwise leaves it alone.
  static bool ParseValueSwitch(std::string_view param, std::string_view key, std::string& value);

  bool m_dsnGiven = false;
  std::string m_dsn;
  std::string m_connectionString;
  bool m_connectionStringGiven = false;
  int32_t m_taskId = -1;
  bool m_taskIdGiven = false;
  std::string m_taskName;
  bool m_taskNameGiven = false;
  int32_t m_hypoId = -1;
  bool m_hypoIdGiven = false;
  bool m_adminAdvancedMode = false;
  bool m_quiet = false;
  bool m_noProgress = false;
  bool m_activityLog = false;
  std::string m_appLogFileName;
  std::string m_timeLogFileName;
  bool m_timeLogRequested = false;
};

} // namespace zelkor
