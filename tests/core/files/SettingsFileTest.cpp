/*
 * Exercises an ini-style settings store through its effect on the file's bytes. The fixture
 * supplies a path in a temporary directory; a test seeds the file with Write, changes it through
 * SettingsFile and compares the full text, so damage to neighbouring lines shows up as well. One
 * SettingsFile object stays in use while Write replaces the file beneath it, so reads must reflect
 * the current disk content. The last test replaces environment variables for a scope to check
 * where the user's file is looked for.
 */
#include "core/files/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "support/TempDir.h"

namespace zelkor {
namespace {

class SettingsFileTest : public ::testing::Test {
protected:
  std::filesystem::path Path() const { return m_dir.Path() / "cfg" / "Zelkor Common.ini"; }
  std::string Text() const { return test::ReadFileText(Path()); }

  // The unnamed stream is destroyed at the end of its statement, so the text is flushed and closed
  // before the settings object reads it.
  void Write(const std::string& text) {
    std::filesystem::create_directories(Path().parent_path());
    std::ofstream(Path(), std::ios::binary) << text;
  }

  // Only the settings file itself: no temporary file is left beside it.
  size_t FilesBeside() const {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Path().parent_path()))
      ++count;
    return count;
  }

  test::TempDir m_dir;
};

TEST_F(SettingsFileTest, FirstWriteCreatesFolderFileAndSectionOwnerOnly) {
  SettingsFile file(Path());
  EXPECT_EQ(file.ReadString("General", "RecentDSN", "none"), "none");
  ASSERT_TRUE(file.WriteString("General", "RecentDSN", "a|b"));
  EXPECT_EQ(Text(), "[General]\nRecentDSN=a|b\n");
  EXPECT_EQ(file.ReadString("general", "recentdsn", ""), "a|b");
  struct stat status {};
  ASSERT_EQ(::stat(Path().c_str(), &status), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions: read and write for
  // the owner, nothing for group or others.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(FilesBeside(), 1u);
}

TEST_F(SettingsFileTest, WritesKeepTheRestOfTheFile) {
  Write("; user notes\r\n[General]\r\nPlaySound=0\r\n\r\n[LabFarm]\r\nBinariesPath=/opt/b\r\n");
  SettingsFile file(Path());
  ASSERT_TRUE(file.WriteString("general", "PlaySound", "1"));
  ASSERT_TRUE(file.WriteString("General", "RecentDSN", "m"));
  ASSERT_TRUE(file.WriteString("Prepro", "AttributeBitStringValueArrayFrequencyMax", "30"));
  // Sections match without regard to case, but the heading keeps its spelling. The new RecentDSN
  // goes after the last value of its section, ahead of the blank line, and the unknown section
  // Prepro is added at the end behind a blank line of its own.
  EXPECT_EQ(Text(), "; user notes\n[General]\nPlaySound=1\nRecentDSN=m\n\n[LabFarm]\nBinariesPath=/opt/b\n"
                    "\n[Prepro]\nAttributeBitStringValueArrayFrequencyMax=30\n");
  EXPECT_EQ(file.ReadInt("Prepro", "AttributeBitStringValueArrayFrequencyMax", 0), 30u);
  EXPECT_EQ(FilesBeside(), 1u);
}

// A write rewrites every line with LF alone; what the lines mean must not
// change with it, also where a line ended in more than one CR.
TEST_F(SettingsFileTest, AWriteNeverChangesWhatOtherLinesMean) {
  Write("[General]\r\r\nA=1\r\r\n[LabFarm]\r\nB=2\r\n");
  SettingsFile file(Path());
  EXPECT_EQ(file.ReadString("General", "A", "missing"), "1");
  ASSERT_TRUE(file.WriteString("LabFarm", "B", "3"));
  EXPECT_EQ(file.ReadString("General", "A", "missing"), "1");
  EXPECT_EQ(Text(), "[General]\nA=1\n[LabFarm]\nB=3\n");
}

TEST_F(SettingsFileTest, RefusedWriteLeavesTheFileAsItWas) {
  Write("[General]\nRecentDSN=a\n");
  SettingsFile file(Path());
  // Written as given, this value would spill onto a second line and be read back as a separate
  // setting, Injected=1. The write is refused as a whole instead.
  EXPECT_FALSE(file.WriteString("General", "RecentDSN", "a\nInjected=1"));
  EXPECT_EQ(Text(), "[General]\nRecentDSN=a\n");
  EXPECT_EQ(FilesBeside(), 1u);
}

TEST_F(SettingsFileTest, NumbersThatDoNotFitCountAsMissing) {
  Write("[General]\nA=4294967295\nB=-1\nC=4294967296\nD=12x\nE=\nF= 7 \nG=0x10\n");
  SettingsFile file(Path());
  struct Case {
    const char* m_name;
    uint32_t m_expected;
  };
  // The value -1 wraps to 4294967295, while 4294967296 is one past the range and gives the default
  // 99. Spaces around a number are ignored, but trailing letters, hexadecimal notation and an
  // empty value all count as missing.
  const Case cases[] = {{"A", 4294967295u}, {"B", 4294967295u}, {"C", 99}, {"D", 99},
                        {"E", 99},          {"F", 7},           {"G", 99}, {"Missing", 99}};
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.m_name);
    EXPECT_EQ(file.ReadInt("General", entry.m_name, 99), entry.m_expected);
  }
}

