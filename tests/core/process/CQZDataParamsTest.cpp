/*
 * Runs CQZDataParams against a settings file in a temporary folder and checks what it loads, which
 * values it puts in place of missing or bad ones, and how it keeps the list of recent names. A
 * test may write the file, then adjusts the shared ModuleEnvironment if it needs to, and only then
 * calls Loaded(), because InstallRoot and RegistryEnabled affect the outcome of the load. The
 * recent-list tests go on to add names and read the list back through the same object. The
 * environment is process-wide state, so the fixture resets it around each test.
 */
#include "core/process/CQZDataParams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/process/ModuleEnvironment.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

class CQZDataParamsTest : public ::testing::Test {
protected:
  // A default-built environment replaces the shared one before and after each test. Without this,
  // the InstallRoot or the disabled registry of one test would carry over into the next.
  void SetUp() override { ModuleEnvironment::Current() = {}; }
  void TearDown() override { ModuleEnvironment::Current() = {}; }

  // The file sits in a subfolder that exists only once WriteSettings has run, which lets a test
  // tell whether loading creates anything on disk.
  std::filesystem::path SettingsPath() const { return m_dir.Path() / "Zelkor" / "Common.ini"; }

  // Replaces the whole file. The folder comes first because ofstream doesn't create one, and
  // binary mode keeps the \r\n and \n of the text exactly as given. The temporary stream closes at
  // the end of its statement, so the text is on disk before a load follows.
  void WriteSettings(const std::string& text) {
    std::filesystem::create_directories(SettingsPath().parent_path());
    std::ofstream(SettingsPath(), std::ios::binary) << text;
  }

  CQZDataParams Loaded() {
    CQZDataParams params{SettingsFile(SettingsPath())};
    // Loading succeeds in all these tests, even with no file or with the registry disabled. EXPECT
    // is used because ASSERT returns without a value and so can't stand in a function that returns
    // one.
    EXPECT_TRUE(params.LoadFromRegistry());
    return params;
  }

  test::TempDir m_dir;
};

TEST_F(CQZDataParamsTest, MissingFileGivesTheDefaultsAndIsNotCreated) {
  // Set before the load, since both default LabFarm paths below start with this folder. The
  // trailing slash is part of the value: "/opt/zelkor/" and "LabFarm/Binaries" are simply joined.
  ModuleEnvironment::Current().InstallRoot = "/opt/zelkor/";
  CQZDataParams params = Loaded();
  EXPECT_TRUE(params.PlaySound());
  EXPECT_EQ(params.LanguageType(), 0);
  EXPECT_TRUE(params.CheckNewVersion());
  EXPECT_EQ(params.LastCheckNewVersion(), "");
  EXPECT_TRUE(params.FileDialogVistaStyle());
  EXPECT_FALSE(params.LabFarmEnable());
  EXPECT_FALSE(params.DebugLogEnable());
  EXPECT_EQ(params.LabFarmConfigPath(), "/opt/zelkor/LabFarm/grid.settings");
  EXPECT_EQ(params.LabFarmBinariesPath(), "/opt/zelkor/LabFarm/Binaries");
  EXPECT_EQ(params.BitStringValueArrayThresholdMB(), 100);
  EXPECT_EQ(params.BitStringValueArrayFrequencyMax(), 20);
  EXPECT_EQ(params.ProcPoolerProcessCountMax(), 4);
  EXPECT_EQ(params.SamePoolerThreadCountMax(), 4);
  EXPECT_TRUE(params.DialogFontCustomize());
  EXPECT_EQ(params.DialogFontName(), "MS Shell Dlg");
  EXPECT_DOUBLE_EQ(params.DialogFontSizeMul(), 1.2);
  EXPECT_EQ(params.DateFormat(), 0);
  EXPECT_EQ(params.ODBCDriverPreset(), "");
  EXPECT_TRUE(params.ReadStringList("RecentDSN").empty());
  // Neither loading nor reading a list may create the folder, let alone the file.
  EXPECT_FALSE(std::filesystem::exists(SettingsPath().parent_path()));
}

