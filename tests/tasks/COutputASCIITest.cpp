/*
 * Checks how COutputASCII cuts added text into lines of limited width, and how those lines leave
 * it as one string or as a file. The two table tests give each row a fresh output, write to it and
 * compare the whole line list, so a surplus or missing line fails like a wrong one. Lengths are
 * counted in characters, not bytes, which the rows with accented letters prove. The same lines are
 * joined by CR LF in GetText, without a break after the last, while SaveText ends each with LF.
 */
#include "tasks/COutputASCII.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

// With width 10, the first ten characters of "aaaa bbbb cccc" end in a blank, so the line is "aaaa
// bbbb" and " cccc" follows. Indent 2 leaves room for eight, "aaaa bbb", whose last blank stands
// after "aaaa".
TEST(COutputASCIITest, AddLineWrapsAfterBlanksLessTheIndent) {
  struct Case {
    const char* name;
    int32_t width;
    // Taken off the width before cutting, but at least one character of room remains: width 2 with
    // indent 5 still gives one character per line.
    int32_t indent;
    std::string text;
    std::vector<std::string> lines;
  };
  // Without a blank the cut is hard: 2000 is 1024 + 976, and 3000 at width 2048 less indent 4 is
  // 2044 + 956.
  const std::string x2000(2000, 'x');
  const Case cases[] = {
      {"empty text, no indent", 10, 2, "", {""}},
      {"fits", 10, 0, "abcdefghij", {"abcdefghij"}},
      {"cut before the last blank", 10, 0, "aaaa bbbb cccc", {"aaaa bbbb", " cccc"}},
      {"indent narrows the room", 10, 2, "aaaa bbbb cccc", {"  aaaa", "   bbbb", "   cccc"}},
      {"no blank: hard cut", 4, 0, "abcdefghij", {"abcd", "efgh", "ij"}},
      {"widths count characters", 3, 0, "ééé", {"ééé"}},
      {"never inside a character", 2, 0, "ééé", {"éé", "é"}},
      {"indent wider than the line", 2, 5, "ab", {"     a", "     b"}},
      {"1024 wide", 1024, 0, x2000, {std::string(1024, 'x'), std::string(976, 'x')}},
      {"2048 wide", 2048, 0, x2000, {x2000}},
      {"2048 less the indent", 2048, 4, std::string(3000, 'x'),
       {"    " + std::string(2044, 'x'), "    " + std::string(956, 'x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row's width replaces this 1024 before any text is added; the 2048 rows show that a
    // larger one is accepted.
    COutputASCII output(1024);
    output.SetLineWidth(c.width);
    output.SetIndent(c.indent);
    output.AddLine(c.text);
    EXPECT_EQ(output.GetLines(), c.lines);
  }
}

// The report writers' cases: the blank where a piece is cut starts the next
// line, a blank that is a piece's first character does not count, tabs
// count as one character.
TEST(COutputASCIITest, ReportLinesWrapBeforeTheirLastBlank) {
  struct Case {
    const char* name;
    int32_t width;
    std::function<void(COutputASCII&)> write;
    std::vector<std::string> lines;
  };
  // At width 5, "ab cdefghij" is cut before its blank. The rest, " cdefghij", has its one blank in
  // front, so it is cut hard after " cdef"; skipping that blank keeps a piece from being empty.
  const Case cases[] = {
      {"width 8", 8, [](COutputASCII& o) { o.AddLine("aaaa bbbb cccc"); }, {"aaaa", " bbbb", " cccc"}},
      {"width 10", 10, [](COutputASCII& o) { o.AddLine("aaaa bbbb cccc"); }, {"aaaa bbbb", " cccc"}},
      {"no blank", 5, [](COutputASCII& o) { o.AddLine("abcdefghijkl"); }, {"abcde", "fghij", "kl"}},
      {"only blank first: hard cut", 5, [](COutputASCII& o) { o.AddLine("ab cdefghij"); }, {"ab", " cdef", "ghij"}},
      {"tabs count", 6, [](COutputASCII& o) { o.AddIndentedLine("abcde", 2); }, {"\t\tabcd", "e"}},
      {"no tab below 1", 6, [](COutputASCII& o) { o.AddIndentedLine("ab", -1); }, {"ab"}},
      {"empty line", 6, [](COutputASCII& o) { o.AddEmptyLine(); }, {""}},
      {"columns", 80, [](COutputASCII& o) { o.AddLine3("G", "N", "D", 1); }, {"\tG\tN\tD"}},
      {"four columns", 80, [](COutputASCII& o) { o.AddLine4("a", "b", "c", "d", 0); }, {"a\tb\tc\td"}},
      {"two columns", 80, [](COutputASCII& o) { o.AddLine2("a", "b", 2); }, {"\t\ta\tb"}},
      {"a negation sign is one character", 5, [](COutputASCII& o) { o.AddLine("\xC2\xAC" "abcd"); }, {"\xC2\xAC" "abcd"}},
      {"append counts characters", 80,
       [](COutputASCII& o) {
         o.AddLine(std::string(70, 'a'));
         // Ten characters in thirteen bytes: 70 + 10 just fits 80, while a byte count of 83 would
         // start a new line. The literals are split because a hex escape would swallow a following
         // "e" or "d" as a digit.
         o.AppendToLastLine("St\xC5\x99" "edn\xC3\xAD \xC4\x8C" "e");
       },
       {std::string(70, 'a') + "St\xC5\x99" "edn\xC3\xAD \xC4\x8C" "e"}},
      {"append to nothing", 80, [](COutputASCII& o) { o.AppendToLastLine("x"); }, {"x"}},
      {"append fits", 80,
       [](COutputASCII& o) {
         o.AddLine(std::string(70, 'a'));
         o.AppendToLastLine(std::string(10, 'b'));
       },
       {std::string(70, 'a') + std::string(10, 'b')}},
      {"append too long", 80,
       [](COutputASCII& o) {
         o.AddLine(std::string(70, 'a'));
         // 70 + 11 is 81, one too many, so the appended text moves whole to a new line instead of
         // being divided.
         o.AppendToLastLine(std::string(11, 'b'));
       },
       {std::string(70, 'a'), std::string(11, 'b')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COutputASCII output(c.width);
    c.write(output);
    EXPECT_EQ(output.GetLines(), c.lines);
  }
}

TEST(COutputASCIITest, GetTextJoinsLinesByCrLf) {
  COutputASCII output(80);
  EXPECT_EQ(output.GetText(), "");
  output.AddLine("a");
  output.AddLine("b");
  EXPECT_EQ(output.GetText(), "a\r\nb");
}

TEST(COutputASCIITest, SaveTextWritesLfLinesOrLogsTheFailure) {
  test::TempDir dir;
  struct Case {
    std::vector<std::string> lines;
    std::string text;
  };
  // An output without lines still saves successfully and leaves an empty file; an empty line in
  // the middle is kept as a bare LF.
  for (const Case& c : {Case{{}, ""}, Case{{"a", "", "b"}, "a\n\nb\n"}}) {
    SCOPED_TRACE(c.text);
    COutputASCII output(1024);
    for (const std::string& line : c.lines)
      output.AddLine(line);
    EXPECT_TRUE(output.SaveText(dir.File("out.txt")));
    EXPECT_EQ(test::ReadFileText(dir.Path() / "out.txt"), c.text);
  }
  test::ErrorLogWatch log;
  COutputASCII output(1024);
  // The folder "missing" is not created, so the file cannot be opened, and the message must carry
  // the full path.
  const std::string path = dir.File("missing/out.txt");
  EXPECT_FALSE(output.SaveText(path));
  EXPECT_EQ(log.NewText(), "COutputASCII::SaveText - error saving file '" + path + "'\n");
}

} // namespace
} // namespace zelkor
