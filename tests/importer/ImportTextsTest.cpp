// The import's texts and flags and the importer's command line, without a
// database.
#include "importer/ImportTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "importer/CAppCommandLineInfo.h"

namespace zelkor {
namespace {

// Each placeholder takes the next value in order. When the values run out, %s becomes empty and %d
// becomes 0, so "50%d" without values gives "500"; a spare value is dropped, and a % that starts
// no placeholder is copied. A value that itself holds "%s%d%n%%" must come out unchanged.
TEST(FormatImportText, FillsPlaceholdersInOrderAndNeverInterpretsValues) {
  const struct {
    const char* format;
    std::vector<std::string> values;
    const char* text;
  } kCases[] = {
      {"(General.001) Error reading the import file '%s'",
       {"a.xml"},
       "(General.001) Error reading the import file 'a.xml'"},
      {"column '%s' not found in the table '%s'", {"c", "t"}, "column 'c' not found in the table 't'"},
      {"column '%s' not found in the table '%s'", {"c"}, "column 'c' not found in the table ''"},
      {"no values", {"spare"}, "no values"},
      {"'%s'", {"%s%d%n%%"}, "'%s%d%n%%'"},
      {"100% of '%s'", {"x"}, "100% of 'x'"},
      {"%s%s", {}, ""},
      {"type name (%s, %d, %s)", {"x", "7"}, "type name (x, 7, )"},
      {"(%s, %d)", {"x"}, "(x, 0)"},
      {"50%d", {}, "500"},
      {"ends in %", {"x"}, "ends in %"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.format);
    // The views borrow the strings in c.values, which outlive the loop body.
    std::vector<std::string_view> views(c.values.begin(), c.values.end());
    std::string text;
    // A braced list has its length fixed in the source, so each number of values needs its own
    // call. The default passes the first two only; a case with three values needs a new branch.
    switch (views.size()) {
      case 0: text = FormatImportText(c.format); break;
      case 1: text = FormatImportText(c.format, {views[0]}); break;
      default: text = FormatImportText(c.format, {views[0], views[1]}); break;
    }
    EXPECT_EQ(text, c.text);
  }
}

// The whole text has to match apart from case: nothing is trimmed, so " Yes" and "Yes " are false,
// and "Y", "1" and "true" are no synonyms.
TEST(ParseYesNo, OnlyYesInAnyCaseIsTrue) {
  for (const char* yes : {"Yes", "yes", "YES", "yEs"})
    EXPECT_TRUE(ParseYesNo(yes)) << yes;
  for (const char* no : {"No", "", "true", "1", " Yes", "Yes ", "Y"})
    EXPECT_FALSE(ParseYesNo(no)) << no;
}

// Digit for digit, however far the point moves; a text that is no PMML
// number is none, and no text of more than 10000 digits is made.
TEST(PlainDecimalText, WritesTheNumberOfAnExponentWithoutIt) {
  // The exponent moves the point: 12345e-2 goes two places left to 123.45, and 1.5e-3 is padded to
  // 0.0015. Outer blanks, a plus sign, needless zeros and the sign of a zero disappear. 1e10001
  // would need 10002 digits and is refused.
  const struct {
    const char* text;
    const char* plain; // null: not a number
  } kCases[] = {
      {"2.1e1", "21"},     {"2.5E1", "25"},   {" 2.5E+1 ", "25"},  {"1e10", "10000000000"}, {"-2.5e-1", "-0.25"},
      {".5e1", "5"},       {"+7", "7"},       {"007.50", "7.5"},   {"-0e3", "0"},           {"1.5e-3", "0.0015"},
      {"12345e-2", "123.45"}, {"1e", nullptr}, {"e5", nullptr},     {"1e5x", nullptr},       {"0x10", nullptr},
      {"1,5", nullptr},    {"", nullptr},     {"inf", nullptr},    {"1e10001", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string plain;
    const bool read = PlainDecimalText(c.text, plain);
    EXPECT_EQ(read, c.plain != nullptr);
    // A null plain must not reach the comparison, since a std::string cannot be compared with a
    // null pointer.
    if (read && c.plain != nullptr)
      EXPECT_EQ(plain, c.plain);
  }
  std::string plain;
  // 301 digits are within the limit but far beyond any built-in integer, so the zeros have to be
  // written as text.
  ASSERT_TRUE(PlainDecimalText("1e300", plain));
  EXPECT_EQ(plain, "1" + std::string(300, '0'));
}

// The cases fill these fields by position, so their order here must stay in step with the table
// below.
struct ParsedLine {
  std::string input;
  std::string alias;
  bool replace = false;
  bool noKeyCheck = false;
  std::string dsn;
  std::string connection;
  bool connectionGiven = false;
};

// Switch names ignore case and need a leading - or /, so "Input:positional.xml" sets nothing. A
// value is what follows the name and its separator, with its case and blanks kept. ReplaceMB
// matches as a prefix, while NoCheckPrimaryKeyUnique must be the whole parameter: one more X and
// the flag stays false.
TEST(CAppCommandLineInfo, TakesTheImportersSwitchesByPrefixOrWholeParameter) {
  const struct {
    std::vector<const char*> arguments;
    ParsedLine parsed;
  } kCases[] = {
      {{"-Input:a.xml"}, {"a.xml", "", false, false, "", "", false}},
      {{"/iNPUT:/data/my file.xml"}, {"/data/my file.xml", "", false, false, "", "", false}},
      {{"-Alias:al.txt", "-input:x"}, {"x", "al.txt", false, false, "", "", false}},
      {{"Input:positional.xml", "plain.xml"}, {"", "", false, false, "", "", false}},
      {{"-ReplaceMBwhatever"}, {"", "", true, false, "", "", false}},
      {{"-replacemb"}, {"", "", true, false, "", "", false}},
      {{"-NoCheckPrimaryKeyUnique"}, {"", "", false, true, "", "", false}},
      {{"/nocheckprimarykeyunique"}, {"", "", false, true, "", "", false}},
      {{"-NoCheckPrimaryKeyUniqueX"}, {"", "", false, false, "", "", false}},
      {{"-DSN:Meta", "-Input:i"}, {"i", "", false, false, "Meta", "", false}},
      {{"-DSN:Meta", "-ODBCConnectionString=DRIVER=x;Database=m"},
       {"", "", false, false, "Meta", "DRIVER=x;Database=m", true}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // The program's name comes first, as in argv, and no expected field takes anything from it.
    std::vector<const char*> arguments{"QZMtbImporter"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    // A new object for each case, so that no switch carries over from the one before.
    CAppCommandLineInfo info;
    info.ParseCommandLine(arguments);
    EXPECT_EQ(info.m_inputFileName, c.parsed.input);
    EXPECT_EQ(info.m_aliasFileName, c.parsed.alias);
    EXPECT_EQ(info.m_replaceMetabase, c.parsed.replace);
    EXPECT_EQ(info.m_noCheckPrimaryKeyUnique, c.parsed.noKeyCheck);
    EXPECT_EQ(info.m_dsn, c.parsed.dsn);
    EXPECT_EQ(info.m_connectionString, c.parsed.connection);
    EXPECT_EQ(info.m_connectionStringGiven, c.parsed.connectionGiven);
  }
}

} // namespace
} // namespace zelkor
