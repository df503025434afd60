/*
 * Checks a list box: text laid out in columns, selection and caret bookkeeping, colours,
 * highlights, keys and type-ahead. TextList supplies its lines through an override, while MakeList
 * builds a box that stores its own strings. ParentProbe plays the window that owns the box: it
 * records the commands it is sent and answers questions about colours, highlights, search texts
 * and enabled commands. Keys go in through PreTranslateMessage, whose result tells whether the box
 * consumed them. Type-ahead reads a tick counter that the test moves by hand, so the length of a
 * pause is exact.
 */
#include "core/dialogs/CExtListBox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/files/AppLog.h"
#include "core/dialogs/CNestedWaitCursor.h"

namespace zelkor {
namespace {

class TextList : public CExtListBox {
public:
  using CExtListBox::CExtListBox;
  std::vector<std::string> texts;
  // The line has to be below the number of texts, so a test adds its text before it asks for the
  // line.
  void GetItemText(int32_t line, std::string& text) const override { text = texts[line]; }
};

TEST(CExtListBoxTest, FormatLineLaysTabSeparatedColumnsOut) {
  // 40 dialog units make 10 characters, 22 make 5.
  const ExtListBoxColumn columns[] = {{40, TextAlign::Left}, {22, TextAlign::Right}, {1000, TextAlign::Left}};
  const ExtListBoxColumn centred[] = {{28, TextAlign::Center}, {0, TextAlign::Left}};
  struct Case {
    std::span<const ExtListBoxColumn> columns;
    std::string text;
    std::string line;
  };
  // In the first case the time fills 8 of its 10 characters, one space parts the columns, and the
  // percentage is pushed right in its 5. In the centred case the first cell is 7 wide, so "ab"
  // gets two spaces before it and three after; the third text has no column and is dropped.
  // Without columns the tab stays in the text.
  const Case cases[] = {
      {columns, "0h 0m 1s\t33 %\t. Loading", "0h 0m 1s    33 % . Loading"},
      {columns, "\t  Ok\tLoading", "              Ok Loading"},
      {columns, "\t     \tLoading", "                 Loading"},
      // A text wider than its cell is kept whole and pushes the rest along.
      {columns, "123h 59m 59s\t100 %\tLong", "123h 59m 59s 100 % Long"},
      {columns, "only one column", "only one column"},
      {centred, "ab\tcd\textra", "  ab    cd"},
      {{}, "no\tcolumns", "no\tcolumns"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    TextList list(test.columns);
    list.texts.push_back(test.text);
    EXPECT_EQ(list.FormatLine(0), test.line);
  }
}

// A parent that records the commands it gets and answers with fixed colours,
// highlight items and search texts where a test sets them.
class ParentProbe : public ExtListBoxParent {
public:
  std::vector<std::pair<int32_t, int32_t>> commands;
  std::vector<std::string> searchTexts;
  bool deleteEnabled = false;
  bool recolourOddLines = false;

  // The colours arrive filled in with the box's own choice, so a line left alone here keeps it.
  void OnGetItemColors(int32_t line, ExtListBoxColors& colors) override {
    if (recolourOddLines && line % 2 == 1)
      colors.textColor = Rgb(0, 128, 0);
  }
  void OnGetItemHighlights(int32_t line, CSExtListBoxHiliteArray& hilites) override {
    hilites.Add(hilites.MakeItem(0, "line " + std::to_string(line)));
    EXTLISTBOXHILITESTRUCT category = hilites.MakeItem(1, "(a)");
    // The box puts its fonts into the array before it asks the parent, so the second font can be
    // read here.
    category.font = hilites.m_secondDefaultFont;
    category.textColor = Rgb(128, 0, 0);
    hilites.Add(category);
    hilites.Add(hilites.MakeItem(0, ": "));
  }
  void OnGetSearchText(int32_t line, std::string& text) override {
    // Lines beyond the prepared texts leave the string as the box passed it.
    if (line < static_cast<int32_t>(searchTexts.size()))
      text = searchTexts[static_cast<size_t>(line)];
  }
  void OnCommand(int32_t id, int32_t notifyCode) override { commands.emplace_back(id, notifyCode); }
  bool IsControlEnabled(int32_t id) const override { return deleteEnabled && id == CExtListBox::kDeleteCommand; }
};

CExtListBox MakeList(ListSelection selection, std::vector<std::string> lines) {
  ExtListBoxStyle style;
  style.hasStrings = true;
  style.selection = selection;
  style.notify = true;
  CExtListBox list({}, style);
  for (std::string& line : lines)
    list.AddString(std::move(line));
  return list;
}

std::vector<int32_t> SelectedLines(const CExtListBox& list) {
  std::vector<int32_t> selected;
  for (int32_t line = 0; line < list.GetItemCount(); ++line)
    if (list.IsItemSelected(line))
      selected.push_back(line);
  return selected;
}

TEST(CExtListBoxTest, SelectItemWorksAlikeForSingleAndMultipleSelection) {
  for (ListSelection selection : {ListSelection::Single, ListSelection::Multiple, ListSelection::Extended}) {
    SCOPED_TRACE(static_cast<int>(selection));
    CExtListBox list = MakeList(selection, {"a", "b", "c", "d"});
    // Starts with all four lines selected, so the check below also shows that SelectItem clears
    // the others and does not just add one.
    if (selection != ListSelection::Single) {
      EXPECT_TRUE(list.SelItemRangeEx(0, 3));
    }
    list.SelectItem(2);
    EXPECT_EQ(SelectedLines(list), std::vector<int32_t>{2});
    int32_t current = -1;
    EXPECT_TRUE(list.GetCurrentItem(current, false));
    EXPECT_EQ(current, 2);
    // Lines outside the list are clipped to its ends.
    list.SelectItem(99);
    EXPECT_EQ(SelectedLines(list), std::vector<int32_t>{3});
    list.SelectItem(-5);
    EXPECT_EQ(SelectedLines(list), std::vector<int32_t>{0});
    EXPECT_EQ(list.GetSelCount(), 1);
  }
}

TEST(CExtListBoxTest, InsertAndDeleteKeepSelectionCaretAndTopOnTheirLines) {
  CExtListBox list = MakeList(ListSelection::Multiple, {"a", "b", "c", "d", "e"});
  EXPECT_TRUE(list.SetSel(1, true));
  EXPECT_TRUE(list.SetSel(3, true));
  EXPECT_TRUE(list.SetCaretIndex(3));
  list.SetTopItem(2);
  // A line put in front moves everything down by one: the selection from 1 and 3 to 2 and 4, the
  // caret from 3 to 4 and the top from 2 to 3.
  EXPECT_EQ(list.InsertString(0, "first"), 0);
  EXPECT_EQ(SelectedLines(list), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(list.GetCaretIndex(), 4);
  EXPECT_EQ(list.GetTopIndex(), 3);
  // The result is the number of lines left, not an index. The deleted line drops out of the
  // selection, and "d" moves up from 4 to 3.
  EXPECT_EQ(list.DeleteString(2), 5); // the selected "b"
  EXPECT_EQ(SelectedLines(list), std::vector<int32_t>{3});
  EXPECT_EQ(list.GetCaretIndex(), 3);
  EXPECT_EQ(list.GetTopIndex(), 2);
  std::string text;
  EXPECT_TRUE(list.GetText(3, text));
  EXPECT_EQ(text, "d");
  // The list has five lines, so 9 is no place to insert at and 5, one past the last line, cannot
  // be deleted. Both are refused with -1.
  EXPECT_EQ(list.InsertString(9, "beyond"), -1);
  EXPECT_EQ(list.DeleteString(5), -1);
  // Deleting the caret's and the top's own last line moves them onto the new last one.
  EXPECT_TRUE(list.SetCaretIndex(4));
  EXPECT_TRUE(list.SetTopIndex(4));
  EXPECT_EQ(list.DeleteString(4), 4);
  EXPECT_EQ(list.GetCaretIndex(), 3);
  EXPECT_EQ(list.GetTopIndex(), 3);
  // A top line past the end is clipped to the last one, here 3 of four lines.
  list.SetTopItem(7);
  EXPECT_EQ(list.GetTopIndex(), 3);
  list.ResetContent();
  EXPECT_EQ(list.GetItemCount(), 0);
  // An empty list also answers 0, so a caret index does not prove that a line exists.
  EXPECT_EQ(list.GetCaretIndex(), 0);
}

TEST(CExtListBoxTest, CurrentItemOfAnEmptyOrUnselectedListComplainsWhenAsked) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  // The log belongs to the whole process. It has to be turned back to stderr before the temporary
  // file is closed, or later messages would go to a closed stream.
  AppLog::Process().SetMessageStream(stream);
  CExtListBox empty = MakeList(ListSelection::Multiple, {});
  CExtListBox unselected = MakeList(ListSelection::Single, {"a"});
  int32_t line = 7;
  EXPECT_FALSE(empty.GetCurrentItem(line, false));
  // A failed call overwrites the 7 with -1, so the caller is not left with an old line number.
  EXPECT_EQ(line, -1);
  EXPECT_FALSE(empty.GetCurrentItem(line, true));
  EXPECT_FALSE(unselected.GetCurrentItem(line, true));
  AppLog::Process().SetMessageStream(stderr);
  std::rewind(stream);
  std::string printed;
  for (int c; (c = std::fgetc(stream)) != EOF;)
    printed += static_cast<char>(c);
  std::fclose(stream);
  const std::string message = "error: Please, select a item you want to work with.\n";
  ASSERT_NE(printed.find(message), std::string::npos) << printed;
  // Searches again from one character past the first hit, because two messages are expected: one
  // for each call that asked for a complaint.
  EXPECT_NE(printed.find(message, printed.find(message) + 1), std::string::npos) << printed;
}

TEST(CExtListBoxTest, LineColoursAlternateAndTheParentMayChangeThem) {
  ParentProbe parent;
  parent.recolourOddLines = true;
  CExtListBox list = MakeList(ListSelection::Single, {"a", "b", "c"});
  list.SetParent(&parent);
  struct Case {
    bool alternating;
    bool askParent;
    int32_t line;
    bool selected;
    uint32_t text;
    uint32_t back;
  };
  const Case cases[] = {
      {false, false, 1, false, 0x000000, 0xFFFFFF},
      {true, false, 0, false, 0x000000, 0xFFFFFF},
      {true, false, 1, false, 0x000000, 0xF0F0F0},
      {true, true, 1, false, Rgb(0, 128, 0), 0xF0F0F0},
      {true, true, 2, false, 0x000000, 0xFFFFFF},
      // A selected line is white on dark blue whatever its parity.
      {true, false, 0, true, 0xFFFFFF, 0x800000},
      {true, false, 1, true, 0xFFFFFF, 0x800000},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.line) + (test.alternating ? " alternating" : "") +
                 (test.askParent ? " parent" : "") + (test.selected ? " selected" : ""));
    list.EnableAlternatingBackgrounds(test.alternating);
    list.EnableParentColors(test.askParent);
    // Passing -1 takes the selection away, and the box reports that as success too.
    EXPECT_TRUE(list.SetCurSel(test.selected ? test.line : -1));
    uint32_t text = 0;
    uint32_t back = 0;
    list.GetShownColors(test.line, text, back);
    EXPECT_EQ(text, test.text);
    EXPECT_EQ(back, test.back);
  }
}

TEST(CExtListBoxTest, HighlightItemsTakeTheListsFontsAndTheLinesColours) {
  ParentProbe parent;
  CExtListBox list = MakeList(ListSelection::Single, {"a", "b"});
  list.SetParent(&parent);
  list.EnableAlternatingBackgrounds(true);
  list.SetHighlightFonts(1, 2);
  CSExtListBoxHiliteArray hilites;
  // Until highlights are enabled the box answers false and leaves the array empty, even with a
  // parent set.
  EXPECT_FALSE(list.GetLineHighlights(1, hilites));
  EXPECT_TRUE(hilites.IsEmpty());
  list.EnableHighlights(true);
  ASSERT_TRUE(list.GetLineHighlights(1, hilites));
  ASSERT_EQ(hilites.GetSize(), 3);
  EXPECT_EQ(hilites.m_defaultFont, 1);
  EXPECT_EQ(hilites.m_secondDefaultFont, 2);
  const EXTLISTBOXHILITESTRUCT& separator = hilites[0];
  EXPECT_EQ(separator.font, kHiliteFontNone);
  EXPECT_EQ(separator.italicOverhang, 1);
  EXPECT_EQ(separator.backColor, 0xF0F0F0u);
  EXPECT_EQ(separator.selBackColor, 0x800000u);
  EXPECT_EQ(separator.selTextColor, 0xFFFFFFu);
  EXPECT_EQ(hilites[1].font, 2);
  EXPECT_EQ(hilites[1].textColor, 0x000080u); // red in the lowest byte
  EXPECT_EQ(hilites.GetColumnText(0), "line 1: ");
  EXPECT_EQ(hilites.GetColumnText(1), "(a)");
  // A second line starts from an empty array with its own colours.
  ASSERT_TRUE(list.GetLineHighlights(0, hilites));
  EXPECT_EQ(hilites.GetSize(), 3);
  EXPECT_EQ(hilites[0].backColor, 0xFFFFFFu);
  // Writing at 5 in an array of three items grows it to six; the gap before the new item is filled
  // with empty ones.
  hilites.SetAtGrow(5, hilites.MakeItem(2, "x"));
  EXPECT_EQ(hilites.GetSize(), 6);
  EXPECT_EQ(hilites[4].text, "");
  EXPECT_EQ(hilites[5].text, "x");
}

TEST(CExtListBoxTest, InsertAndDeleteKeysBecomeParentCommands) {
  ParentProbe parent;
  CExtListBox list = MakeList(ListSelection::Single, {"a"});
  list.SetParent(&parent);
  list.SetControlId(1003);
  // Insert and Delete are consumed because the box turns them into commands. The down arrow is
  // left to the normal key handling.
  EXPECT_TRUE(list.PreTranslateMessage(CExtListBox::kKeyDownMessage, CExtListBox::kInsertKey));
  EXPECT_TRUE(list.PreTranslateMessage(CExtListBox::kKeyDownMessage, CExtListBox::kDeleteKey));
  EXPECT_FALSE(list.PreTranslateMessage(CExtListBox::kKeyDownMessage, CExtListBox::kDownKey));
  // Without type-ahead typed characters go to the list itself.
  EXPECT_FALSE(list.PreTranslateMessage(CExtListBox::kCharMessage, 'a'));
  list.SetContextMenu(100, 0);
  // Opening the menu on a line makes that line current. The commands compared below contain no
  // notice of this selection.
  EXPECT_TRUE(list.ShowContextMenu(0));
  EXPECT_EQ(list.GetCurSel(), 0);
  list.OnContextCommand(CExtListBox::kMenuDeleteCommand);
  list.OnContextCommand(CExtListBox::kMenuSecondCommand);
  using Commands = std::vector<std::pair<int32_t, int32_t>>;
  // The Delete key and the menu's delete entry send the same 40964, so the parent needs one
  // handler for both. The Insert key gives the first entry and the menu's second command the last.
  EXPECT_EQ(parent.commands, (Commands{{40963, 0}, {40964, 0}, {40964, 0}, {40965, 0}}));
  EXPECT_FALSE(list.IsContextCommandEnabled(CExtListBox::kMenuDeleteCommand));
  parent.deleteEnabled = true;
  EXPECT_TRUE(list.IsContextCommandEnabled(CExtListBox::kMenuDeleteCommand));
  list.SetContextMenu(100, -1);
  EXPECT_FALSE(list.ShowContextMenu(0));
}

TEST(CExtListBoxTest, FindItemByTextCountsChAsOneLetter) {
  // Sorted as the system compares: accented letters after the ASCII ones.
  CExtListBox list = MakeList(ListSelection::Single, {"Alpha", "Cecil", "Charlie", "Delta", "Čáp"});
  struct Case {
    const char* text;
    bool found;
    int32_t line;
  };
  // On a miss the line is where the text would be sorted in: "b" falls between Alpha and Cecil, so
  // 1, "z" goes before the accented name at 4, and the accented z past the end, at 5. Case is
  // ignored, and an empty text matches the first line.
  const Case cases[] = {
      {"c", true, 1}, {"CH", true, 2}, {"ce", true, 1}, {"čá", true, 4}, {"ČÁP", true, 4},
      {"d", true, 3}, {"b", false, 1}, {"z", false, 4}, {"ž", false, 5}, {"", true, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    int32_t line = -1;
    EXPECT_EQ(list.FindItemByText(test.text, line), test.found);
    EXPECT_EQ(line, test.line);
  }
  // A line beginning with "Ch" is never found by the single letter "c".
  CExtListBox onlyCh = MakeList(ListSelection::Single, {"Alpha", "Charlie", "Delta"});
  int32_t line = -1;
  EXPECT_FALSE(onlyCh.FindItemByText("c", line));
  EXPECT_EQ(line, 1);
}

// The clock is a free function, which cannot carry state, so its value sits in a global. A test
// has to set it before the box reads the clock.
uint32_t g_listBoxTicks = 0;
uint32_t ListBoxTicks() { return g_listBoxTicks; }

TEST(CExtListBoxTest, TypeAheadSelectsAsTheTypedTextGrows) {
  ParentProbe parent;
  CExtListBox list = MakeList(ListSelection::Single, {"alpha", "cecil", "charlie", "delta"});
  // The parent's search texts win over the lines' own.
  parent.searchTexts = {"Alpha", "Cecil", "Charlie", "Delta"};
  list.SetParent(&parent);
  list.SetControlId(1003);
  list.EnableTypeAhead(true);
  g_listBoxTicks = 5000;
  list.SetTypeAheadClock(&ListBoxTicks);
  auto type = [&](uint32_t code) { return list.PreTranslateMessage(CExtListBox::kCharMessage, code); };

  // Nothing selected: no current line, so the character is the list's.
  EXPECT_FALSE(type('c'));
  list.SelectItem(0);
  struct Step {
    uint32_t advanceMs;
    uint32_t code;
    bool consumed;
    int32_t selected;
    const char* buffer;
  };
  // "c" selects cecil, and "h" 400 ms later makes "ch" and moves on to charlie. "x" matches
  // nothing: it is not consumed and the selection holds, yet it stays in the buffer until
  // backspace removes it. The last code is a control character and does not enter the buffer.
  const Step steps[] = {
      {0, 'c', true, 1, "c"},      {400, 'h', true, 2, "ch"},
      {400, 'x', false, 2, "chx"}, {100, CExtListBox::kBackspaceKey, true, 2, "ch"},
      {1001, 'd', true, 3, "d"}, // a pause starts a new search
      {0, 'a', false, 3, "da"},    {0, 0x1F, false, 3, "da"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.buffer);
    g_listBoxTicks += step.advanceMs;
    EXPECT_EQ(type(step.code), step.consumed);
    EXPECT_EQ(list.GetCurSel(), step.selected);
    EXPECT_EQ(list.GetSearchBuffer(), step.buffer);
  }
  EXPECT_FALSE(CNestedWaitCursor::IsShown());
  // Each selection the search made was reported to the parent.
  using Commands = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(parent.commands, Commands(3, {1003, CExtListBox::kSelChangeNotification}));

  // A navigation key, or a selection moved by other means, starts a new search.
  EXPECT_FALSE(list.PreTranslateMessage(CExtListBox::kKeyDownMessage, CExtListBox::kHomeKey));
  EXPECT_EQ(list.GetSearchBuffer(), "");
  EXPECT_TRUE(type('c'));
  list.SelectItem(0);
  // The buffer held "c" from the call before. Without a fresh start it would now be "cc", which
  // matches no line.
  EXPECT_TRUE(type('c'));
  EXPECT_EQ(list.GetSearchBuffer(), "c");
  EXPECT_EQ(list.GetCurSel(), 1);
}

TEST(CExtListBoxTest, AutoColumnsShareTheWidthLeftByFixedOnes) {
  const ExtListBoxColumn columns[] = {{40, TextAlign::Left}, {0, TextAlign::Right}, {0, TextAlign::Center}};
  CExtListBox list(columns);
  // 40 dialog units are 60 pixels with a base unit of 6.
  EXPECT_EQ(list.GetCellWidths(240, 6), (std::vector<int32_t>{60, 90, 90}));
  // The fixed column keeps its 60 pixels even when just 50 are there; the others then get 0, not a
  // negative share.
  EXPECT_EQ(list.GetCellWidths(50, 6), (std::vector<int32_t>{60, 0, 0}));
  CExtListBox whole;
  // A box without columns has one cell as wide as the whole box.
  EXPECT_EQ(whole.GetCellWidths(240, 6), std::vector<int32_t>{240});
}

} // namespace
} // namespace zelkor
