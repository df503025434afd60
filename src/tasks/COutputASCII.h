// The line buffer an export writes into: lines wrapped at a line width and
// indented by a number of fill characters, saved as a text file at the end.
#pragma once

#include <cstdint>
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
  // indent); a longer one is cut into pieces of (width - indent) bytes (at
  // least one character), each cut back after its last blank when more text
  // follows, and never inside a UTF-8 character; each piece gets the indent.
  void AddLine(std::string_view text);

  // The lines, to read or to rewrite in place.
  std::vector<std::string>& GetLines() { return m_lines; }
  const std::vector<std::string>& GetLines() const { return m_lines; }

  // Writes every line followed by LF. False, logged, when the file cannot be
  // created or written; whatever was written stays.
  [[nodiscard]] bool SaveText(std::string_view path) const;

private:
  // The length of the next piece of the rest of the text.
  size_t PieceLength(std::string_view rest) const;

  std::vector<std::string> m_lines;
  int32_t m_lineWidth;
  int32_t m_indent = 0;
  char m_fillChar = ' ';
};

} // namespace zelkor
