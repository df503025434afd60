/*
 * Checks how command line arguments turn into fields. ClassifyArgument first decides whether an
 * argument is a switch or a positional value and strips the switch character; ParseCommandLine
 * then sets the matching fields, and a positional value becomes the file name. The switch table
 * compares a parsed object with a default one changed by the case, which also catches fields set
 * by mistake. Further tests cover the recorded argument lists, the classification alone and the
 * prefix helper for derived values.
 */
#include "core/process/CQZBaseCommandLineInfo.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace zelkor {
namespace {

CQZBaseCommandLineInfo Parse(std::initializer_list<const char*> parameters) {
  // The first element stands for the program name, which the parser skips: it shows up in none of
  // the recorded lists.
  std::vector<const char*> arguments{"QZMtbImporter"};
  arguments.insert(arguments.end(), parameters);
  CQZBaseCommandLineInfo info;
  info.ParseCommandLine(arguments);
  return info;
}

// The parameters of a case and the fields they set; every other field must
// keep its start value.
struct SwitchCase {
  std::vector<const char*> m_parameters;
  // A plain function pointer is enough, because the lambdas in the table capture nothing and so
  // convert to it.
  void (*m_expect)(CQZBaseCommandLineInfo& expected);
};

using Info = CQZBaseCommandLineInfo;

TEST(CQZBaseCommandLineInfoTest, CommonSwitches) {
  // Switch names ignore case and take their value after a colon or an equals sign; of a repeated
  // switch the last value wins. A given flag keeps /DSN: with no value apart from no switch at
  // all. Numbers are read up to the first character that does not fit, so 12abc gives 12 and abc
  // gives 0, and 99999999999 is held at INT32_MAX. An unknown switch such as /QuietMode changes
  // none of the compared fields.
  const std::vector<SwitchCase> cases{
      {{"/dsn:Mine"}, [](Info& e) { e.m_dsnGiven = true, e.m_dsn = "Mine"; }},
      {{"-DSN=Mine"}, [](Info& e) { e.m_dsnGiven = true, e.m_dsn = "Mine"; }},
      {{"/DSN:A", "/DSN:B"}, [](Info& e) { e.m_dsnGiven = true, e.m_dsn = "B"; }},
      {{"/DSN:"}, [](Info& e) { e.m_dsnGiven = true; }},
      {{"/DSN:/srv/data base"}, [](Info& e) { e.m_dsnGiven = true, e.m_dsn = "/srv/data base"; }},
      {{"/ODBCConnectionString=DRIVER=SQLite3;Database=/tmp/m.db"},
       [](Info& e) {
         e.m_connectionString = "DRIVER=SQLite3;Database=/tmp/m.db";
         e.m_connectionStringGiven = true;
       }},
      {{"/Quiet"}, [](Info& e) { e.m_quiet = true; }},
      {{"/quiet"}, [](Info& e) { e.m_quiet = true; }},
      {{"/QuietMode"}, [](Info&) {}},
      {{"Quiet"}, [](Info& e) { e.m_fileName = "Quiet"; }},
      {{"-NoProgress", "/activitylog"}, [](Info& e) { e.m_noProgress = e.m_activityLog = true; }},
      {{"/QZAdminAdvancedMode"}, [](Info& e) { e.m_adminAdvancedMode = true; }},
      {{"/TaskID:42"}, [](Info& e) { e.m_taskId = 42, e.m_taskIdGiven = true; }},
      {{"/TaskID:abc"}, [](Info& e) { e.m_taskId = 0, e.m_taskIdGiven = true; }},
      {{"/TaskID:"}, [](Info& e) { e.m_taskId = 0, e.m_taskIdGiven = true; }},
      {{"/TaskID:12abc"}, [](Info& e) { e.m_taskId = 12, e.m_taskIdGiven = true; }},
      {{"/TaskID:99999999999"}, [](Info& e) { e.m_taskId = INT32_MAX, e.m_taskIdGiven = true; }},
      {{"-HypoID:-7"}, [](Info& e) { e.m_hypoId = -7, e.m_hypoIdGiven = true; }},
      {{"/TaskName:Úloha č. 1"}, [](Info& e) { e.m_taskName = "Úloha č. 1", e.m_taskNameGiven = true; }},
      {{"/AppLog:err.dat", "/TimeLog:"}, [](Info& e) { e.m_appLogFileName = "err.dat", e.m_timeLogRequested = true; }},
      {{"/TimeLog:/var/log/t.dat"},
       [](Info& e) { e.m_timeLogFileName = "/var/log/t.dat", e.m_timeLogRequested = true; }},
      // A number after '-' and a path after '/' are positional values.
      {{"-1", "/Quiet"}, [](Info& e) { e.m_quiet = true, e.m_fileName = "-1"; }},
      {{"/home/u/a.xml"}, [](Info& e) { e.m_fileName = "/home/u/a.xml"; }},
      {{"/Input:/data/a.xml", "b.xml"}, [](Info& e) { e.m_fileName = "b.xml"; }},
  };
  for (const SwitchCase& entry : cases) {
    std::string label;
    for (const char* parameter : entry.m_parameters)
      label.append(parameter).push_back(' ');
    SCOPED_TRACE(label);
    Info info;
    std::vector<const char*> arguments{"QZMtbImporter"};
    arguments.insert(arguments.end(), entry.m_parameters.begin(), entry.m_parameters.end());
    info.ParseCommandLine(arguments);
    // Starts from the defaults and receives just the changes the case names. A new field needs its
    // own comparison below, or a switch that sets it wrongly goes unnoticed.
    Info expected;
    entry.m_expect(expected);
    EXPECT_EQ(info.m_dsnGiven, expected.m_dsnGiven);
    EXPECT_EQ(info.m_dsn, expected.m_dsn);
    EXPECT_EQ(info.m_connectionString, expected.m_connectionString);
    EXPECT_EQ(info.m_connectionStringGiven, expected.m_connectionStringGiven);
    EXPECT_EQ(info.m_taskId, expected.m_taskId);
    EXPECT_EQ(info.m_taskIdGiven, expected.m_taskIdGiven);
    EXPECT_EQ(info.m_taskName, expected.m_taskName);
    EXPECT_EQ(info.m_taskNameGiven, expected.m_taskNameGiven);
    EXPECT_EQ(info.m_hypoId, expected.m_hypoId);
    EXPECT_EQ(info.m_hypoIdGiven, expected.m_hypoIdGiven);
    EXPECT_EQ(info.m_adminAdvancedMode, expected.m_adminAdvancedMode);
    EXPECT_EQ(info.m_quiet, expected.m_quiet);
    EXPECT_EQ(info.m_noProgress, expected.m_noProgress);
    EXPECT_EQ(info.m_activityLog, expected.m_activityLog);
    EXPECT_EQ(info.m_appLogFileName, expected.m_appLogFileName);
    EXPECT_EQ(info.m_timeLogFileName, expected.m_timeLogFileName);
    EXPECT_EQ(info.m_timeLogRequested, expected.m_timeLogRequested);
    EXPECT_EQ(info.m_fileName, expected.m_fileName);
  }
}

TEST(CQZBaseCommandLineInfoTest, KeepsEveryParameterStrippedAndRaw) {
  CQZBaseCommandLineInfo info = Parse({"/Quiet", "x", "-1", "/home/u/a.xml", "-DSN=Mine"});
  // Each stripped text is followed by a space, the last one too. The number and the path are
  // positional, so they keep their first character.
  EXPECT_EQ(info.m_wholeLine, "Quiet x -1 /home/u/a.xml DSN=Mine ");
  EXPECT_EQ(info.m_allParams, (std::vector<std::string>{"Quiet", "x", "-1", "/home/u/a.xml", "DSN=Mine"}));
  EXPECT_EQ(info.m_rawArguments, (std::vector<std::string>{"/Quiet", "x", "-1", "/home/u/a.xml", "-DSN=Mine"}));
}

TEST(CQZBaseCommandLineInfoTest, ClassifiesSwitchCharacters) {
  struct Case {
    const char* m_argument;
    const char* m_text;
    bool m_isFlag;
  };
  // After a dash, a complete number is a value: -2.5 stays whole, but -1x is a switch named 1x.
  // After a slash, what comes first decides: in /a/b:c a second slash precedes the colon, so it is
  // a path, while in /Input:/data/a.xml the colon precedes it, so it is a switch. A lone dash is a
  // switch with empty text.
  const Case cases[] = {
      {"-1", "-1", false},
      {"-2.5", "-2.5", false},
      {"-1x", "1x", true},
      {"-", "", true},
      {"/Quiet", "Quiet", true},
      {"/Input:/data/a.xml", "Input:/data/a.xml", true},
      {"/Alias=/a/b", "Alias=/a/b", true},
      {"/home/u/a.xml", "/home/u/a.xml", false},
      {"/a/b:c", "/a/b:c", false},
      {"plain", "plain", false},
      {"", "", false},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.m_argument);
    CommandLineParam param = ClassifyArgument(entry.m_argument);
    EXPECT_EQ(param.m_text, entry.m_text);
    EXPECT_EQ(param.m_isFlag, entry.m_isFlag);
  }
}

TEST(CQZBaseCommandLineInfoTest, ParseValueSwitchTakesTheRestOrLeavesTheValue) {
  // The starting text tells the two outcomes apart: a prefix that does not match leaves it alone,
  // while a match with nothing behind it overwrites it with an empty string.
  std::string value = "old";
  EXPECT_FALSE(CQZBaseCommandLineInfo::ParseValueSwitch("Output:x", "Input:", value));
  EXPECT_EQ(value, "old");
  EXPECT_TRUE(CQZBaseCommandLineInfo::ParseValueSwitch("input:a.xml", "Input:", value));
  EXPECT_EQ(value, "a.xml");
  EXPECT_TRUE(CQZBaseCommandLineInfo::ParseValueSwitch("Input:", "Input:", value));
  EXPECT_EQ(value, "");
  EXPECT_EQ(StringMidFrom("abc", 1), "bc");
  EXPECT_EQ(StringMidFrom("abc", 3), "");
  // A start beyond the end gives an empty string, where std::string::substr would throw
  // std::out_of_range for position 7 of a three-character text.
  EXPECT_EQ(StringMidFrom("abc", 7), "");
}

} // namespace
} // namespace zelkor
