// The user settings shared by all modules of the system, read once at
// start-up from the user's settings file, and the list of recently used data
// sources. The grid workers switch settings access off and keep the
// constructor's values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/SettingsFile.h"

namespace zelkor {

class CQZDataParams {
public:
  // Reads and writes the user's settings file of the company "Zelkor" and
  // the program "Zelkor Common".
  CQZDataParams();
  explicit CQZDataParams(SettingsFile settings);

  // Reads every setting; a missing or unparsable value takes its default.
  // Reads nothing while settings access is off. Always true.
  bool LoadFromRegistry();

  // The '|'-separated list of the value in the section "General", up to its
  // first empty entry. Empty while settings access is off.
  std::vector<std::string> ReadStringList(std::string_view valueName) const;
  // Writes at most the first 100 entries joined by '|'. Does nothing while
  // settings access is off; a failed write is only logged.
  void WriteStringList(const std::vector<std::string>& list, std::string_view valueName);
  // Moves the data source to the front of the list, dropping an equal entry
  // (case ignored). An empty name, a connection string that carries a
  // password and a name the list cannot hold ('|', line breaks) are never
  // stored.
  void AddRecentDSN(std::string_view dsn, std::string_view valueName);

  // The LabFarm defaults, below the install root.
  static std::string GetLabFarmConfigPath();
  static std::string GetLabFarmBinariesPath();

  const SettingsFile& Settings() const { return m_settings; }

  bool PlaySound() const { return m_playSound; }
  int32_t LanguageType() const { return m_languageType; }
  bool CheckNewVersion() const { return m_checkNewVersion; }
  const std::string& LastCheckNewVersion() const { return m_lastCheckNewVersion; }
  bool FileDialogVistaStyle() const { return m_fileDialogVistaStyle; }
  bool LabFarmEnable() const { return m_labFarmEnable; }
  bool DebugLogEnable() const { return m_debugLogEnable; }
  const std::string& LabFarmConfigPath() const { return m_labFarmConfigPath; }
  const std::string& LabFarmBinariesPath() const { return m_labFarmBinariesPath; }
  int32_t BitStringValueArrayThresholdMB() const { return m_bitStringValueArrayThresholdMB; }
  int32_t BitStringValueArrayFrequencyMax() const { return m_bitStringValueArrayFrequencyMax; }
  int32_t ProcPoolerProcessCountMax() const { return m_procPoolerProcessCountMax; }
  int32_t SamePoolerThreadCountMax() const { return m_samePoolerThreadCountMax; }
  bool DialogFontCustomize() const { return m_dialogFontCustomize; }
  const std::string& DialogFontName() const { return m_dialogFontName; }
  double DialogFontSizeMul() const { return m_dialogFontSizeMul; }
  // Process-wide values read with the settings: the date format of the
  // database parameters and the preset ODBC driver.
  int32_t DateFormat() const { return m_dateFormat; }
  const std::string& ODBCDriverPreset() const { return m_odbcDriverPreset; }

private:
  SettingsFile m_settings;
  bool m_playSound = true;
  int32_t m_languageType = 0;
  bool m_checkNewVersion = true;
  std::string m_lastCheckNewVersion;
  bool m_fileDialogVistaStyle = true;
  bool m_labFarmEnable = false;
  bool m_debugLogEnable = false;
  std::string m_labFarmConfigPath;
  std::string m_labFarmBinariesPath;
  int32_t m_bitStringValueArrayThresholdMB = 0;
  int32_t m_bitStringValueArrayFrequencyMax = 0;
  int32_t m_procPoolerProcessCountMax = 0;
  int32_t m_samePoolerThreadCountMax = 0;
  bool m_dialogFontCustomize = false;
  std::string m_dialogFontName;
  double m_dialogFontSizeMul = 0.0;
  int32_t m_dateFormat = 0;
  std::string m_odbcDriverPreset;
};

} // namespace zelkor
