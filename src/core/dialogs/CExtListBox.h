// List box whose lines are rows of tab-separated columns, with selection
// helpers that work alike for single and multiple selection, line colours
// (alternating or chosen by the parent), highlight items, Insert and Delete
// keys and context-menu commands passed to the parent, and a type-ahead
// search over sorted lines. Headless: a line is laid out as text, each column
// padded to its width in characters; nothing is painted.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogs/CSExtListBoxHiliteArray.h"
#include "core/files/CTickDoba.h"

namespace zelkor {

// Alignment codes of a column, as the text-alignment values of drawing.
enum class TextAlign : int32_t { Left = 0, Right = 2, Center = 6 };

struct ExtListBoxColumn {
  // Horizontal dialog units of the parent; 0 takes an equal share of what
  // the fixed columns leave.
  int32_t width;
  TextAlign align;
};

enum class ListSelection { Single, Multiple, Extended };

struct ExtListBoxStyle {
  // The list keeps the lines' texts; otherwise the parent gives them.
  bool hasStrings = false;
  ListSelection selection = ListSelection::Single;
  // Selection changes made by the list are reported to the parent.
  bool notify = false;
};

// The window that holds the list box: it answers what the list does not keep
// and receives its commands. The defaults answer nothing.
class ExtListBoxParent {
public:
  virtual ~ExtListBoxParent() = default;
  // The text of a line of a list that keeps no strings, columns separated by
  // tabs.
  virtual void OnGetItemText(int32_t line, std::string& text);
  // May change the line's colours, given filled with the defaults.
  virtual void OnGetItemColors(int32_t line, ExtListBoxColors& colors);
  // Adds the line's highlight items to an array with its defaults set.
  virtual void OnGetItemHighlights(int32_t line, CSExtListBoxHiliteArray& hilites);
  // May set the text the type-ahead compares for the line (given empty).
  virtual void OnGetSearchText(int32_t line, std::string& text);
  // A command: the command identifier, or the control identifier with a
  // notification code.
  virtual void OnCommand(int32_t id, int32_t notifyCode);
  // Whether the parent has an enabled control of that identifier.
  virtual bool IsControlEnabled(int32_t id) const;
};

class CExtListBox {
public:
  // Commands the list sends its parent.
  static constexpr int32_t kInsertCommand = 40963;
  static constexpr int32_t kDeleteCommand = 40964;
  static constexpr int32_t kSecondMenuCommand = 40965;
  // Commands of the context menu.
  static constexpr int32_t kMenuDeleteCommand = 40969;
  static constexpr int32_t kMenuSecondCommand = 40970;
  static constexpr int32_t kSelChangeNotification = 1;
  // String-table text shown when no line is selected.
  static constexpr uint32_t kSelectItemMessageId = 28928;
  // Messages and keys of PreTranslateMessage.
  static constexpr uint32_t kKeyDownMessage = 0x0100;
  static constexpr uint32_t kCharMessage = 0x0102;
  static constexpr uint32_t kBackspaceKey = 0x08;
  static constexpr uint32_t kPageUpKey = 0x21;
  static constexpr uint32_t kPageDownKey = 0x22;
  static constexpr uint32_t kEndKey = 0x23;
  static constexpr uint32_t kHomeKey = 0x24;
  static constexpr uint32_t kUpKey = 0x26;
  static constexpr uint32_t kDownKey = 0x28;
  static constexpr uint32_t kInsertKey = 0x2D;
  static constexpr uint32_t kDeleteKey = 0x2E;
  // Background colours: the window's, and the two of alternating lines.
  static constexpr uint32_t kWindowBackColor = 0xFFFFFF;
  static constexpr uint32_t kWindowTextColor = 0x000000;
  static constexpr uint32_t kEvenBackColor = 0xFFFFFF;
  static constexpr uint32_t kOddBackColor = 0xF0F0F0;
  static constexpr uint32_t kSelectedBackColor = 0x800000;
  static constexpr uint32_t kSelectedTextColor = 0xFFFFFF;
  // Typed characters further apart than this start a new search.
  static constexpr uint32_t kTypeAheadPauseMs = 1000;