TEST_F(CQZDataParamsTest, ReadsStoredValuesAndTreatsBadOnesAsMissing) {
  // The text mixes forms the reader has to accept: a section and a key in another case, blanks
  // around '=', both kinds of line end and a comment line that itself contains '='.
  WriteSettings("[general]\r\n"
                "playsound = 0\r\n"
                "LanguageType=2\r\n"
                "LastCheckNewVersion=2024-03-05\r\n"
                "FileDialogVistaStyle=256\r\n"
                "DialogFontName=DejaVu Sans\r\n"
                "DialogFontSizeMul= 1,5 \r\n"
                "DateFormat=1\r\n"
                "ODBCDriverPreset=SQLite3\r\n"
                "[Prepro]\n"
                "AttributeBitStringValueArrayThresholdMB=abc\n"
                "AttributeBitStringValueArrayFrequencyMax=4294967296\n"
                "; a comment=1\n"
                "[LabFarm]\n"
                "LabFarmEnable=1\n"
                "ConfigPathName=/etc/grid.settings\n"
                "ProcPoolerProcessCountMax=8\n");
  CQZDataParams params = Loaded();
  EXPECT_FALSE(params.PlaySound());
  EXPECT_EQ(params.LanguageType(), 2);
  EXPECT_EQ(params.LastCheckNewVersion(), "2024-03-05");
  // Only the low byte of a stored flag counts.
  EXPECT_FALSE(params.FileDialogVistaStyle());
  EXPECT_EQ(params.DialogFontName(), "DejaVu Sans");
  // The decimal comma and the blanks around " 1,5 " are accepted.
  EXPECT_DOUBLE_EQ(params.DialogFontSizeMul(), 1.5);
  EXPECT_EQ(params.DateFormat(), 1);
  EXPECT_EQ(params.ODBCDriverPreset(), "SQLite3");
  EXPECT_EQ(params.BitStringValueArrayThresholdMB(), 100);
  // 4294967296 is 2^32, one more than 32 bits can hold. It counts as a bad value and gives the
  // default 20, not the 0 that cutting it to 32 bits would give.
  EXPECT_EQ(params.BitStringValueArrayFrequencyMax(), 20);
  EXPECT_TRUE(params.LabFarmEnable());
  EXPECT_EQ(params.LabFarmConfigPath(), "/etc/grid.settings");
  EXPECT_EQ(params.ProcPoolerProcessCountMax(), 8);
}

// A language outside 0 to 2 falls back to 0, so "3" and "-1" give the same result as the
// unreadable "x". A multiplier has to be a number to its last character: "1,25x" gives the default
// 1.2, not 1.25, while "0.9" shows that values below 1 are accepted.
TEST_F(CQZDataParamsTest, LanguageTypeAndFontMultiplierEdgeValues) {
  struct Case {
    const char* m_language;
    int32_t m_expectedLanguage;
    const char* m_multiplier;
    double m_expectedMultiplier;
  };
  const Case cases[] = {
      {"3", 0, "abc", 1.2},
      {"-1", 0, "", 1.2},
      {"1", 1, "0.9", 0.9},
      {"x", 0, "1,25x", 1.2},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.m_language);
    WriteSettings(std::string("[General]\nLanguageType=") + entry.m_language +
                  "\nDialogFontSizeMul=" + entry.m_multiplier + "\n");
    CQZDataParams params = Loaded();
    EXPECT_EQ(params.LanguageType(), entry.m_expectedLanguage);
    EXPECT_DOUBLE_EQ(params.DialogFontSizeMul(), entry.m_expectedMultiplier);
  }
}

