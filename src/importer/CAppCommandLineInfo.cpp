/*
 * Maps the importer's own switches to fields through a table of captureless lambdas, tried after
 * the base class has seen the parameter. The file names are copied into strings, so they do not
 * depend on the parameter's text after the call.
 */
#include "importer/CAppCommandLineInfo.h"

namespace zelkor {
namespace {

using ImporterSwitch = CommandLineSwitch<CAppCommandLineInfo>;

// Tested in this order after the common switches.
constexpr ImporterSwitch kImporterSwitches[] = {
    {"Input:", SwitchKind::Prefix,
     [](CAppCommandLineInfo& info, std::string_view value) { info.m_inputFileName = value; }},
    {"Alias:", SwitchKind::Prefix,
     [](CAppCommandLineInfo& info, std::string_view value) { info.m_aliasFileName = value; }},
    {"ReplaceMB", SwitchKind::Prefix,
     [](CAppCommandLineInfo& info, std::string_view) { info.m_replaceMetabase = true; }},
    {"NoCheckPrimaryKeyUnique", SwitchKind::Whole,
     [](CAppCommandLineInfo& info, std::string_view) { info.m_noCheckPrimaryKeyUnique = true; }},
};

} // namespace

void CAppCommandLineInfo::ParseParam(std::string_view param, bool isFlag, bool isLast) {
  CQZBaseCommandLineInfo::ParseParam(param, isFlag, isLast);
  // The base call above runs for every parameter, but the importer's table is consulted for flags
  // only.
  if (isFlag)
    (void)ApplyFirstSwitch<CAppCommandLineInfo>(kImporterSwitches, *this, param); // other parameters are left alone
}

} // namespace zelkor