  // The descriptors are borrowed; the caller keeps them alive.
  explicit CExtListBox(std::span<const ExtListBoxColumn> columns = {}, ExtListBoxStyle style = {});
  virtual ~CExtListBox() = default;

  // Replaces the columns and starts a new type-ahead search.
  void SetColumns(std::span<const ExtListBoxColumn> columns);
  std::span<const ExtListBoxColumn> GetColumns() const { return m_columns; }
  const ExtListBoxStyle& GetStyle() const { return m_style; }
  // The parent is borrowed and may be null.
  void SetParent(ExtListBoxParent* parent) { m_parent = parent; }
  void SetControlId(int32_t id) { m_controlId = id; }
  void SetHorizontalExtent(int32_t pixels) { m_horizontalExtent = pixels; }
  int32_t GetHorizontalExtent() const { return m_horizontalExtent; }

  // Options, all off at construction.
  void EnableHighlights(bool on) { m_highlightsOn = on; }
  void SetHighlightFonts(int32_t font, int32_t secondFont);
  void EnableParentColors(bool on) { m_askParentForColors = on; }
  void EnableAlternatingBackgrounds(bool on) { m_alternatingBackgrounds = on; }
  void SetAlternatingBackgrounds(uint32_t evenColor, uint32_t oddColor);
  void EnableTypeAhead(bool on) { m_typeAheadOn = on; }
  // -1 for either: no context menu.
  void SetContextMenu(int32_t menuId, int32_t subMenu);
  // Where the type-ahead reads the time; tests pass their own.
  void SetTypeAheadClock(TickSource ticks);

  // Lines. The text is kept only when the list keeps strings. Inserting and
  // deleting keep the selection, the caret and the top line on their lines.
  int32_t AddString(std::string text = {});
  // Inserts before the line (at the end for -1); -1 when the line is beyond
  // the end.
  int32_t InsertString(int32_t line, std::string text = {});
  // The number of lines left, or -1 when there is no such line.
  int32_t DeleteString(int32_t line);
  void ResetContent();
  // The stored text; false for a list that keeps no strings or no such line.
  bool GetText(int32_t line, std::string& text) const;

  // Selection as the list itself keeps it.
  int32_t GetCurSel() const;
  // Single selection only: selects the line, -1 for none; false when the
  // line does not exist or the list has multiple selection.
  bool SetCurSel(int32_t line);
  bool GetSel(int32_t line) const;
  // Multiple selection only; line -1 for all lines.
  bool SetSel(int32_t line, bool select);
  // Selects first..last, or deselects last..first when first > last
  // (clipped to the lines). Multiple selection only.
  bool SelItemRangeEx(int32_t first, int32_t last);
  int32_t GetSelCount() const;
  int32_t GetCaretIndex() const { return m_caret; }
  bool SetCaretIndex(int32_t line);
  int32_t GetTopIndex() const { return m_top; }
  bool SetTopIndex(int32_t line);

  // The caret line of a multiple-selection list, the selected line of a
  // single one; -1 for an empty list. False when there is none, after a
  // message box when complain is set.
  virtual bool GetCurrentItem(int32_t& line, bool complain) const;
  // Makes the line (clipped to the lines) the only selected one and, with
  // multiple selection, the caret line.
  virtual void SelectItem(int32_t line);
  virtual void SetTopItem(int32_t line);
  virtual int32_t GetItemCount() const;
  // The line's columns separated by tabs: the stored text, or the parent's.
  virtual void GetItemText(int32_t line, std::string& text) const;
  // The parent's colours of the line, given the defaults.
  virtual void GetItemColors(int32_t line, ExtListBoxColors& colors) const;
  // The parent's highlight items of the line.
  virtual void GetItemHighlights(int32_t line, CSExtListBoxHiliteArray& hilites) const;
  virtual int32_t GetContextMenuId(int32_t line) const;
  virtual int32_t GetContextSubMenu(int32_t line) const;
  // Selects the line when it has a context menu; true then. Headless no menu
  // opens: its commands come through OnContextCommand.
  virtual bool ShowContextMenu(int32_t line);
  // The text the type-ahead compares: the parent's, or the line's text.
  virtual void GetSearchText(int32_t line, std::string& text) const;

