/*
 * Recognises the switches that the programs share by running each flag parameter through one
 * ordered table. A table entry pairs a name and a way of matching with a small function that
 * stores the value in the parser's public fields. ParseParam first lets the base class record the
 * parameter and then applies at most one entry. A switch given twice simply overwrites the earlier
 * value.
 */
#include "core/process/CQZBaseCommandLineInfo.h"

#include <array>

#include "core/values/Numbers.h"
#include "core/texts/Texts.h"

namespace zelkor {
namespace {

using CommonSwitch = CommandLineSwitch<CQZBaseCommandLineInfo>;

// Checked in this order; the first match takes the parameter.
constexpr std::array<CommonSwitch, 12> kCommonSwitches{{
    {"DSN:", SwitchKind::Prefix,
     [](CQZBaseCommandLineInfo& info, std::string_view value) {
       // The value is what follows the prefix: "DSN:Bank" stores "Bank". A bare "DSN:" stores an
       // empty name, and only m_dsnGiven then tells it from a switch that was not given.
       info.m_dsn = value;
       info.m_dsnGiven = true;
     }},
    {"DSN=", SwitchKind::Prefix,
     [](CQZBaseCommandLineInfo& info, std::string_view value) {
       info.m_dsn = value;
       info.m_dsnGiven = true;
     }},
    {"ODBCConnectionString=", SwitchKind::Prefix,
     [](CQZBaseCommandLineInfo& info, std::string_view value) {
       // Only the start of a parameter is compared, so a "DSN=" inside the connection string does
       // not set m_dsn.
       info.m_connectionString = value;
       info.m_connectionStringGiven = true;
     }},
    {"Quiet", SwitchKind::Whole, [](CQZBaseCommandLineInfo& info, std::string_view) { info.m_quiet = true; }},
    {"NoProgress", SwitchKind::Whole, [](CQZBaseCommandLineInfo& info, std::string_view) { info.m_noProgress = true; }},
    {"ActivityLog", SwitchKind::Whole,
     [](CQZBaseCommandLineInfo& info, std::string_view) { info.m_activityLog = true; }},
    {"TaskID:", SwitchKind::Prefix,
     [](CQZBaseCommandLineInfo& info, std::string_view value) {
       info.m_taskId = StringToLong(value);
       info.m_taskIdGiven = true;
     }},
    {"TaskName:", SwitchKind::Prefix,
     [](CQZBaseCommandLineInfo& info, std::string_view value) {
       info.m_taskName = value;
       info.m_taskNameGiven = true;
     }},
    {"QZAdminAdvancedMode", SwitchKind::Whole,
     [](CQZBaseCommandLineInfo& info, std::string_view) { info.m_adminAdvancedMode = true; }},
    {"HypoID:", SwitchKind::Prefix,
     [](CQZBaseCommandLineInfo& info, std::string_view value) {
       info.m_hypoId = StringToLong(value);
       info.m_hypoIdGiven = true;
     }},
    {"AppLog:", SwitchKind::Prefix,
     [](CQZBaseCommandLineInfo& info, std::string_view value) { info.m_appLogFileName = value; }},
    {"TimeLog:", SwitchKind::Prefix,
     [](CQZBaseCommandLineInfo& info, std::string_view value) {
       info.m_timeLogFileName = value;
       info.m_timeLogRequested = true;
     }},
}};

} // namespace

bool CQZBaseCommandLineInfo::ParseValueSwitch(std::string_view param, std::string_view key, std::string& value) {
  if (!StartsWithNoCase(param, key))
    return false;
  // With the key "Input:" the parameter "input:a.xml" yields "a.xml"; a parameter equal to the key
  // sets the value to an empty text.
  value = StringMidFrom(param, key.size());
  return true;
}

void CQZBaseCommandLineInfo::ParseParam(std::string_view param, bool isFlag, bool isLast) {
  // Recording comes before the switch test, so positional parameters and unknown switches reach
  // the lists as well.
  CExtCommandLineInfo::ParseParam(param, isFlag, isLast);
  if (!isFlag)
    return;
  (void)ApplyFirstSwitch<CQZBaseCommandLineInfo>(kCommonSwitches, *this, param); // other parameters are left alone
}

bool SwitchMatches(std::string_view param, std::string_view name, SwitchKind kind) {
  // A whole switch allows no extra text: "quiet" matches "Quiet", "QuietMode" does not.
  return kind == SwitchKind::Whole ? EqualsNoCase(param, name) : StartsWithNoCase(param, name);
}

} // namespace zelkor
