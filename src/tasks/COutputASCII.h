// The plain-text line buffer of the reports and of an export: lines wrapped
// at a line width and indented by a number of fill characters, columns made
// with tabs, saved as a text file at the end. Widths count UTF-8 characters
// (a tab is one).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

class COutputASCII {
public:
  explicit COutputASCII(int32_t lineWidth);

  void SetLineWidth(int32_t lineWidth) { m_lineWidth = lineWidth; }
  int32_t GetLineWidth() const { return m_lineWidth; }
  // The number of fill characters before each line added from now on.
  int32_t GetIndent() const { return m_indent; }
  void SetIndent(int32_t indent) { m_indent = indent; }

  // Appends the text as lines: an empty text gives one empty line (without
  // indent); a longer one is cut into pieces of (width - indent) characters
  // (at least one), each cut back to just before its last blank when more
  // text follows and that blank is not the piece's first character; the
  // blank starts the next piece, so the pieces joined are the text. Each
  // piece gets the indent.
  void AddLine(std::string_view text);
  void AddEmptyLine() { m_lines.emplace_back(); }
  // AddLine of n tabs (none when n < 1) and the text.
  void AddIndentedLine(std::string_view text, int32_t tabs);
  // AddLine of n tabs and the texts joined by single tabs.
  void AddLine2(std::string_view t1, std::string_view t2, int32_t tabs);
  void AddLine3(std::string_view t1, std::string_view t2, std::string_view t3, int32_t tabs);
  void AddLine4(std::string_view t1, std::string_view t2, std::string_view t3, std::string_view t4, int32_t tabs);
  // Onto the last line when it and the text fit the width together, else
  // AddLine.
  void AppendToLastLine(std::string_view text);
  // The lines joined by CR LF, none after the last.
  std::string GetText() const;

  // The lines, to read or to rewrite in place.
  std::vector<std::string>& GetLines() { return m_lines; }
  const std::vector<std::string>& GetLines() const { return m_lines; }

  // Writes every line followed by LF. False, logged, when the file cannot be
  // created or written; whatever was written stays.
  [[nodiscard]] bool SaveText(std::string_view path) const;

private:
  // The byte length of the next piece of the rest of the text.
  size_t PieceLength(std::string_view rest) const;
  void AddJoinedLine(std::initializer_list<std::string_view> texts, int32_t tabs);

  std::vector<std::string> m_lines;
  int32_t m_lineWidth;
  int32_t m_indent = 0;
  char m_fillChar = ' ';
};

} // namespace zelkor
