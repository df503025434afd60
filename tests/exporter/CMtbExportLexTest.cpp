/*
 * Templates with embedded tags are run through CMtbExportLex, and the output lines, log text and
 * message box text are compared with exact expectations. Most tests share the TemplateExport
 * fixture: its constructor registers a task and arrays with the engine, a test writes the extra
 * files it needs, exports, then reads the output. That output object lives through a whole test,
 * so table-driven tests empty or replace its lines before each case. Failed exports are judged
 * mostly by the last output line, since text produced before the error may stay in front of it.
 * The last two tests need no fixture and check system parameters and name splitting directly.
 */
#include "exporter/CMtbExportLex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "ExportTestObjects.h"
#include "core/files/AppLog.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/LoadOptions.h"
#include "db/CDBMetabase.h"
#include "db/GlobalMetabase.h"
#include "exporter/CMtbExpLexNode.h"

namespace zelkor::test {
namespace {

// A task with values and children, and a registered array of three items.
class TemplateExport : public ExportFixture {
protected:
  // The engine's maps receive pointers to this fixture's own members, so a test can still change
  // the task after registration and the export sees it, as the tests that set task.counts or add K
  // values do.
  TemplateExport() {
    // The empty key answers for the object's name alone: a tag naming just Task yields "whole
    // task". Raw holds characters that value preparation changes, and Slashes turns an output line
    // into a comment line that must vanish.
    task.values = {{"Name", "T1"}, {"", "whole task"}, {"Kind", "Alpha"}, {"Raw", "a<b & é"}, {"Slashes", "//c"}};
    // A failing field brings its own text, which must replace the general "Cannot compute param
    // value" message.
    task.failures = {{"Fail", "Own message"}};
    for (FixedObject& item : items) {
      // The pointer difference gives the position, so the items are i0, i1 and i2. They answer to
      // the empty name as well, because an IFF on the loop's own name compares that value.
      item.values["Name"] = item.values[""] = "i" + std::to_string(&item - items);
      itemArray.items.push_back(&item);
    }
    // Two children against three registered items keep the two counts, and the two loops,
    // distinguishable in the expected output.
    task.arrays["Children"].items = {&items[0], &items[1]};
    // An index array has a length but no item objects. Its loop appends the index to the field
    // name, so DistinctValue.Value is asked for as DistinctValue.Value#0 up to #2, the keys filled
    // in below.
    task.indexArrays["DistinctValue"] = 3;
    for (int32_t index = 0; index < 3; ++index)
      task.values["DistinctValue.Value#" + std::to_string(index)] = "v" + std::to_string(index);
    (void)engine.GetObjectMap().AddTag("Task", &task);
    (void)engine.GetObjectArrayMap().Add("Items", &itemArray);
    (void)engine.GetObjectArrayMap().Add("Empty", &emptyArray);
  }

