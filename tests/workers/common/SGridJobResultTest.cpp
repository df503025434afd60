/*
 * Checks the text form of a grid job's result: the header that goes in front of the table
 * sections, the file around it, and the log lines that are later searched for messages, the run's
 * echo and a failure reason. The file tests write through WriteJobResultHeaderOnly or
 * WriteJobResultFile into a fresh temporary folder, then compare the bytes or parse them again
 * with ReadSections. Reading is sequential: the header sections come off first and leave the file
 * at the first table. The log tests need no file and work on an SGridJobResult in memory.
 */
#include "workers/common/SGridJobResult.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/CExtStdioFile.h"
#include "db/TextDump.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

class JobResultFile : public ::testing::Test {
protected:
  // The names in the folder, to see that no temporary file is left.
  std::vector<std::string> Names() const {
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    // Subfolders are listed too.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  test::TempDir m_dir;
};

// The six header values are job index, status, interrupted flag, low and high 32 bits of the
// verification count, and time in milliseconds. A fresh result has index -1.
TEST_F(JobResultFile, HeaderSectionsByCase) {
  struct Case {
    const char* name;
    SGridJobResult result;
    std::string text;
  };
  SGridJobResult big;
  big.m_jobIndex = 2;
  // The sum is 2^32 + 2 + 3 = 2^32 + 5, written as low half 5 and high half 1. The times give 40 +
  // 2 = 42, and one interrupted part is enough to set the flag for the whole job.
  big.AddTotals(false, (uint64_t{1} << 32) + 2, 40);
  big.AddTotals(true, 3, 2);
  // Times past the largest value are held there.
  SGridJobResult longJob;
  longJob.AddTotals(false, 1, INT32_MAX - 5);
  longJob.AddTotals(false, 1, 10);
  // A negative time must not pull the held value down: plain addition would leave 2147483640 here.
  // The verification still counts, which makes 3.
  longJob.AddTotals(false, 1, -7);
  SGridJobResult logged;
  logged.m_status = -4;
  logged.AddLog("a, b, c");
  // CR LF counts as one break, so this message becomes four "#" lines with no empty one between
  // them. The empty message still gets its own bare "#".
  logged.AddLog("two\nlines\r\nand\rthree");
  logged.AddLog("");
  const Case cases[] = {
      {"fresh", SGridJobResult{}, "[SubInfo]\n-1,0,0,0,0,0\n\n"},
      {"carry into the high half", big, "[SubInfo]\n2,0,1,5,1,42\n\n"},
      {"time held at its largest value", longJob, "[SubInfo]\n-1,0,0,3,0,2147483647\n\n"},
      {"log lines", logged, "[SubInfo]\n-1,-4,0,0,0,0\n[SubLog]\n#a, b, c\n#two\n#lines\n#and\n#three\n#\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = m_dir.File("r.txt");
    // The cases share one path, so from the second case on each write also has to replace an
    // existing file completely.
    ASSERT_TRUE(WriteJobResultHeaderOnly(c.result, path));
    EXPECT_EQ(test::ReadFileText(path), c.text);
    ASSERT_TRUE(WriteJobResultFile(path, c.result, [](CExtStdioFile& file) { return file.WriteString("T: 0\n\n"); }));
    EXPECT_EQ(test::ReadFileText(path), c.text + "T: 0\n\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"r.txt"});
    // Read back (with CR LF too), the file stays at the first table section.
    for (const bool crlf : {false, true}) {
      std::string text = c.text + "T: 0\n";
      // The insert moves the newline to at + 1, so the search resumes at at + 2; a smaller step
      // would find the same newline again without end. With crlf false the loop ends before its
      // first search.
      for (size_t at = 0; crlf && (at = text.find('\n', at)) != std::string::npos; at += 2)
        text.insert(at, "\r");
      CExtStdioFile file;
      ASSERT_TRUE(file.OpenBytes(text));
      SGridJobResult read;
      ASSERT_TRUE(read.ReadSections(file));
      EXPECT_EQ(read.m_status, c.result.m_status);
      EXPECT_EQ(read.m_verifications, c.result.m_verifications);
      EXPECT_EQ(read.m_generationTimeMs, c.result.m_generationTimeMs);
      EXPECT_EQ(read.m_interrupted, c.result.m_interrupted);
      std::string line;
      // ReadSections has to consume the blank line that closes the header, or this read would
      // return an empty line instead of the table's.
      ASSERT_TRUE(file.ReadString(line));
      EXPECT_EQ(line, "T: 0");
    }
  }
}

// A cut or garbled header is never taken for a job's status.
TEST_F(JobResultFile, ReadingRefusesABrokenHeader) {
  for (const char* text :
       {"", "[SubInfo]\n", "[SubInfo]\n1,0,0,0,0\n\n", "[SubInfo]\n1,0,0,0,0,x\n\n", "[SubInfo]\n1,0,0,0,0,0,0\n\n",
        "[SubInfo]\n1,0,0,0,0,0\n", "[SubInfo]\n1,0,0,0,0,0\nT: 0\n", "[SubInfo]\n1,0,0,0,0,0\n[SubLog]\n#a\n",
        "[SubInfo]\n1,,0,0,0,0\n\n", "[Other]\n1,0,0,0,0,0\n\n"}) {
    // The header needs its own section name, exactly six whole numbers and a closing blank line.
    // Five or seven values, an empty one, or a table or end of file where the blank line belongs
    // all make the read fail.
    SCOPED_TRACE(text);
    CExtStdioFile file;
    ASSERT_TRUE(file.OpenBytes(text));
    SGridJobResult read;
    EXPECT_FALSE(read.ReadSections(file));
  }
}

TEST_F(JobResultFile, AnEmptyPathWritesTheDefaultFileInTheWorkingDirectory) {
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(m_dir.Path());
  SGridJobResult result;
  result.m_status = -1;
  const bool written = WriteJobResultHeaderOnly(result, "");
  // The working directory belongs to the whole process, so it is restored before the assertion,
  // which would leave the test at once on failure.
  std::filesystem::current_path(before);
  ASSERT_TRUE(written);
  EXPECT_EQ(test::ReadFileText(m_dir.Path() / "TaskResult.txt"), "[SubInfo]\n-1,-1,0,0,0,0\n\n");
}

// A file is whole or absent: a failing table writer, or a path that cannot
// be written, leaves nothing under the name, not even an earlier run's file.
TEST_F(JobResultFile, FailuresLeaveNoFileBehind) {
  const std::string path = m_dir.File("r.txt");
  // This stands in for an earlier run's file, which the failed write below must also remove.
  ASSERT_TRUE(WriteJobResultHeaderOnly(SGridJobResult{}, path));
  {
    test::ErrorLogWatch watch;
    EXPECT_FALSE(WriteJobResultFile(path, SGridJobResult{}, [](CExtStdioFile& file) {
      // The line itself is written successfully; the false returned afterwards is what makes the
      // whole write fail.
      EXPECT_TRUE(file.WriteString("tiHypothesis: 3\n"));
      return false;
    }));
    EXPECT_NE(watch.NewText().find("'" + path + "'"), std::string::npos) << watch.NewText();
  }
  EXPECT_TRUE(Names().empty());

  const std::string unwritable = m_dir.File("missing/r.txt");
  test::ErrorLogWatch watch;
  EXPECT_FALSE(WriteJobResultHeaderOnly(SGridJobResult{}, unwritable));
  EXPECT_NE(watch.NewText().find("'" + unwritable + "'"), std::string::npos) << watch.NewText();
  // The listing would also show a "missing" folder, so this proves that the writer does not create
  // parent folders.
  EXPECT_TRUE(Names().empty());
}

// A record far longer than 32,766 characters goes into the file whole, and
// the section reads back.
TEST_F(JobResultFile, LongRecordsAreNeverCut) {
  const std::string path = m_dir.File("r.txt");
  const std::string record = "1," + std::string(100000, 'x') + ",2";
  ASSERT_TRUE(WriteJobResultFile(path, SGridJobResult{}, [&](CExtStdioFile& file) {
    return file.WriteString(FormatSectionHeader("tiHypothesis", 1) + "\n" + record + "\n\n");
  }));
  CExtStdioFile file;
  ASSERT_TRUE(file.Open(path, CExtStdioFile::Mode::Read));
  std::string line;
  // Skips the header sections; rfind with position 0 matches only at the start of a line.
  while (file.ReadString(line) && line.rfind("tiHypothesis", 0) != 0) {
  }
  std::string table;
  int32_t count = 0;
  ASSERT_TRUE(ParseSectionHeader(line, table, count));
  EXPECT_EQ(count, 1);
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, record);
}

// The lines the pooler recognises in a job's log: the task's messages,
// each once and on one line whatever breaks they hold, and the run's echo,
// read back as written.
TEST(JobLogLines, GenerationMessagesAndTheRunEchoReadBack) {
  SGridJobResult result;
  result.AddLog(" paramInfo: TaskID:7");
  result.AddGenerationMsg("Too many hypotheses found!; later");
  result.AddGenerationMsg("two\r\nlines\rand\nmore");
  result.AddGenerationMsg("Too many hypotheses found!; later");
  const GridRunEcho echo{"0f3a", 8, 0, 6, 4, 2};
  result.AddLog(echo.LogLine());
  EXPECT_EQ(echo.LogLine(), "GridRun: 0f3a TaskSubCount:8 TaskSubMode:0 TaskSubArraySize:6 GridJobCount:4 GridJobIndex:2");
  EXPECT_EQ(result.m_log.size(), 4u);
  // Index 2 is the second distinct message, since the repeated first one was not added again. Each
  // kind of break turns into "||".
  EXPECT_EQ(result.m_log[2], "GenerationMsg: two||lines||and||more");
  // "||" reads back as CR LF whatever the break was, so a lone CR or LF does not keep its original
  // form.
  EXPECT_EQ(result.GenerationMessages(),
            (std::vector<std::string>{"Too many hypotheses found!; later", "two\r\nlines\r\nand\r\nmore"}));
  ASSERT_TRUE(result.RunEcho().has_value());
  EXPECT_EQ(*result.RunEcho(), echo);
  // An echo that is not whole is none.
  for (const char* line :
       {"GridRun:  TaskSubCount:8 TaskSubMode:0 TaskSubArraySize:6 GridJobCount:4 GridJobIndex:2",
        "GridRun: 0f3a TaskSubCount:8 TaskSubMode:0 TaskSubArraySize:6 GridJobCount:4",
        "GridRun: 0f3a TaskSubCount:8 TaskSubMode:0 TaskSubArraySize:6x GridJobCount:4 GridJobIndex:2",
        "GridRun: 0f3a TaskSubCount:8 TaskSubMode:0 TaskSubArraySize:6 GridJobCount:4 GridJobIndex:2 more",
        "GridRun: 0f3a TaskSubMode:0 TaskSubCount:8 TaskSubArraySize:6 GridJobCount:4 GridJobIndex:2"}) {
    SCOPED_TRACE(line);
    // In turn: an empty first value, a missing last field, a number with a trailing letter, extra
    // text at the end, and two fields swapped. The order of the fields is therefore part of the
    // format.
    EXPECT_FALSE(GridRunEcho::FromLogLine(line).has_value());
  }
}

// Why a job failed, as its log says.
TEST(JobLogLines, TheFailureReasonIsTheRuntimesLineElseTheLastMessage) {
  const struct {
    const char* name;
    std::vector<std::string> log;
    std::string reason;
  } cases[] = {
      {"nothing", {}, ""},
      {"progress and the echo only", {" paramInfo: x", "    SubTaskInfo: TaskSubIndex: 1", "GridRun: m"}, ""},
      {"the runtime's line", {" paramInfo: x", "GridRun: m", "DFGridRun::OnNewDocument() - No task", "Error - no results!"},
       "DFGridRun::OnNewDocument() - No task"},
      {"the last message", {"GenerationMsg: first", "GenerationMsg: two||lines"}, "two; lines"},
      {"the runtime's line before messages", {"GenerationMsg: noted", "The division has no sub-task 4"},
       "The division has no sub-task 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SGridJobResult result;
    // The log is set directly, so its lines stay exactly as given, prefixes included.
    result.m_log = c.log;
    // The closing "Error - no results!" is passed over for the more specific line before it. A
    // message is used only when there is no runtime line, and then the last one counts, with "||"
    // shown as "; ".
    EXPECT_EQ(result.FailureReason(), c.reason);
  }
}

} // namespace
} // namespace zelkor
