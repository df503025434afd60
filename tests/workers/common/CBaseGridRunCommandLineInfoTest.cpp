/*
 * Checks how a worker's command line is split into positional arguments, up to the eleventh, and
 * keywords from the twelfth on. Each case parses into a new object, so a value not given shows its
 * default. The number cases pin down how text that is not a plain number is read.
 */
#include "workers/common/CBaseGridRunCommandLineInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelkor {
namespace {

// The arguments start with the version: the program's name is not among them.
CBaseGridRunCommandLineInfo Parse(const std::vector<const char*>& arguments) {
  CBaseGridRunCommandLineInfo info;
  info.ParseArguments(arguments);
  return info;
}

// Eleven arguments, which fill the positional places. The -1 and the file name with a leading dash
// show that a dash makes no option here.
const std::vector<const char*> kFullLine = {"27.19.01", "1", "/tmp/r.txt", "-1", "6", "0", "3", "2", "1",
                                            "/data/cache.bin", "-desc.txt"};

TEST(GridRunCommandLine, PositionalArgumentsAreTakenAsGiven) {
  const auto info = Parse(kFullLine);
  EXPECT_EQ(info.m_version, "27.19.01");
  EXPECT_EQ(info.m_debugFlag, 1);
  EXPECT_EQ(info.m_taskResult, "/tmp/r.txt");
  EXPECT_EQ(info.m_taskID, -1);
  EXPECT_EQ(info.m_taskSubCount, 6);
  EXPECT_EQ(info.m_taskSubMode, 0);
  EXPECT_EQ(info.m_taskSubArraySize, 3);
  EXPECT_EQ(info.m_gridJobCount, 2);
  EXPECT_EQ(info.m_gridJobIndex, 1);
  EXPECT_EQ(info.m_bitStringCache, "/data/cache.bin");
  EXPECT_EQ(info.m_taskDescription, "-desc.txt");
  EXPECT_EQ(info.m_argumentCount, 11);
  // A space follows each argument, the last one included.
  EXPECT_EQ(info.m_cmdLine, "27.19.01 1 /tmp/r.txt -1 6 0 3 2 1 /data/cache.bin -desc.txt ");
  EXPECT_FALSE(info.m_poolerNotification);
  EXPECT_EQ(info.m_jobID, -1);
  EXPECT_TRUE(info.m_quiet);
  EXPECT_TRUE(info.m_noProgress);
  EXPECT_EQ(info.m_generationTimeLimit, 0u);
}

TEST(GridRunCommandLine, OnlyTheVersionLeavesEveryJobParameterAtItsDefault) {
  const auto info = Parse({"27.19.01"});
  EXPECT_EQ(info.m_version, "27.19.01");
  EXPECT_EQ(info.m_debugFlag, 0);
  EXPECT_EQ(info.m_taskResult, "");
  // A missing number is -1, unlike a text without digits, which reads as 0; the debug flag and the
  // pooler's process ID start at 0.
  for (const int32_t value : {info.m_taskID, info.m_taskSubCount, info.m_taskSubMode, info.m_taskSubArraySize,
                              info.m_gridJobCount, info.m_gridJobIndex, info.m_jobID})
    EXPECT_EQ(value, -1);
  EXPECT_FALSE(info.m_poolerNotification);
  EXPECT_EQ(info.m_poolerPID, 0);
}

TEST(GridRunCommandLine, NumbersReadLikeAtol) {
  struct Case {
    const char* text;
    int32_t number;
    uint8_t debugFlag; // the same text as argument 2
  };
  // Reading stops at the first character that is no digit, and a number out of range is clamped to
  // the 32-bit limits. The debug flag keeps the low eight bits of the result: -5 gives 251, 257
  // gives 1, and the clamped maximum gives 255.
  const Case cases[] = {
      {"12", 12, 12},          {"abc", 0, 0},       {"", 0, 0},          {"  -5x", -5, 251},
      {"+7", 7, 7},            {"256", 256, 0},     {"257", 257, 1},     {"99999999999", 2147483647, 255},
      {"-99999999999", -2147483647 - 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingNumber(c.text), c.number);
    // The same text stands in the second place, for the flag, and in the fifth, for a full number.
    const auto info = Parse({"v", c.text, "r", "1", c.text});
    EXPECT_EQ(info.m_debugFlag, c.debugFlag);
    EXPECT_EQ(info.m_taskSubCount, c.number);
  }
}

TEST(GridRunCommandLine, KeywordsFromTheTwelfthArgumentOn) {
  struct Case {
    std::vector<const char*> extra;
    bool notification;
    int32_t poolerPID;
    int32_t jobID;
    std::string gridRun = "";
  };
  // One leading slash or dash is accepted and case is ignored, but two dashes are not, and unknown
  // keywords are passed over. A keyword without a number still turns the notification on, with
  // process ID 0. The text after GridRun keeps its case.
  const Case cases[] = {
      {{"DAZodiRizaduPID:4242"}, true, 4242, -1},
      {{"/DAZodiRizaduPID:123"}, true, 123, -1},
      {{"-dazodirizadupid:123"}, true, 123, -1},
      {{"JobID:7"}, false, 0, 7},
      {{"/jobid:7", "DAZodiRizaduPID:9"}, true, 9, 7},
      {{"Quiet", "TaskID:5", "--JobID:3", "PID:4"}, false, 0, -1},
      {{"DAZodiRizaduPID:"}, true, 0, -1},
      {{"GridRun:0f3a9c", "JobID:2"}, false, 0, 2, "0f3a9c"},
      {{"gridrun:Ab"}, false, 0, -1, "Ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra.front());
    // The full line takes the first eleven places, so the extra arguments begin at the twelfth.
    std::vector<const char*> arguments = kFullLine;
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const auto info = Parse(arguments);
    EXPECT_EQ(info.m_poolerNotification, c.notification);
    EXPECT_EQ(info.m_poolerPID, c.poolerPID);
    EXPECT_EQ(info.m_jobID, c.jobID);
    EXPECT_EQ(info.m_gridRun, c.gridRun);
    // TaskID is no keyword: the value from the fourth place stays.
    EXPECT_EQ(info.m_taskID, -1);
  }

  // Before the twelfth argument a keyword is only a positional text.
  const auto early = Parse({"v", "0", "DAZodiRizaduPID:5", "JobID:3"});
  EXPECT_EQ(early.m_taskResult, "DAZodiRizaduPID:5");
  // JobID:3 stands in the fourth place, so it is read as the task's number, and a text that starts
  // with a letter gives 0.
  EXPECT_EQ(early.m_taskID, 0);
  EXPECT_FALSE(early.m_poolerNotification);
}

} // namespace
} // namespace zelkor