  FixedObject task;
  FixedObject items[3];
  ItemArray itemArray;
  ItemArray emptyArray;
};

// One template and its expected text. A null output means that the export must fail on an IFF
// condition.
struct Golden {
  const char* name;
  const char* templateText;
  const char* output;
};

TEST_F(TemplateExport, GoldenOutputs) {
  // In the expected texts every output line is followed by a line break, so no lines at all give
  // an empty string. A tag at the end of a line swallows that line's break: "Name: ", the tag and
  // the next line's " is here" become one line. A loop or IFF tag instead breaks the line it
  // stands in, as the soft break case shows with "before " and " after".
  const Golden cases[] = {
      {"empty template", "", ""},
      {"text lines, an empty one too", "a\n\nb", "a\n\nb\n"},
      {"a line ending in a tag joins the next", "Name: <?QZ:MB:Task.Name?>\n is here", "Name: T1 is here\n"},
      {"a tag closed by the line end", "<?QZ:MB:Task.Name\nnext", "T1next\n"},
      {"the last line ending in a tag", "a\n<?QZ:MB:Task.Name?>", "a\nT1\n"},
      {"markers and types in any case", "<?qz:mb:task.Name?>/<?Qz:SYSTEM:user?>", "T1/PowerUser\n"},
      {"comment lines, also made by values", "// skipped\n  // skipped too\nshown\n <?QZ:MB:Task.Slashes?>x",
       "shown\n"},
      {"system values", "<?QZ:System:User?>|<?QZ:System:Version?>|<?QZ:System:Subsystem?>",
       "PowerUser|27.19.01 of 18 Dec 2022|QZ MtbExporter\n"},
      {"the name of an object alone", "<?QZ:MB:Task?>", "whole task\n"},
      {"values prepared, literal text not", "a<b <?QZ:MB:Task.Raw?>", "a<b a&lt;b &amp; &#233;\n"},
      {"counts", "<?QZ:MB:Items#Count?> <?QZ:MB:#Count?> <?QZ:MB:Task.Children#Count?> <?QZ:MB:Empty#Count?>",
       "3 1 2 0\n"},
      {"a loop over a registered array", "<?QZ:Loop:Items?>\n- <?QZ:MB:Items.Name?>\n<?QZ:EndLoop:Items?>",
       "- i0\n- i1\n- i2\n"},
      {"a loop over an object's array, text after a registered name ignored",
       "<?QZ:Loop:Task.Children?><?QZ:MB:Task.Children.Name?>,<?QZ:EndLoop:Task.Children?>\n"
       "<?QZ:Loop:Items.Whatever?><?QZ:MB:Items.Whatever.Name?><?QZ:EndLoop:Items.Whatever?>",
       "i0,\ni1,\ni0\ni1\ni2\n"},
      {"an index loop adds #n", "<?QZ:Loop:Task.DistinctValue?>\n<?QZ:MB:Task.DistinctValue.Value?>\n"
                                "<?QZ:EndLoop:Task.DistinctValue?>",
       "v0\nv1\nv2\n"},
      {"soft breaks around an empty loop", "before <?QZ:Loop:Empty?>x<?QZ:EndLoop:Empty?> after",
       "before \n after\n"},
      {"the empty line after a block end", "<?QZ:IFF:Task.Kind:Alpha?>\nx\n<?QZ:EndIFF:Task.Kind?>\n\nafter\n\nend",
       "x\nafter\n\nend\n"},
      {"IFF with and without Not", "<?QZ:IFF:Task.Kind:alpha?>yes<?QZ:EndIFF:Task.Kind?>\n"
                                   "<?QZ:IFF:Task.Kind:alpha:not?>no<?QZ:EndIFF:Task.Kind?>\n"
                                   "<?QZ:IFF:Task.Kind:Beta:NOT?>not beta<?QZ:EndIFF:Task.Kind?>\nend",
       "yes\nnot beta\nend\n"},
      {"text after an end tag stays on its line", "<?QZ:IFF:Task.Kind:Alpha?>a\nb<?QZ:EndIFF:Task.Kind?> c",
       "a\nb\n c\n"},
      {"a Loop and an IFF of one name", "<?QZ:Loop:Items?><?QZ:IFF:Items:I1?><?QZ:MB:Items.Name?>"
                                        "<?QZ:EndIFF:Items?><?QZ:EndLoop:Items?>",
       "i1\n"},
      {"blanks around a name are kept", "<?QZ:IFF: Task.Kind :x:Not?>never<?QZ:EndIFF: Task.Kind ?>", nullptr},
  };
  for (const Golden& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one output, so it is emptied to compare just the lines of this case.
    output.GetLines().clear();
    const bool exported = Export(c.templateText);
    // With its blanks kept, " Task.Kind " matches no registered name, so even the negated
    // condition is an error and does not count as unequal.
    if (c.output == nullptr) {
      EXPECT_FALSE(exported);
      EXPECT_EQ(output.GetLines().back(), "Syntax error -- iff condition");
      continue;
    }
    EXPECT_TRUE(exported) << OutputText();
    EXPECT_EQ(OutputText(), c.output);
  }
}

// The loop shows its tag three times with the same second, while the separate tag after it shows
// the next one. The time therefore belongs to the tag and is not taken anew on each pass.
TEST_F(TemplateExport, DateTimeIsFixedOncePerTag) {
  ASSERT_TRUE(Export("<?QZ:Loop:Items?><?QZ:System:DateTime?>|<?QZ:EndLoop:Items?>\n<?qz:system:datetime?>."));
  EXPECT_EQ(OutputText(), "4.3.2026 10:00:01|\n4.3.2026 10:00:01|\n4.3.2026 10:00:01|\n4.3.2026 10:00:02.\n");
}

TEST_F(TemplateExport, LastRefLoopsWalkATreeThroughARecursiveInclude) {
  FixedObject nodes[4];
  const char* names[] = {"a", "b", "c", "d"};
  for (int32_t index = 0; index < 4; ++index)
    nodes[index].values["Name"] = names[index];
  // The tree is a with children b and c, and b with child d. Nodes c and d get no items, so their
  // loops run zero times, which is what ends the recursion.
  nodes[0].arrays["Children"].items = {&nodes[1], &nodes[2]};
  nodes[1].arrays["Children"].items = {&nodes[3]};
  // Below the first level "LastRef.Children" finds the latest registration,
  // "___.Children", itself and asks that item for the empty name.
  for (FixedObject& node : nodes)
    node.arrays[""] = node.arrays["Children"];
  ItemArray tree;
  tree.items = {&nodes[0]};
  (void)engine.GetObjectArrayMap().Add("Tree", &tree);
  // The file includes itself for each child, and LastRef means the item of the innermost running
  // loop. The inner include spells the file name in upper case and must still reach the same file.
  WriteFile("node.txt", "- <?QZ:MB:LastRef.Name?>\n"
                        "<?QZ:Loop:LastRef.Children?>\n"
                        "<?QZ:Include:NODE.txt:2?>\n"
                        "<?QZ:EndLoop:LastRef.Children?>");
  ASSERT_TRUE(Export("<?QZ:Loop:Tree?>\n<?QZ:Include:node.txt:2?>\n<?QZ:EndLoop:Tree?>\nend")) << OutputText();
  // The order is depth first. The include in the main template leaves a at column 0, and each
  // nested include moves its text 2 further: b and c at 2, d at 4. Afterwards the indent must be
  // back at 0.
  EXPECT_EQ(OutputText(), "- a\n  - b\n    - d\n  - c\nend\n");
  EXPECT_EQ(output.GetIndent(), 0);
  // Every registration of the loops is gone again.
  CQZObject* found = nullptr;
  EXPECT_FALSE(engine.GetObjectMap().FindTag("__.Children", found));
  EXPECT_TRUE(engine.GetObjectMap().FindTag("LastRef", found));
  // With the loop items unregistered, LastRef falls back to the task, which the fixture
  // registered.
  EXPECT_EQ(found, &task);
}

TEST_F(TemplateExport, ALoopStopsAtTheEndOfItsArray) {
  // The reported count of 5 exceeds the two items really held. The loop must end quietly after i1
  // and still succeed, without failing on a third item.
  task.counts["Children"] = 5;
  ASSERT_TRUE(Export("<?QZ:Loop:Task.Children?>\n<?QZ:MB:Task.Children.Name?>\n<?QZ:EndLoop:Task.Children?>"));
  EXPECT_EQ(OutputText(), "i0\ni1\n");
}

struct ErrorCase {
  const char* name;
  const char* templateText;
  const char* message; // the last output line
  // The line of the log and the message box when it names the field that
  // failed beside the output's line.
  const char* logged = nullptr;
};

// Each failure must be reported in three places: as the last output line, as the only new log
// text, and in the message stream behind "error: ". A temporary file stands in for that stream so
// that its text can be read back.
TEST_F(TemplateExport, ErrorsGoToTheOutputTheLogAndTheMessageBox) {
  LoadOptions::Current().Quiet = false;
  std::FILE* messages = std::tmpfile();
  ASSERT_NE(messages, nullptr);
  AppLog::Process().SetMessageStream(messages);
  WriteFile("self.txt", "x\n<?QZ:Include:self.txt?>");
  const ErrorCase cases[] = {
      {"a tag within a tag", "ab<?QZ:MB:x <?QZ:MB:y?>",
       "ab<?QZ:MB:x Syntax error - a new tag starts within outer tag definition (Line: 0)"},
      {"an unknown tag type", "x\n<?QZ:Bogus:a?>", "<?QZ:Bogus:a?>Unknown tag type (Line: 1)"},
      {"an unknown system parameter", "<?QZ:System:Nope?>", "<?QZ:System:Nope?>Unknown system parameter (Line: 0)"},
      {"no end of a loop", "<?QZ:Loop:A?>\nbody", "Error while looking end of loop - A (Line: 2)"},
      {"no end of an iff", "<?QZ:IFF:A:1?>", "Error while looking end of iff - A (Line: 1)"},
      {"a bad tag inside a block", "<?QZ:IFF:A:1?> <?QZ:Bogus?>", "<?QZ:IFF:A:1?> <?QZ:Bogus?>"
                                                                   "Error while looking end of iff - A (Line: 0)"},
      {"nested blocks of one name cut short",
       "<?QZ:Loop:Items?>\na\n<?QZ:Loop:Items?>\nb\n<?QZ:EndLoop:Items?>\nc\n<?QZ:EndLoop:Items?>",
       "Error while looking end of loop - Items (Line: 3)"},
      {"a missing include", "<?QZ:Include:missing.txt?>",
       "<?QZ:Include:missing.txt?>Error loading include file - missing.txt (Line: 0)"},
      {"a stray end tag", "<?QZ:EndIFF:A?>", "<?QZ:EndIFF:A?>Unhandled tagType - EndIFF:A (Line: 0)"},
      {"a name that does not resolve", "x <?QZ:MB:Nobody.Name?>", "x * Cannot compute param value for - Nobody.Name",
       "x * Cannot compute param value for - Nobody.Name (template field \"Nobody.Name\")"},
      {"an object's own message", "<?QZ:MB:Task.Fail?>", "Own message", "Own message (template field \"Task.Fail\")"},
      {"an array's value", "<?QZ:MB:Items.Name?>", "* Cannot compute param value for - Items.Name",
       "* Cannot compute param value for - Items.Name (template field \"Items.Name\")"},
      {"an iff name that does not resolve", "<?QZ:IFF:Nobody:1?>a<?QZ:EndIFF:Nobody?>",
       "Syntax error -- iff condition", "Syntax error -- iff condition (template field \"Nobody\")"},
      {"an unknown loop name", "<?QZ:Loop:Nobody?>a<?QZ:EndLoop:Nobody?>", "Unknown loop param name - Nobody"},
      {"a self include without end", "<?QZ:Include:self.txt?>", "Include recursion too deep - self.txt"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    output.GetLines().clear();
    // The watch is created anew for each case, before the export, so NewText holds this case's
    // message alone.
    ErrorLogWatch watch;
    std::rewind(messages);
    EXPECT_FALSE(Export(c.templateText));
    ASSERT_FALSE(output.GetLines().empty());
    EXPECT_EQ(output.GetLines().back(), c.message);
    const std::string logged = c.logged == nullptr ? c.message : c.logged;
    EXPECT_EQ(watch.NewText(), logged + "\n");
    std::fflush(messages);
    // The stream was rewound before the export, so the position after it is the length of this
    // case's text. Reading exactly that many bytes leaves out the remains of a longer message from
    // an earlier case.
    const long end = std::ftell(messages);
    std::rewind(messages);
    std::string shown(static_cast<size_t>(end), '\0');
    EXPECT_EQ(std::fread(shown.data(), 1, shown.size(), messages), shown.size());
    EXPECT_NE(shown.find("error: " + logged + "\n"), std::string::npos) << shown;
    // A stream that has been read must be repositioned before it is written again.
    std::rewind(messages);
  }
  // The log gets stderr back before the file is closed; otherwise it would keep a closed stream.
  AppLog::Process().SetMessageStream(stderr);
  std::fclose(messages);
}

// Blocks nested `depth` deep, each on its own line or all on one line; the
// innermost holds "deep". The task answers every block's condition.
std::string NestedBlocks(int depth, const char* separator) {
  std::string text;
  // Each level has its own name because a block closes at the first end tag bearing its name.
  // Depth 2 gives IFF K1, IFF K2, deep, EndIFF K2, EndIFF K1.
  for (int level = 1; level <= depth; ++level)
    text += "<?QZ:IFF:Task.K" + std::to_string(level) + ":x?>" + separator;
  text += std::string("deep") + separator;
  for (int level = depth; level >= 1; --level)
    text += "<?QZ:EndIFF:Task.K" + std::to_string(level) + "?>" + separator;
  return text;
}

TEST_F(TemplateExport, NestedBlocksPrecompileWithoutCopiesUpToTheirBound) {
  // One level beyond the bound gets a value too, so the refusal at K1001 comes from the depth and
  // not from a name that does not resolve.
  for (int level = 1; level <= CMtbExportLex::kMaxBlockDepth + 1; ++level)
    task.values["K" + std::to_string(level)] = "x";
  const std::string tooDeep = "<?QZ:IFF:Task.K1001:x?>Blocks nested deeper than 1000 - Task.K1001";
  const struct {
    int depth;
    const char* separator;
    // The value "deep" doubles as the mark of success: the export must succeed exactly when this
    // is the expected last line.
    std::string last; // the last output line
  } kCases[] = {
      {CMtbExportLex::kMaxBlockDepth, "\n", "deep"},
      {CMtbExportLex::kMaxBlockDepth, "", "deep"},
      {CMtbExportLex::kMaxBlockDepth + 1, "\n", tooDeep + " (Line: 0)"},
      // Copying each body once per level took gigabytes here.
      {20000, "\n", tooDeep + " (Line: 0)"},
      {20000, "", "<?QZ:IFF:Task.K1001:x?>Blocks nested deeper than 1000 - Task.K1001 (Line: 0)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.depth) + (*c.separator == '\0' ? " on one line" : ""));
    output.GetLines().clear();
    EXPECT_EQ(Export(NestedBlocks(c.depth, c.separator)), c.last == "deep");
    ASSERT_FALSE(output.GetLines().empty());
    EXPECT_EQ(output.GetLines().back(), c.last);
  }
}

TEST_F(TemplateExport, AnIncludeThatNeverEndsIsRefused) {
  EXPECT_FALSE(Export("<?QZ:Include:/dev/zero?>"));
  EXPECT_EQ(output.GetLines().back(), "<?QZ:Include:/dev/zero?>Error loading include file - /dev/zero (Line: 0)");
  // A refused include leaves no entry in the cache.
  EXPECT_EQ(engine.GetIncludeCache().GetSize(), 0);
}

TEST_F(TemplateExport, RecursionStopsAtDepth64) {
  WriteFile("self.txt", "<?QZ:MB:Task.Name?>\n<?QZ:Include:self.txt:1?>");
  EXPECT_FALSE(Export("<?QZ:Include:self.txt?>"));
  const std::vector<std::string>& lines = output.GetLines();
  // The outer include prints T1 without indent, and 64 nested ones print it at indents 1 to 64,
  // which makes 65 lines. The next include is refused, and its message is the 66th line, still at
  // indent 64.
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[0], "T1");
  EXPECT_EQ(lines[64], std::string(64, ' ') + "T1");
  EXPECT_EQ(lines[65], std::string(64, ' ') + "Include recursion too deep - self.txt");
}

TEST_F(TemplateExport, AMissingTemplateIsTriedTenTimes) {
  const std::string path = dir.File("missing.txt");
  EXPECT_FALSE(engine.Export(output, path));
  // Ten attempts have nine pauses between them, with none after the last. The message appears
  // once, not once per attempt.
  EXPECT_EQ(pauses, 9);
  const std::string message = "Could not find the template file '" + path + "' for export!";
  EXPECT_EQ(output.GetLines(), std::vector<std::string>{message});
  EXPECT_EQ(log.NewText(), message + "\n");
}

TEST_F(TemplateExport, IncludesAreReadOncePerResolvedPath) {
  // Includes resolve against the main template's folder, also from an
  // included file in another folder, and may step out of it.
  WriteFile("t/inc.txt", "inc <?QZ:MB:Task.Name?>;");
  WriteFile("t/sub/a.txt", "a: <?QZ:Include:inc.txt?>");
  WriteFile("shared.txt", "shared");
  WriteFile("t/main.txt", "<?QZ:Include:inc.txt?>\n<?QZ:Include:./inc.txt?>\n<?QZ:Include:sub/a.txt?>\n"
                          "<?QZ:Include:../shared.txt?>");
  ASSERT_TRUE(engine.Export(output, dir.File("t/main.txt"))) << OutputText();
  // The inc.txt named in sub/a.txt is found in t, the main template's folder, not in t/sub.
  // Included text starts on a line of its own, hence the break after "a: ".
  EXPECT_EQ(OutputText(), "inc T1;\ninc T1;\na: \ninc T1;\nshared\n");
  // The three entries are inc.txt, sub/a.txt and shared.txt: "inc.txt" and "./inc.txt" resolve to
  // one path and share an entry.
  EXPECT_EQ(engine.GetIncludeCache().GetSize(), 3);
  // The engine keeps what it read for its later exports.
  std::filesystem::remove(dir.Path() / "t/inc.txt");
  output.GetLines().clear();
  ASSERT_TRUE(engine.Export(output, dir.File("t/main.txt")));
  EXPECT_EQ(OutputText(), "inc T1;\ninc T1;\na: \ninc T1;\nshared\n");
}

// Escaping covers the markup characters and accents the non-ASCII ones, independently of each
// other. A ÷ directly between > and < becomes a colon under either setting, and this must be
// matched before the brackets are escaped. Ampersands must be escaped before entities are
// inserted, or the & of "&#233;" would be escaped again.
TEST_F(TemplateExport, ValuePreparationBySwitches) {
  struct Case {
    bool escape;
    bool accents;
    const char* value;
    const char* prepared;
  };
  for (const Case& c : {
           Case{true, true, "a<b & é", "a&lt;b &amp; &#233;"},
           Case{false, true, "a<b & é", "a<b & &#233;"},
           Case{true, false, "a<b & é", "a&lt;b &amp; é"},
           Case{false, false, "a<b & é", "a<b & é"},
           Case{false, false, "x>÷<y ÷", "x>:<y ÷"},
           Case{true, true, "x>÷<y ¬÷×\"'Ž", "x&gt;:&lt;y &#172;&divide;&times;&quot;&#39;&#381;"},
       }) {
    SCOPED_TRACE(std::string(c.value) + (c.escape ? " escape" : "") + (c.accents ? " accents" : ""));
    engine.SetEscape(c.escape);
    engine.SetAccents(c.accents);
    std::string value = c.value;
    engine.PrepareValue(value);
    EXPECT_EQ(value, c.prepared);
  }
}

TEST_F(TemplateExport, AUserBreakStopsThePrecompilation) {
  // The counter is declared before the hooks and the progress object, since the tick hook refers
  // to it and must not outlive it.
  uint32_t now = 0;
  GenerationProgressHooks hooks;
  // Each reading moves the fake clock on by 1000, so the test depends on no real waiting. An
  // interrupt is always pending and the question is always answered with yes.
  hooks.tickCount = [&now] { return now += 1000; };
  hooks.askYesNo = [](std::string_view) { return true; };
  hooks.dialog.printLine = [](std::string_view) {};
  hooks.dialog.takeInterrupt = [] { return true; };
  hooks.dialog.catchSignals = false;
  GenerationProgress progress(hooks);
  engine.SetProgress(&progress);
  EXPECT_FALSE(Export("a\nb"));
  // The break comes before any template text is written, and since it is no error the log stays
  // empty.
  EXPECT_EQ(output.GetLines(), std::vector<std::string>{"*** User break!"});
  EXPECT_EQ(log.NewText(), "");
}

TEST_F(TemplateExport, TheAliasPassReplacesPairByPairInFileOrder) {
  struct Case {
    const char* name;
    const char* aliases;
    std::vector<std::string> lines;
  };
  // The first line of an alias file is a heading and replaces nothing, even when it looks like a
  // pair. Each pair then runs over the results of the one before: "abc abc" becomes "bbc bbc" by a
  // to b, then "ccc ccc" by b to c. Without a tab the replacement is empty, and empty lines do
  // nothing.
  const Case cases[] = {
      {"only the heading", "abc\tx", {"abc abc", "xaby", "Aabc"}},
      {"find, tab, replacement", "heading\nabc\tx", {"x x", "xaby", "Ax"}},
      {"no tab deletes", "heading\nabc", {" ", "xaby", "A"}},
      {"a second tab ends the replacement", "heading\nabc\tx\tignored", {"x x", "xaby", "Ax"}},
      {"later pairs see earlier results", "heading\na\tb\nb\tc", {"ccc ccc", "xccy", "Accc"}},
      {"case matters", "heading\nABC\tx\n\n", {"abc abc", "xaby", "Aabc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pass changes lines in place, so each case starts with a fresh set.
    COutputASCII lines(1024);
    for (const char* line : {"abc abc", "xaby", "Aabc"})
      lines.AddLine(line);
    WriteFile("alias.txt", c.aliases);
    EXPECT_TRUE(engine.InsertEscapeSequences(lines, dir.File("alias.txt")));
    EXPECT_EQ(lines.GetLines(), c.lines);
  }
  const std::string missing = dir.File("missing.txt");
  // The failure is written to the output that was to be changed, as well as to the log.
  EXPECT_FALSE(engine.InsertEscapeSequences(output, missing));
  const std::string message = "Could not find the alias file '" + missing + "'!";
  EXPECT_EQ(output.GetLines(), std::vector<std::string>{message});
  EXPECT_EQ(log.NewText(), message + "\n");
}

TEST_F(TemplateExport, TemplatesAndAliasFilesThatWouldGrowWithoutEndAreRefused) {
  // A sparse file of 3 GB holds no line end: read, it would never end
  // (as /dev/zero, which other processes may hold locked).
  const std::string sparse = dir.File("sparse.txt");
  WriteFile("sparse.txt", "");
  // The file must exist before it can be resized. The shift is done in uintmax_t because 3 << 30
  // does not fit a 32-bit int.
  std::filesystem::resize_file(sparse, std::uintmax_t{3} << 30);
  // Short lines cost their string objects too: 600,000 of them pass 16 MB.
  std::string shortLines;
  // The text takes only 1.2 MB on disk. With string objects of 32 bytes, the 600,000 lines need
  // 19.2 MB for the objects alone, above the bound of 16,777,216.
  for (int i = 0; i < 600000; ++i)
    shortLines += "x\n";
  WriteFile("short.txt", shortLines);
  // Each pair makes every "A" ten of them: twelve pairs would need 10^12
  // times the output.
  std::string bomb = "heading\n";
  for (int i = 0; i < 12; ++i)
    bomb += "A\tAAAAAAAAAA\n";
  WriteFile("bomb.txt", bomb);
  const std::string tooLarge = " is larger than 16777216 bytes; the export stops";
  const struct {
    const char* name;
    std::string templatePath; // empty: the alias pass alone
    std::string aliasPath;
    std::string message;
  } kCases[] = {
      {"a template without line ends", sparse, "", "The template file '" + sparse + "'" + tooLarge},
      {"a template of too many lines", dir.File("short.txt"), "",
       "The template file '" + dir.File("short.txt") + "'" + tooLarge},
      {"an alias file without line ends", "", sparse, "The alias file '" + sparse + "'" + tooLarge},
      {"an alias file that multiplies the output", "", dir.File("bomb.txt"),
       "The alias file '" + dir.File("bomb.txt") + "' makes the export text grow past 67108864 bytes; the export stops"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // These lines hold five "A"s for the alias pairs to multiply. Seven pairs make 50,000,000 of
    // them, still under 67,108,864, and the eighth would pass it.
    output.GetLines() = {"AAAA", "xAy"};
    pauses = 0;
    if (!c.templatePath.empty())
      EXPECT_FALSE(engine.Export(output, c.templatePath));
    else
      EXPECT_FALSE(engine.InsertEscapeSequences(output, c.aliasPath));
    EXPECT_EQ(output.GetLines().back(), c.message);
    // One log watch serves all the cases, so only the end of its text is compared.
    EXPECT_TRUE(log.NewText().ends_with(c.message + "\n")) << log.NewText();
    // Refused at once, not tried again; no line grew past the bound.
    EXPECT_EQ(pauses, 0);
    // 64 << 20 is the same 67,108,864 as in the message: the refusal has to come before a line
    // grows past it, not after.
    for (const std::string& line : output.GetLines())
      EXPECT_LE(line.size(), size_t{64} << 20);
  }
}

// The parameters are set up while the global metabase is in place, and it is withdrawn before the
// lookup. The lookup still succeeds, so the text was taken during InitSystemParams. The pointer is
// also reset before the local metabase goes out of scope.
TEST(ExportNames, TheMetabaseParameterNeverShowsAPassword) {
  CDBMetabase metabase;
  metabase.SetConnectString("DRIVER={PostgreSQL Unicode};SERVER=db;UID=miner;PWD=secret;");
  SetGlobalMetabase(&metabase);
  CMtbExportLex engine;
  (void)engine.InitSystemParams();
  SetGlobalMetabase(nullptr);
  std::string value;
  EXPECT_TRUE(engine.GetSystemParam(value, "metabase"));
  EXPECT_EQ(value.find("secret"), std::string::npos) << value;
  EXPECT_FALSE(engine.GetSystemParam(value, "Nope"));
  // For an unknown name the value carries the error text, and the false result alone marks it as
  // such.
  EXPECT_EQ(value, "Unknown system parameter");
}

// ParentPath cuts at the last dot and gives an empty string when there is no dot or nothing before
// it. RestOfName drops the given leading name and the dot behind it, leaving an empty string when
// nothing follows.
TEST(ExportNames, ParentPathAndRestOfName) {
  EXPECT_EQ(CMtbExportLex::ParentPath("Task.Hypothesis.Name"), "Task.Hypothesis");
  EXPECT_EQ(CMtbExportLex::ParentPath("Task"), "");
  EXPECT_EQ(CMtbExportLex::ParentPath(".Task"), "");
  EXPECT_EQ(CMtbExportLex::RestOfName("Task.Name", "Task"), "Name");
  EXPECT_EQ(CMtbExportLex::RestOfName("Task", "Task"), "");
}

} // namespace
} // namespace zelkor::test
