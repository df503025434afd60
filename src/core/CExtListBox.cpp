#include "core/CExtListBox.h"

#include <string_view>

namespace zelkor {
namespace {

// Four horizontal dialog units make the average character width.
constexpr int32_t kDialogUnitsPerChar = 4;

// A text wider than its cell is kept whole: on a terminal the row widens
// instead of cutting the text.
void AppendCell(std::string& row, std::string_view text, const ExtListBoxColumn& column, bool last) {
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

} // namespace

CExtListBox::CExtListBox(std::span<const ExtListBoxColumn> columns) : m_columns(columns) {}

void CExtListBox::DeleteString(int32_t line) {
  if (line >= 0 && line < m_count)
    --m_count;
}

void CExtListBox::GetItemText(int32_t, std::string& text) const {
  text.clear();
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
    bool last = column + 1 == m_columns.size() || tab == std::string_view::npos;
    if (column > 0)
      row += ' ';
    AppendCell(row, cell, m_columns[column], last);
    if (last)
      break;
    rest.remove_prefix(tab + 1);
  }
  return row;
}

} // namespace zelkor
