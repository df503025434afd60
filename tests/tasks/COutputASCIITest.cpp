#include "tasks/COutputASCII.h"

#include <gtest/gtest.h>

#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

TEST(COutputASCIITest, AddLineWrapsAfterBlanksLessTheIndent) {
  struct Case {
    const char* name;
    int32_t width;
    int32_t indent;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string x2000(2000, 'x');
  const Case cases[] = {
      {"empty text, no indent", 10, 2, "", {""}},
      {"fits", 10, 0, "abcdefghij", {"abcdefghij"}},
      {"cut after the last blank", 10, 0, "aaaa bbbb cccc", {"aaaa bbbb ", "cccc"}},
      {"indent narrows the room", 10, 2, "aaaa bbbb cccc", {"  aaaa ", "  bbbb ", "  cccc"}},
      {"no blank: hard cut", 4, 0, "abcdefghij", {"abcd", "efgh", "ij"}},
      {"never inside a character", 3, 0, "ééé", {"é", "é", "é"}},
      {"indent wider than the line", 2, 5, "ab", {"     a", "     b"}},
      {"1024 wide", 1024, 0, x2000, {std::string(1024, 'x'), std::string(976, 'x')}},
      {"2048 wide", 2048, 0, x2000, {x2000}},
      {"2048 less the indent", 2048, 4, std::string(3000, 'x'),
       {"    " + std::string(2044, 'x'), "    " + std::string(956, 'x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COutputASCII output(1024);
    output.SetLineWidth(c.width);
    output.SetIndent(c.indent);
    output.AddLine(c.text);
    EXPECT_EQ(output.GetLines(), c.lines);
  }
}

TEST(COutputASCIITest, SaveTextWritesLfLinesOrLogsTheFailure) {
  test::TempDir dir;
  struct Case {
    std::vector<std::string> lines;
    std::string text;
  };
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
  const std::string path = dir.File("missing/out.txt");
  EXPECT_FALSE(output.SaveText(path));
  EXPECT_EQ(log.NewText(), "COutputASCII::SaveText - error saving file '" + path + "'\n");
}

} // namespace
} // namespace zelkor
