/*
 * Runs a list box without drawing it: the lines with their selection marks are kept here, and the
 * caret and top positions are indices that move along when lines are inserted or deleted. Texts,
 * colours and highlights are passed through output arguments that a parent may fill in by
 * callback. Key messages enter at PreTranslateMessage, where Insert and Delete become parent
 * commands and characters feed the type-ahead. The type-ahead searches by halving, so it needs the
 * lines in ascending order of their search texts, without regard to case. FormatLine turns
 * tab-separated text into one row of padded columns.
 */
#include "core/dialogs/CExtListBox.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/files/AppLog.h"
#include "core/dialogs/CNestedWaitCursor.h"
#include "core/values/Numbers.h"
#include "core/texts/Texts.h"

namespace zelkor {
namespace {

// Four horizontal dialog units make the average character width.
constexpr int32_t kDialogUnitsPerChar = 4;

// A text wider than its cell is kept whole: on a terminal the row widens
// instead of cutting the text.
void AppendCell(std::string& row, std::string_view text, const ExtListBoxColumn& column, bool last) {
  // A column of 40 units is 10 characters wide. The text "abc" leaves 7 for padding: centred, 3 go
  // before it and 4 after. The last cell gets no padding after it, so rows do not end in spaces.
  size_t width = static_cast<size_t>(column.width > 0 ? column.width / kDialogUnitsPerChar : 0);
  size_t padding = width > text.size() ? width - text.size() : 0;
  size_t before = 0;
  if (column.align == TextAlign::Right)
    before = padding;
  else if (column.align == TextAlign::Center)
    before = padding / 2;
  size_t after = last ? 0 : padding - before;
  row.append(before, ' ');
  row.append(text);
  row.append(after, ' ');
}

bool IsLetterC(char c) { return c == 'c' || c == 'C'; }

bool IsLetterH(char c) { return c == 'h' || c == 'H'; }

// The first count characters of the text; a cut between "c" and "h" keeps
// the "h" too, as the pair sorts as one letter.
std::string_view CutToCharacters(std::string_view text, size_t count) {
  // A text shorter than count is returned whole. With count 1, "chata" gives "ch", while "cukr"
  // gives "c".
  size_t end = 0;
  for (size_t taken = 0; taken < count && end < text.size(); ++taken)
    end = NextUtf8Character(text, end);
  if (end > 0 && end < text.size() && IsLetterC(text[end - 1]) && IsLetterH(text[end]))
    ++end;
  return text.substr(0, end);
}

// Writes one to four bytes by the size of the code point: 0x10D becomes C4 8D (0x10D >> 6 is 4,
// the low six bits are 0x0D). The code is not checked here; IsTypedCharacter has to filter it
// first.
void AppendUtf8(std::string& text, char32_t code) {
  auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (code < 0x80) {
    text += byte(code);
  } else if (code < 0x800) {
    text += byte(0xC0 | (code >> 6));
    text += byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += byte(0xE0 | (code >> 12));
    text += byte(0x80 | ((code >> 6) & 0x3F));
    text += byte(0x80 | (code & 0x3F));
  } else {
    text += byte(0xF0 | (code >> 18));
    text += byte(0x80 | ((code >> 12) & 0x3F));
    text += byte(0x80 | ((code >> 6) & 0x3F));
    text += byte(0x80 | (code & 0x3F));
  }
}

// Drops the continuation bytes from the end and then the lead byte, so C4 8D goes as one
// character. An empty text stays empty.
void RemoveLastCharacter(std::string& text) {
  while (!text.empty() && IsUtf8Continuation(text.back()))
    text.pop_back();
  if (!text.empty())
    text.pop_back();
}

// Characters the type-ahead takes: printable code points and Backspace.
bool IsTypedCharacter(uint32_t code) {
  if (code == CExtListBox::kBackspaceKey)
    return true;
  // The surrogates D800 to DFFF have no valid UTF-8 form, so they must not reach AppendUtf8.
  return code >= 32 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

bool IsNavigationKey(uint32_t key) {
  constexpr uint32_t kKeys[] = {CExtListBox::kPageUpKey, CExtListBox::kPageDownKey, CExtListBox::kEndKey,
                                CExtListBox::kHomeKey,   CExtListBox::kUpKey,       CExtListBox::kDownKey};
  return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

} // namespace

// The defaults leave the output arguments as the list box prepared them, so a parent overrides
// only what it supplies. The default of IsControlEnabled keeps the Delete entry of the context
// menu disabled.
void ExtListBoxParent::OnGetItemText(int32_t, std::string&) {}
void ExtListBoxParent::OnGetItemColors(int32_t, ExtListBoxColors&) {}
void ExtListBoxParent::OnGetItemHighlights(int32_t, CSExtListBoxHiliteArray&) {}
void ExtListBoxParent::OnGetSearchText(int32_t, std::string&) {}
void ExtListBoxParent::OnCommand(int32_t, int32_t) {}
bool ExtListBoxParent::IsControlEnabled(int32_t) const { return false; }

CExtListBox::CExtListBox(std::span<const ExtListBoxColumn> columns, ExtListBoxStyle style)
    : m_columns(columns), m_style(style) {}

void CExtListBox::SetColumns(std::span<const ExtListBoxColumn> columns) {
  m_columns = columns;
  ResetTypeAhead();
}

void CExtListBox::SetHighlightFonts(int32_t font, int32_t secondFont) {
  m_highlightFont = font;
  m_secondHighlightFont = secondFont;
}

void CExtListBox::SetAlternatingBackgrounds(uint32_t evenColor, uint32_t oddColor) {
  m_evenBackColor = evenColor;
  m_oddBackColor = oddColor;
}

void CExtListBox::SetContextMenu(int32_t menuId, int32_t subMenu) {
  m_contextMenu = menuId;
  m_contextSubMenu = subMenu;
}

void CExtListBox::SetTypeAheadClock(TickSource ticks) { m_typeAheadTimer = CTickDoba(true, ticks); }

int32_t CExtListBox::AddString(std::string text) { return InsertString(-1, std::move(text)); }

// Inserts before the given line; -1 or the current count appends. Returns the index of the new
// line, or -1 for a position out of range.
int32_t CExtListBox::InsertString(int32_t line, std::string text) {
  auto count = static_cast<int32_t>(m_lines.size());
  if (line == -1)
    line = count;
  if (line < 0 || line > count)
    return -1;
  // Without hasStrings the text is dropped, and GetItemText asks the parent for it instead.
  Line added;
  if (m_style.hasStrings)
    added.text = std::move(text);
  m_lines.insert(m_lines.begin() + line, std::move(added));
  // Keeps the caret on the line it was on: with the caret at 2, an insert at 2 moves it to 3.
  // count is the size before the insert, so the first line of an empty list leaves the caret at 0.
  if (count > 0 && line <= m_caret)
    ++m_caret;
  if (count > 0 && line <= m_top)
    ++m_top;
  return line;
}

// Returns the number of lines left, or -1 when the line does not exist.
int32_t CExtListBox::DeleteString(int32_t line) {
  if (!IsLine(line))
    return -1;
  m_lines.erase(m_lines.begin() + line);
  // Deleting the caret line itself keeps the index, so the caret lands on the following line. If
  // it was the last of 3 lines, index 2 is clamped to 1 below.
  if (m_caret > line)
    --m_caret;
  if (m_top > line)
    --m_top;
  ClampPositions();
  return static_cast<int32_t>(m_lines.size());
}

void CExtListBox::ResetContent() {
  m_lines.clear();
  ClampPositions();
}

void CExtListBox::ClampPositions() {
  // The lower bound of 0 matters for an empty list: std::clamp needs an upper limit that is not
  // below the lower one.
  int32_t last = std::max(static_cast<int32_t>(m_lines.size()) - 1, 0);
  m_caret = std::clamp(m_caret, 0, last);
  m_top = std::clamp(m_top, 0, last);
}

bool CExtListBox::GetText(int32_t line, std::string& text) const {
  if (!m_style.hasStrings || !IsLine(line))
    return false;
  text = m_lines[static_cast<size_t>(line)].text;
  return true;
}

// With multiple selection this is the caret line, selected or not; otherwise the selected line, or
// -1 when there is none.
int32_t CExtListBox::GetCurSel() const {
  if (IsMultipleSelection())
    return m_lines.empty() ? -1 : m_caret;
  for (size_t line = 0; line < m_lines.size(); ++line)
    if (m_lines[line].selected)
      return static_cast<int32_t>(line);
  return -1;
}

// Works only with single selection, where -1 clears the selection. The caret does not move.
bool CExtListBox::SetCurSel(int32_t line) {
  if (IsMultipleSelection() || (line != -1 && !IsLine(line)))
    return false;
  for (Line& each : m_lines)
    each.selected = false;
  if (line != -1)
    m_lines[static_cast<size_t>(line)].selected = true;
  return true;
}

bool CExtListBox::GetSel(int32_t line) const { return IsLine(line) && m_lines[static_cast<size_t>(line)].selected; }

bool CExtListBox::SetSel(int32_t line, bool select) {
  if (!IsMultipleSelection())
    return false;
  // Line -1 stands for all lines.
  if (line == -1) {
    for (Line& each : m_lines)
      each.selected = select;
    return true;
  }
  if (!IsLine(line))
    return false;
  m_lines[static_cast<size_t>(line)].selected = select;
  return true;
}

// The order of the arguments decides what happens: first <= last selects the range, a reversed
// range deselects it. Both ends are cut to existing lines, so with 5 lines the call (5, 0)
// deselects 0 to 4, and on an empty list the loop does not run.
bool CExtListBox::SelItemRangeEx(int32_t first, int32_t last) {
  if (!IsMultipleSelection())
    return false;
  bool select = first <= last;
  int32_t from = std::max(std::min(first, last), 0);
  int32_t to = std::min(std::max(first, last), static_cast<int32_t>(m_lines.size()) - 1);
  for (int32_t line = from; line <= to; ++line)
    m_lines[static_cast<size_t>(line)].selected = select;
  return true;
}

int32_t CExtListBox::GetSelCount() const {
  auto selected = [](const Line& line) { return line.selected; };
  return static_cast<int32_t>(std::count_if(m_lines.begin(), m_lines.end(), selected));
}

bool CExtListBox::SetCaretIndex(int32_t line) {
  if (!IsLine(line))
    return false;
  m_caret = line;
  return true;
}

bool CExtListBox::SetTopIndex(int32_t line) {
  if (!IsLine(line))
    return false;
  m_top = line;
  return true;
}

// On false, line is -1. With multiple selection any list that has lines has a current item, since
// the caret counts even when its line is not selected.
bool CExtListBox::GetCurrentItem(int32_t& line, bool complain) const {
  line = -1;
  if (GetItemCount() > 0)
    line = IsMultipleSelection() ? GetCaretIndex() : GetCurSel();
  if (line != -1)
    return true;
  if (complain)
    ShowErrorMessageId(kSelectItemMessageId);
  return false;
}

// An index out of range goes to the nearest line instead of being refused. With multiple selection
// the reversed range (count, 0) first deselects everything, as count is above 0 here; then the one
// line gets the caret and the selection.
void CExtListBox::SelectItem(int32_t line) {
  int32_t count = GetItemCount();
  if (count == 0)
    return;
  line = std::clamp(line, 0, count - 1);
  // The line exists, so the setters below cannot refuse it.
  if (!IsMultipleSelection()) {
    (void)SetCurSel(line);
    return;
  }
  (void)SelItemRangeEx(count, 0);
  (void)SetCaretIndex(line);
  (void)SetSel(line, true);
}

void CExtListBox::SetTopItem(int32_t line) {
  // A line that does not exist leaves the list where it is.
  (void)SetTopIndex(line);
}

int32_t CExtListBox::GetItemCount() const { return static_cast<int32_t>(m_lines.size()); }

// The text is cleared first, so a missing line, a missing parent or a parent that does not answer
// gives an empty text.
void CExtListBox::GetItemText(int32_t line, std::string& text) const {
  text.clear();
  if (m_style.hasStrings) {
    (void)GetText(line, text);
    return;
  }
  if (m_parent != nullptr)
    m_parent->OnGetItemText(line, text);
}

void CExtListBox::GetItemColors(int32_t line, ExtListBoxColors& colors) const {
  if (m_parent != nullptr)
    m_parent->OnGetItemColors(line, colors);
}

void CExtListBox::GetItemHighlights(int32_t line, CSExtListBoxHiliteArray& hilites) const {
  if (m_parent != nullptr)
    m_parent->OnGetItemHighlights(line, hilites);
}

int32_t CExtListBox::GetContextMenuId(int32_t) const { return m_contextMenu; }

int32_t CExtListBox::GetContextSubMenu(int32_t) const { return m_contextSubMenu; }

// True means that the line has a menu and is now the selected one; without a menu the selection
// stays untouched.
bool CExtListBox::ShowContextMenu(int32_t line) {
  if (GetContextMenuId(line) == -1 || GetContextSubMenu(line) < 0)
    return false;
  SelectItem(line);
  return true;
}

// The parent may give a text to search by that differs from the shown one; an empty answer falls
// back to the shown text. FindItemByText relies on the lines being in the order of this text.
void CExtListBox::GetSearchText(int32_t line, std::string& text) const {
  text.clear();
  if (m_parent != nullptr)
    m_parent->OnGetSearchText(line, text);
  if (text.empty())
    GetItemText(line, text);
}

ExtListBoxColors CExtListBox::GetLineColors(int32_t line) const {
  ExtListBoxColors colors;
  colors.textColor = kWindowTextColor;
  colors.backColor = kWindowBackColor;
  if (m_alternatingBackgrounds)
    colors.backColor = line % 2 == 0 ? m_evenBackColor : m_oddBackColor;
  colors.selTextColor = kSelectedTextColor;
  colors.selBackColor = kSelectedBackColor;
  // The parent is asked last, over complete defaults, so it can change a single colour and leave
  // the others.
  if (m_askParentForColors)
    GetItemColors(line, colors);
  return colors;
}

void CExtListBox::GetShownColors(int32_t line, uint32_t& textColor, uint32_t& backColor) const {
  ExtListBoxColors colors = GetLineColors(line);
  bool selected = IsItemSelected(line);
  textColor = selected ? colors.selTextColor : colors.textColor;
  backColor = selected ? colors.selBackColor : colors.backColor;
}

bool CExtListBox::GetLineHighlights(int32_t line, CSExtListBoxHiliteArray& hilites) const {
  if (!m_highlightsOn)
    return false;
  // Emptying the array first lets a caller reuse it from line to line. The defaults are set before
  // the parent is asked, so its callback can already read them.
  hilites.RemoveAll();
  hilites.m_defaultFont = m_highlightFont;
  hilites.m_secondDefaultFont = m_secondHighlightFont;
  hilites.m_defaultColors = GetLineColors(line);
  GetItemHighlights(line, hilites);
  return true;
}

// Columns with a width are converted from dialog units; those of width 0 share the rest equally.
// With widths 40, 0, 0, a base unit of 8 and a line of 200, the first gets 40 * 8 / 4 = 80 and the
// others (200 - 80) / 2 = 60 each. When the fixed columns already fill the line, the sharing ones
// get 0.
std::vector<int32_t> CExtListBox::GetCellWidths(int32_t lineWidth, int32_t baseUnitX) const {
  if (m_columns.empty())
    return {lineWidth};
  std::vector<int32_t> widths;
  int32_t fixed = 0;
  int32_t shared = 0;
  for (const ExtListBoxColumn& column : m_columns) {
    widths.push_back(MulDiv(column.width, baseUnitX, kDialogUnitsPerChar));
    fixed += widths.back();
    shared += column.width == 0 ? 1 : 0;
  }
  int32_t share = shared > 0 ? std::max(lineWidth - fixed, 0) / shared : 0;
  for (size_t column = 0; column < m_columns.size(); ++column)
    if (m_columns[column].width == 0)
      widths[column] = share;
  return widths;
}

void CExtListBox::NotifySelectionChange() {
  if (m_style.notify && m_parent != nullptr)
    m_parent->OnCommand(m_controlId, kSelChangeNotification);
}

bool CExtListBox::FindItemByText(std::string_view text, int32_t& line) const {
  size_t wanted = Utf8CharacterCount(text);
  int32_t low = 0;
  int32_t high = GetItemCount() - 1;
  bool found = false;
  std::string candidate;
  while (low <= high) {
    int32_t middle = low + (high - low) / 2;
    GetSearchText(middle, candidate);
    // Cutting the candidate to the length of the text turns the comparison into one of beginnings.
    int compared = CompareNoCase(CutToCharacters(candidate, wanted), text);
    if (compared < 0) {
      low = middle + 1;
    } else {
      found = found || compared == 0;
      high = middle - 1;
    }
  }
  line = low;
  return found;
}

void CExtListBox::ResetTypeAhead() {
  m_searchBuffer.clear();
  // No current line has index -1, so the next typed character starts a new buffer.
  m_lastSearchIndex = -1;
}

// True means the message is used up here. Insert and Delete are used up even without a parent.
bool CExtListBox::PreTranslateMessage(uint32_t message, uint32_t wParam) {
  if (message == kKeyDownMessage) {
    if (wParam == kInsertKey || wParam == kDeleteKey) {
      if (m_parent != nullptr)
        m_parent->OnCommand(wParam == kInsertKey ? kInsertCommand : kDeleteCommand, 0);
      if (m_typeAheadOn)
        ResetTypeAhead();
      return true;
    }
    // Moving by key ends the typed word, but the message is passed on so that the key still does
    // its own work.
    if (m_typeAheadOn && IsNavigationKey(wParam))
      ResetTypeAhead();
    return false;
  }
  if (message == kCharMessage && m_typeAheadOn && IsTypedCharacter(wParam))
    return TypeAhead(static_cast<char32_t>(wParam));
  return false;
}

bool CExtListBox::TypeAhead(char32_t typed) {
  CNestedWaitCursor waitCursor;
  int32_t current = -1;
  if (!GetCurrentItem(current, false))
    return false;
  // Typing continues the buffer only while the current line is the one the last search left and
  // the time limit has not passed; otherwise a new word begins.
  if (current != m_lastSearchIndex || m_typeAheadTimer.GetElapsed() > kTypeAheadPauseMs) {
    m_searchBuffer.clear();
    m_typeAheadTimer.Start();
  }
  m_lastSearchIndex = current;
  if (typed == kBackspaceKey) {
    if (m_searchBuffer.empty())
      return false;
    RemoveLastCharacter(m_searchBuffer);
  } else {
    AppendUtf8(m_searchBuffer, typed);
  }
  int32_t found = -1;
  // The typed character stays in the buffer when nothing matches, so further typing extends the
  // unmatched word until Backspace or a reset.
  if (!FindItemByText(m_searchBuffer, found))
    return false;
  if (found != current) {
    SelectItem(found);
    // Remembering the new line keeps the next character from being taken as typed on another line,
    // which would clear the buffer. It is set before the parent is notified.
    m_lastSearchIndex = found;
    NotifySelectionChange();
  }
  return true;
}

// The Delete entry sends the parent the same command as the Delete key; other unknown identifiers
// are ignored.
void CExtListBox::OnContextCommand(int32_t id) {
  if (m_parent == nullptr)
    return;
  if (id == kMenuDeleteCommand)
    m_parent->OnCommand(kDeleteCommand, 0);
  else if (id == kMenuSecondCommand)
    m_parent->OnCommand(kSecondMenuCommand, 0);
}

bool CExtListBox::IsContextCommandEnabled(int32_t id) const {
  // Only the Delete entry depends on the parent; without a parent it is disabled.
  if (id != kMenuDeleteCommand)
    return true;
  return m_parent != nullptr && m_parent->IsControlEnabled(kDeleteCommand);
}

std::string CExtListBox::FormatLine(int32_t line) const {
  std::string text;
  GetItemText(line, text);
  if (m_columns.empty())
    return text;
  std::string row;
  std::string_view rest = text;
  for (size_t column = 0; column < m_columns.size(); ++column) {
    size_t tab = rest.find('\t');
    std::string_view cell = rest.substr(0, tab);
    // The row ends at the last column or at the last cell, whichever comes first; cells beyond the
    // columns are left out. Two columns of 16 units, left and right aligned, turn "ab" and "cd"
    // into "ab", five spaces and "cd": 2 of padding, 1 between the columns, 2 of padding.
    bool last = column + 1 == m_columns.size() || tab == std::string_view::npos;
    if (column > 0)
      row += ' ';
    AppendCell(row, cell, m_columns[column], last);
    if (last)
      break;
    // Reached only when a tab was found, so tab + 1 is within the rest.
    rest.remove_prefix(tab + 1);
  }
  return row;
}

} // namespace zelkor
