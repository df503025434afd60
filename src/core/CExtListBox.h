// List box whose lines are rows of tab-separated columns. Headless, a line is
// laid out as text: each column padded to its width in characters and aligned
// as its descriptor says. Highlights, colours, type-ahead, the context menu and
// drawing are not part of it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zelkor {

// Alignment codes of a column, as the text-alignment values of drawing.
enum class TextAlign : int32_t { Left = 0, Right = 2, Center = 6 };

struct ExtListBoxColumn {
  // Horizontal dialog units of the parent; 0 takes what the text needs.
  int32_t width;
  TextAlign align;
};

class CExtListBox {
public:
  // The descriptors are borrowed; the caller keeps them alive.
  explicit CExtListBox(std::span<const ExtListBoxColumn> columns = {});
  virtual ~CExtListBox() = default;

  void SetColumns(std::span<const ExtListBoxColumn> columns) { m_columns = columns; }
  std::span<const ExtListBoxColumn> GetColumns() const { return m_columns; }

  // Lines hold no strings: their texts come from GetItemText.
  int32_t AddString() { return m_count++; }
  void DeleteString(int32_t line);
  int32_t GetItemCount() const { return m_count; }
  void SetHorizontalExtent(int32_t pixels) { m_horizontalExtent = pixels; }
  int32_t GetHorizontalExtent() const { return m_horizontalExtent; }

  // The line's columns separated by tabs; empty unless a derived list knows.
  virtual void GetItemText(int32_t line, std::string& text) const;
  // The line as one row of text laid out by the columns; without columns
  // the text unchanged.
  std::string FormatLine(int32_t line) const;

private:
  std::span<const ExtListBoxColumn> m_columns;
  int32_t m_count = 0;
  int32_t m_horizontalExtent = 0;
};

} // namespace zelkor
