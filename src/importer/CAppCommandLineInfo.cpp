#include "importer/CAppCommandLineInfo.h"

#include "core/Texts.h"

namespace zelkor {
namespace {

enum class SwitchKind { Prefix, Whole };

struct ImporterSwitch {
  std::string_view m_name;
  SwitchKind m_kind;
  void (*m_apply)(CAppCommandLineInfo& info, std::string value);
};

constexpr ImporterSwitch kImporterSwitches[] = {
    {"Input:", SwitchKind::Prefix, [](CAppCommandLineInfo& info, std::string value) { info.m_inputFileName = value; }},
    {"Alias:", SwitchKind::Prefix, [](CAppCommandLineInfo& info, std::string value) { info.m_aliasFileName = value; }},
    {"ReplaceMB", SwitchKind::Prefix, [](CAppCommandLineInfo& info, std::string) { info.m_replaceMetabase = true; }},
    {"NoCheckPrimaryKeyUnique", SwitchKind::Whole,
     [](CAppCommandLineInfo& info, std::string) { info.m_noCheckPrimaryKeyUnique = true; }},
};

} // namespace

void CAppCommandLineInfo::ParseParam(std::string_view param, bool isFlag, bool isLast) {
  CQZBaseCommandLineInfo::ParseParam(param, isFlag, isLast);
  if (!isFlag)
    return;
  for (const ImporterSwitch& entry : kImporterSwitches) {
    const bool matches =
        entry.m_kind == SwitchKind::Whole ? EqualsNoCase(param, entry.m_name) : StartsWithNoCase(param, entry.m_name);
    if (matches) {
      entry.m_apply(*this, StringMidFrom(param, entry.m_name.size()));
      return;
    }
  }
}

} // namespace zelkor
