/*
 * Checks how a help topic table is read from a tab-separated text file, and how the path of that
 * file follows from a program name. The fixture moves each test into a temporary folder and resets
 * the process-wide load options before and after it, so no setting leaks into the next test. A
 * test writes its text with WriteHelp, loads it into m_topics, and then looks at the sorted
 * entries or at the messages captured from stderr.
 */
#include "core/dialogs/CQZHelpTopic.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/process/LoadOptions.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

class CQZHelpTopicTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_previous = std::filesystem::current_path();
    // The working directory belongs to the whole process, so the old one is saved first and put
    // back in TearDown, before the fixture and its temporary folder are destroyed.
    std::filesystem::current_path(m_dir.Path());
    LoadOptions::Current() = {};
  }
  void TearDown() override {
    std::filesystem::current_path(m_previous);
    LoadOptions::Current() = {};
  }

  std::string WriteHelp(const std::string& text) {
    std::string path = m_dir.File("topics.hlp.txt");
    // Binary mode keeps the \r\n pairs as given. The unnamed stream is destroyed at the end of the
    // statement, so the file is flushed and closed before a test loads it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  test::TempDir m_dir;
  std::filesystem::path m_previous;
  CSortQZHelpTopicArray m_topics;
};

TEST_F(CQZHelpTopicTest, HelpFileOfAProgramDropsItsFinal64) {
  EXPECT_EQ(CSortQZHelpTopicArray::HelpFilePath("/opt/z/", "QZMtbImporter"), "/opt/z/Help/QZMtbImporter.hlp.txt");
  EXPECT_EQ(CSortQZHelpTopicArray::HelpFilePath("/opt/z/", "QZMtbImporter64"), "/opt/z/Help/QZMtbImporter.hlp.txt");
  EXPECT_EQ(CSortQZHelpTopicArray::HelpFilePath("/opt/z/", "QZMtbImporter64.exe"), "/opt/z/Help/QZMtbImporter.hlp.txt");
}

TEST_F(CQZHelpTopicTest, ReadsTopicsInKeyOrderSkippingHeaderCommentsAndBlanks) {
  // Eight lines give five topics: a line with just a key is kept with empty fields, and a fifth
  // field is ignored.
  std::string path = WriteHelp("Key\tTopic\tFile\tAnchor\r\n"
                               "; comment\r\n"
                               "\r\n"
                               "beta\tB\tb.html\r\n"
                               "gamma\r\n"
                               "Alpha\tA1\ta.html\tx\tignored\r\n"
                               "alpha\tA2\r\n"
                               "Gamma\tG2\r\n");
  ASSERT_TRUE(m_topics.LoadHelpTopics(path));
  ASSERT_EQ(m_topics.GetSize(), 5);
  // Keys equal but for case are both kept, the later one first.
  EXPECT_EQ(m_topics[0]->Key(), "alpha");
  EXPECT_EQ(m_topics[0]->Second(), "A2");
  EXPECT_EQ(m_topics[0]->Third(), "");
  EXPECT_EQ(m_topics[1]->Key(), "Alpha");
  EXPECT_EQ(m_topics[1]->Fourth(), "x");
  EXPECT_EQ(m_topics[2]->Key(), "beta");
  EXPECT_EQ(m_topics[2]->Third(), "b.html");
  EXPECT_EQ(m_topics[3]->Key(), "Gamma");
  EXPECT_EQ(m_topics[4]->Key(), "gamma");
  EXPECT_EQ(m_topics[4]->Second(), "");
}

TEST_F(CQZHelpTopicTest, HeaderOnlyIsAnEmptyTable) {
  ASSERT_TRUE(m_topics.LoadHelpTopics(WriteHelp("Key\tTopic\n")));
  EXPECT_EQ(m_topics.GetSize(), 0);
}

TEST_F(CQZHelpTopicTest, MissingOrEmptyFileFailsWithItsMessage) {
  struct Case {
    std::string m_path;
    const char* m_message;
  };
  const Case cases[] = {
      {WriteHelp(""), "Help file is empty '"},
      {m_dir.File("none.hlp.txt"), "Help file not found '"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.m_message);
    // With a stale topic in the table, the size of 0 below shows that a failed load also empties
    // it.
    m_topics.Insert(std::make_unique<CQZHelpTopic>("old", "", "", ""));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_topics.LoadHelpTopics(entry.m_path));
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find(std::string(entry.m_message) + entry.m_path + "'!"), std::string::npos);
    EXPECT_EQ(m_topics.GetSize(), 0);
  }
}

TEST_F(CQZHelpTopicTest, QuietShowsNothing) {
  LoadOptions::Current().Quiet = true;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(m_topics.LoadHelpTopics(m_dir.File("none.hlp.txt")));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace zelkor