// With RegistryEnabled off, the load reports success but leaves the constructor's values. These
// differ from the defaults for a missing file: the font multiplier is 0.0 instead of 1.2 and the
// process count 0 instead of 4.
TEST_F(CQZDataParamsTest, WorkersKeepTheConstructorValues) {
  WriteSettings("[General]\nRecentDSN=a|b\nLanguageType=2\nDialogFontCustomize=1\n");
  ModuleEnvironment::Current().RegistryEnabled = false;
  CQZDataParams params = Loaded();
  EXPECT_TRUE(params.PlaySound());
  EXPECT_EQ(params.LanguageType(), 0);
  EXPECT_FALSE(params.DialogFontCustomize());
  EXPECT_EQ(params.DialogFontName(), "");
  EXPECT_DOUBLE_EQ(params.DialogFontSizeMul(), 0.0);
  EXPECT_EQ(params.BitStringValueArrayThresholdMB(), 0);
  EXPECT_EQ(params.ProcPoolerProcessCountMax(), 0);
  EXPECT_EQ(params.LabFarmConfigPath(), "");
  EXPECT_TRUE(params.ReadStringList("RecentDSN").empty());
  params.AddRecentDSN("c", "RecentDSN");
  // The file is read directly because ReadStringList returns an empty list in this mode and
  // couldn't show whether the add had changed the stored text.
  EXPECT_NE(test::ReadFileText(SettingsPath()).find("RecentDSN=a|b\n"), std::string::npos);
}

TEST_F(CQZDataParamsTest, RecentListMovesTheNewNameToTheFront) {
  WriteSettings("[General]\nRecentDSN=a|b|c\n");
  CQZDataParams params = Loaded();
  // Names are matched without regard to case, so "B" takes the place of "b" instead of joining it.
  // The new spelling is kept and the other entries hold their order.
  params.AddRecentDSN("B", "RecentDSN");
  EXPECT_EQ(params.ReadStringList("RecentDSN"), (std::vector<std::string>{"B", "a", "c"}));
  params.AddRecentDSN("d", "RecentDSN");
  EXPECT_EQ(params.ReadStringList("RecentDSN"), (std::vector<std::string>{"d", "B", "a", "c"}));
}

TEST_F(CQZDataParamsTest, RecentListStopsAtTheFirstEmptyEntry) {
  WriteSettings("[General]\nRecentDSN=a||b\n");
  EXPECT_EQ(Loaded().ReadStringList("RecentDSN"), (std::vector<std::string>{"a"}));
}

TEST_F(CQZDataParamsTest, RecentListKeepsItsFirstHundredEntries) {
  std::string list;
  // Builds n0|n1|...|n119, twenty entries more than the list keeps.
  for (int i = 0; i < 120; ++i)
    list += (i == 0 ? "n" : "|n") + std::to_string(i);
  WriteSettings("[General]\nRecentDSN=" + list + "\n");
  CQZDataParams params = Loaded();
  params.AddRecentDSN("new", "RecentDSN");
  std::vector<std::string> stored = params.ReadStringList("RecentDSN");
  ASSERT_EQ(stored.size(), 100u);
  EXPECT_EQ(stored.front(), "new");
  // The new name takes one of the 100 places, which leaves 99 for the old entries n0 to n98.
  EXPECT_EQ(stored.back(), "n98");
}

TEST_F(CQZDataParamsTest, RecentListNeverStoresEmptyNamesOrPasswords) {
  WriteSettings("[General]\nRecentDSN=a\n");
  CQZDataParams params = Loaded();
  // '|' separates the entries and a line break ends the setting, so a name containing either
  // couldn't be read back whole. The password key is recognised as PWD= and as "password =" with
  // blanks around it.
  for (const char* refused :
       {"", "DRIVER=SQLite3;Database=/m.db;PWD=secret", "DSN=pg; password = secret", "a|b", "line\nbreak"}) {
    SCOPED_TRACE(refused);
    params.AddRecentDSN(refused, "RecentDSN");
    EXPECT_EQ(params.ReadStringList("RecentDSN"), (std::vector<std::string>{"a"}));
  }
  EXPECT_EQ(test::ReadFileText(SettingsPath()).find("secret"), std::string::npos);
  // The first refused connection text without its PWD part is accepted, so it is the password that
  // causes the refusal and not the form of the text.
  params.AddRecentDSN("DRIVER=SQLite3;Database=/m.db", "RecentDSN");
  EXPECT_EQ(params.ReadStringList("RecentDSN").front(), "DRIVER=SQLite3;Database=/m.db");
}

} // namespace
} // namespace zelkor
