/*
 * Loads the shared user settings into typed members and keeps the lists of recent data sources in
 * the same settings file. LoadFromRegistry walks tables that tie a section and a value name to a
 * member and a default, then corrects or adds the few values that need special care. The recent
 * list is read, changed and written back as one text joined by '|'. Loading and the list methods
 * first check RegistryEnabled in the module environment, so that switch has to be set before they
 * are called.
 */
#include "core/process/CQZDataParams.h"

#include <algorithm>
#include <array>

#include "core/process/ModuleEnvironment.h"
#include "core/texts/Texts.h"

namespace zelkor {
namespace {

constexpr std::string_view kCompany = "Zelkor";
constexpr std::string_view kProgram = "Zelkor Common";
constexpr std::string_view kGeneral = "General";
constexpr std::string_view kPrepro = "Prepro";
constexpr std::string_view kLabFarm = "LabFarm";
// Limits writing only; ReadStringList returns as many entries as the stored text holds.
constexpr size_t kStringListMax = 100;

// True when one of the ';'-separated attributes of a connection string is a
// password.
bool CarriesPassword(std::string_view text) {
  // Takes one attribute per round. In "DSN=db; pwd =x" the second round sees " pwd =x", cuts it at
  // '=' and trims the key to "pwd", which matches with case ignored. An attribute without '=' is
  // compared as a whole.
  while (!text.empty()) {
    size_t end = text.find(';');
    std::string_view attribute = text.substr(0, end);
    std::string_view key = attribute.substr(0, attribute.find('='));
    // For a key of blanks only, the search gives npos; the minimum turns that into the key's
    // length, because removing more characters than the view has is undefined.
    key.remove_prefix(std::min(key.find_first_not_of(" \t"), key.size()));
    // When nothing but blanks was there, npos + 1 wraps to 0 and the key becomes empty.
    key = key.substr(0, key.find_last_not_of(" \t") + 1);
    if (EqualsNoCase(key, "PWD") || EqualsNoCase(key, "Password"))
      return true;
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return false;
}

} // namespace

CQZDataParams::CQZDataParams() : CQZDataParams(SettingsFile(SettingsFile::UserSettingsPath(kCompany, kProgram))) {}

CQZDataParams::CQZDataParams(SettingsFile settings) : m_settings(std::move(settings)) {}

// InstallRoot already ends in a separator, so none is added: "/opt/z/" gives
// "/opt/z/LabFarm/grid.settings". Before InitModuleEnvironment has set the root, the result is a
// relative path.
std::string CQZDataParams::GetLabFarmConfigPath() { return ModuleEnvironment::Current().InstallRoot + "LabFarm/grid.settings"; }

std::string CQZDataParams::GetLabFarmBinariesPath() { return ModuleEnvironment::Current().InstallRoot + "LabFarm/Binaries"; }

bool CQZDataParams::LoadFromRegistry() {
  // Leaves before any member is touched, so even the defaults in the tables below are not applied.
  if (!ModuleEnvironment::Current().RegistryEnabled)
    return true;

  // Each table row names its target by a pointer to member, so a new setting of a known kind needs
  // only a new row.
  struct FlagSetting {
    std::string_view m_section, m_name;
    bool CQZDataParams::*m_member;
    uint32_t m_default;
  };
  struct IntSetting {
    std::string_view m_section, m_name;
    int32_t CQZDataParams::*m_member;
    uint32_t m_default;
  };
  struct TextSetting {
    std::string_view m_section, m_name;
    std::string CQZDataParams::*m_member;
    std::string m_default;
  };
  static constexpr std::array<FlagSetting, 6> kFlags{{
      {kGeneral, "PlaySound", &CQZDataParams::m_playSound, 1},
      {kGeneral, "CheckNewVersionAvailable", &CQZDataParams::m_checkNewVersion, 1},
      {kGeneral, "FileDialogVistaStyle", &CQZDataParams::m_fileDialogVistaStyle, 1},
      {kLabFarm, "LabFarmEnable", &CQZDataParams::m_labFarmEnable, 0},
      {kLabFarm, "DebugLogEnable", &CQZDataParams::m_debugLogEnable, 0},
      {kGeneral, "DialogFontCustomize", &CQZDataParams::m_dialogFontCustomize, 1},
  }};
  // These defaults differ from the members' initial values: the threshold is 100 after loading
  // without a stored value, but stays 0 when loading is skipped.
  static constexpr std::array<IntSetting, 6> kInts{{
      {kGeneral, "DateFormat", &CQZDataParams::m_dateFormat, 0},
      {kGeneral, "LanguageType", &CQZDataParams::m_languageType, 0},
      {kPrepro, "AttributeBitStringValueArrayThresholdMB", &CQZDataParams::m_bitStringValueArrayThresholdMB, 100},
      {kPrepro, "AttributeBitStringValueArrayFrequencyMax", &CQZDataParams::m_bitStringValueArrayFrequencyMax, 20},
      {kLabFarm, "ProcPoolerProcessCountMax", &CQZDataParams::m_procPoolerProcessCountMax, 4},
      {kLabFarm, "SamePoolerThreadCountMax", &CQZDataParams::m_samePoolerThreadCountMax, 4},
  }};
  // Built anew on each call, unlike the two static tables, because the path defaults depend on the
  // install root at that moment.
  const std::array<TextSetting, 4> texts{{
      {kGeneral, "LastCheckNewVersion", &CQZDataParams::m_lastCheckNewVersion, ""},
      {kLabFarm, "ConfigPathName", &CQZDataParams::m_labFarmConfigPath, GetLabFarmConfigPath()},
      {kLabFarm, "BinariesPath", &CQZDataParams::m_labFarmBinariesPath, GetLabFarmBinariesPath()},
      {kGeneral, "DialogFontName", &CQZDataParams::m_dialogFontName, "MS Shell Dlg"},
  }};

  // A stored flag is a 32-bit number of which only the low byte counts.
  for (const FlagSetting& flag : kFlags)
    this->*flag.m_member = (m_settings.ReadInt(flag.m_section, flag.m_name, flag.m_default) & 0xFF) != 0;
  for (const IntSetting& number : kInts)
    this->*number.m_member =
        static_cast<int32_t>(m_settings.ReadInt(number.m_section, number.m_name, number.m_default));
  for (const TextSetting& text : texts)
    this->*text.m_member = m_settings.ReadString(text.m_section, text.m_name, text.m_default);
  m_dialogFontSizeMul = m_settings.ReadDouble(kGeneral, "DialogFontSizeMul", 1.2);

  // Only 0, 1 and 2 are accepted; a stored 3 or a number that turns negative in the signed cast
  // falls back to 0.
  if (m_languageType < 0 || m_languageType > 2)
    m_languageType = 0;
  // An empty or missing preset does not overwrite the member, so a value it already holds survives
  // another load.
  if (std::string preset = m_settings.ReadString(kGeneral, "ODBCDriverPreset", ""); !preset.empty())
    m_odbcDriverPreset = std::move(preset);
  return true;
}

std::vector<std::string> CQZDataParams::ReadStringList(std::string_view valueName) const {
  std::vector<std::string> list;
  if (!ModuleEnvironment::Current().RegistryEnabled)
    return list;
  std::string text = m_settings.ReadString(kGeneral, valueName, "");
  // Line breaks count as separators too: "a\nb||c" becomes "a|b||c" and is read as "a" and "b",
  // since the empty entry ends the list.
  std::replace(text.begin(), text.end(), '\n', '|');
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t end = rest.find('|');
    std::string_view entry = rest.substr(0, end);
    if (entry.empty())
      break;
    list.emplace_back(entry);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return list;
}

void CQZDataParams::WriteStringList(const std::vector<std::string>& list, std::string_view valueName) {
  if (!ModuleEnvironment::Current().RegistryEnabled)
    return;
  std::string text;
  // Entries are joined without escaping, so one that contains '|' would come back as two, and an
  // empty one would hide all that follow it. An empty list stores an empty text.
  for (size_t i = 0; i < list.size() && i < kStringListMax; ++i) {
    if (i > 0)
      text.push_back('|');
    text += list[i];
  }
  (void)m_settings.WriteString(kGeneral, valueName, text); // a lost recent choice costs nothing; logged
}

void CQZDataParams::AddRecentDSN(std::string_view dsn, std::string_view valueName) {
  if (!ModuleEnvironment::Current().RegistryEnabled || dsn.empty() || CarriesPassword(dsn) ||
      dsn.find_first_of("|\r\n") != std::string_view::npos)
    return;
  // With "A", "B", "C" stored, adding "b" removes "B" and stores "b", "A", "C": the newest
  // spelling wins. A new name added to 100 entries makes 101, and the write drops the last, which
  // is the oldest.
  std::vector<std::string> list = ReadStringList(valueName);
  auto equal =
      std::find_if(list.begin(), list.end(), [&](const std::string& entry) { return EqualsNoCase(entry, dsn); });
  if (equal != list.end())
    list.erase(equal);
  list.insert(list.begin(), std::string(dsn));
  WriteStringList(list, valueName);
}

} // namespace zelkor