TEST_F(SettingsFileTest, DeletesValuesAndSections) {
  Write("[General]\nA=1\nB=2\n[LabFarm]\nC=3\n");
  SettingsFile file(Path());
  ASSERT_TRUE(file.DeleteValue("General", "a"));
  ASSERT_TRUE(file.DeleteSection("labfarm"));
  // Deleting something that is not there succeeds, since the wanted state already holds. The same
  // goes for a missing file, which is not created on the way.
  ASSERT_TRUE(file.DeleteValue("Missing", "X"));
  EXPECT_EQ(Text(), "[General]\nB=2\n");
  EXPECT_TRUE(SettingsFile(m_dir.Path() / "none.ini").DeleteSection("General"));
  EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "none.ini"));
}

// A section named twice (a file edited by hand) is one section.
TEST_F(SettingsFileTest, ARepeatedSectionIsOneSection) {
  const std::string twice = "[General]\nA=1\nB=first\n[LabFarm]\nC=3\n[ general ]\nB=second\nD=4\nA=shadowed\n";
  SettingsFile file(Path());
  Write(twice);
  EXPECT_EQ(file.ReadString("General", "A", ""), "1") << "the first line of a value counts";
  EXPECT_EQ(file.ReadString("General", "B", ""), "first");
  EXPECT_EQ(file.ReadString("General", "D", ""), "4") << "a value of the second copy is read";
  EXPECT_EQ(file.ReadString("LabFarm", "C", ""), "3");

  // The first A line takes the new value and the later A=shadowed is removed, so one line remains.
  // Likewise, deleting B has to remove both of its lines, or B=second would come to light once
  // B=first is gone.
  ASSERT_TRUE(file.WriteString("General", "A", "new"));
  EXPECT_EQ(Text(), "[General]\nA=new\nB=first\n[LabFarm]\nC=3\n[ general ]\nB=second\nD=4\n");
  ASSERT_TRUE(file.DeleteValue("General", "B"));
  EXPECT_EQ(file.ReadString("General", "B", "gone"), "gone") << "every line of the value goes";
  ASSERT_TRUE(file.WriteString("General", "E", "5"));
  EXPECT_EQ(file.ReadString("General", "E", ""), "5");

  Write(twice);
  ASSERT_TRUE(file.DeleteSection("General"));
  EXPECT_EQ(Text(), "[LabFarm]\nC=3\n");
  for (const char* name : {"A", "B", "D"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(file.ReadString("General", name, "gone"), "gone");
  }
}

// Sets or clears an environment variable for the life of a scope.
class ScopedEnvironment {
public:
  ScopedEnvironment(const char* name, const char* value) : m_name(name) {
    // The old value is copied into a string because the pointer from getenv may become invalid
    // once setenv changes the variable. An empty optional records that the variable was unset,
    // which differs from set but empty.
    if (const char* previous = std::getenv(name))
      m_previous = previous;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnvironment() { m_previous ? ::setenv(m_name, m_previous->c_str(), 1) : ::unsetenv(m_name); }

private:
  // Kept as a pointer and used again in the destructor, so the name must outlive the object; the
  // tests pass literals.
  const char* m_name;
  std::optional<std::string> m_previous;
};

TEST_F(SettingsFileTest, UserSettingsPathFollowsTheEnvironment) {
  {
    ScopedEnvironment settings("ZELKOR_SETTINGS", "/tmp/explicit.ini");
    EXPECT_EQ(SettingsFile::UserSettingsPath("Zelkor", "Zelkor Common"), "/tmp/explicit.ini");
  }
  // ZELKOR_SETTINGS is used verbatim and wins over the rest, so it is cleared here in case the
  // test run inherited one. Next comes XDG_CONFIG_HOME, then .config below HOME.
  ScopedEnvironment settings("ZELKOR_SETTINGS", nullptr);
  {
    ScopedEnvironment xdg("XDG_CONFIG_HOME", "/tmp/xdg");
    EXPECT_EQ(SettingsFile::UserSettingsPath("Zelkor", "Zelkor Common"), "/tmp/xdg/Zelkor/Zelkor Common.ini");
  }
  ScopedEnvironment xdg("XDG_CONFIG_HOME", nullptr);
  ScopedEnvironment home("HOME", "/home/u");
  EXPECT_EQ(SettingsFile::UserSettingsPath("Zelkor", "Zelkor Common"), "/home/u/.config/Zelkor/Zelkor Common.ini");
}

} // namespace
} // namespace zelkor