  bool IsItemSelected(int32_t line) const { return GetSel(line); }
  // The line's colours: the defaults (by the line's parity with alternating
  // backgrounds), then the parent's when it is asked.
  ExtListBoxColors GetLineColors(int32_t line) const;
  // The text and background colour the line shows, selected or not.
  void GetShownColors(int32_t line, uint32_t& textColor, uint32_t& backColor) const;
  // The line's highlight items with the array's defaults set from the list
  // and the line's colours; false (array untouched) with highlights off.
  bool GetLineHighlights(int32_t line, CSExtListBoxHiliteArray& hilites) const;
  // Pixel widths of the columns on a line of that width, where baseUnitX is
  // the parent's horizontal dialog base unit (4 dialog units are one unit).
  std::vector<int32_t> GetCellWidths(int32_t lineWidth, int32_t baseUnitX) const;

  // Tells the parent the selection changed, when the list notifies.
  void NotifySelectionChange();
  // Binary search over lines sorted by their search texts for the first one
  // that starts with the text (case ignored; "ch" counts as one letter).
  // True when one does; the line is then it, otherwise where it would be.
  bool FindItemByText(std::string_view text, int32_t& line) const;
  // A key press or typed character; true when the list consumed it.
  bool PreTranslateMessage(uint32_t message, uint32_t wParam);
  // The context menu's two commands, passed on to the parent as delete and
  // second command.
  void OnContextCommand(int32_t id);
  // The delete command is enabled while the parent's delete control is.
  bool IsContextCommandEnabled(int32_t id) const;

  // The type-ahead's typed text.
  const std::string& GetSearchBuffer() const { return m_searchBuffer; }
  // The line as one row of text laid out by the columns; without columns
  // the text unchanged.
  std::string FormatLine(int32_t line) const;

protected:
  ExtListBoxParent* GetParent() const { return m_parent; }

private:
  struct Line {
    std::string text;
    bool selected = false;
  };

  bool IsMultipleSelection() const { return m_style.selection != ListSelection::Single; }
  bool IsLine(int32_t line) const { return line >= 0 && line < static_cast<int32_t>(m_lines.size()); }
  void ResetTypeAhead();
  // The type-ahead of one typed character (code point) or Backspace.
  bool TypeAhead(char32_t typed);
  void ClampPositions();

  std::span<const ExtListBoxColumn> m_columns;
  ExtListBoxStyle m_style;
  ExtListBoxParent* m_parent = nullptr;
  int32_t m_controlId = 0;
  int32_t m_horizontalExtent = 0;
  std::vector<Line> m_lines;
  int32_t m_caret = 0;
  int32_t m_top = 0;

  bool m_highlightsOn = false;
  int32_t m_highlightFont = kHiliteFontNone;
  int32_t m_secondHighlightFont = kHiliteFontNone;
  bool m_askParentForColors = false;
  bool m_alternatingBackgrounds = false;
  uint32_t m_evenBackColor = kEvenBackColor;
  uint32_t m_oddBackColor = kOddBackColor;

  bool m_typeAheadOn = false;
  std::string m_searchBuffer;
  int32_t m_lastSearchIndex = -1;
  CTickDoba m_typeAheadTimer{true};

  int32_t m_contextMenu = -1;
  int32_t m_contextSubMenu = -1;
};

} // namespace zelkor
