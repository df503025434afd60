#include "tasks/COutputASCII.h"

#include <algorithm>

#include "core/files/AppLog.h"
#include "core/files/FilePaths.h"

namespace zelkor {

namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte position after the character at `position`.
size_t NextCharacter(std::string_view text, size_t position) {
  ++position;
  while (position < text.size() && IsUtf8Continuation(text[position]))
    ++position;
  return position;
}

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (size_t position = 0; position < text.size(); position = NextCharacter(text, position))
    ++count;
  return count;
}

} // namespace

COutputASCII::COutputASCII(int32_t lineWidth) : m_lineWidth(lineWidth) {}

size_t COutputASCII::PieceLength(std::string_view rest) const {
  const size_t room = static_cast<size_t>(std::max(m_lineWidth - std::max(m_indent, 0), 1));
  size_t length = 0;
  for (size_t characters = 0; characters < room && length < rest.size(); ++characters)
    length = NextCharacter(rest, length);
  if (length == rest.size())
    return length;
  const size_t blank = rest.substr(0, length).rfind(' ');
  return blank == std::string_view::npos || blank == 0 ? length : blank;
}

void COutputASCII::AddLine(std::string_view text) {
  if (text.empty()) {
    m_lines.emplace_back();
    return;
  }
  const std::string indent(static_cast<size_t>(std::max(m_indent, 0)), m_fillChar);
  while (!text.empty()) {
    const size_t length = PieceLength(text);
    m_lines.push_back(indent + std::string(text.substr(0, length)));
    text.remove_prefix(length);
  }
}

void COutputASCII::AddIndentedLine(std::string_view text, int32_t tabs) { AddJoinedLine({text}, tabs); }

void COutputASCII::AddLine2(std::string_view t1, std::string_view t2, int32_t tabs) { AddJoinedLine({t1, t2}, tabs); }

void COutputASCII::AddLine3(std::string_view t1, std::string_view t2, std::string_view t3, int32_t tabs) {
  AddJoinedLine({t1, t2, t3}, tabs);
}

void COutputASCII::AddLine4(std::string_view t1, std::string_view t2, std::string_view t3, std::string_view t4,
                            int32_t tabs) {
  AddJoinedLine({t1, t2, t3, t4}, tabs);
}

void COutputASCII::AddJoinedLine(std::initializer_list<std::string_view> texts, int32_t tabs) {
  std::string line(static_cast<size_t>(std::max(tabs, 0)), '\t');
  bool first = true;
  for (std::string_view text : texts) {
    if (!first)
      line += '\t';
    line += text;
    first = false;
  }
  AddLine(line);
}

void COutputASCII::AppendToLastLine(std::string_view text) {
  if (!m_lines.empty() &&
      CharacterCount(m_lines.back()) + CharacterCount(text) <= static_cast<size_t>(std::max(m_lineWidth, 0))) {
    m_lines.back() += text;
    return;
  }
  AddLine(text);
}

std::string COutputASCII::GetText() const {
  std::string text;
  for (size_t index = 0; index < m_lines.size(); ++index) {
    if (index > 0)
      text += "\r\n";
    text += m_lines[index];
  }
  return text;
}

bool COutputASCII::SaveText(std::string_view path) const {
  if (WriteTextFileLines(path, m_lines))
    return true;
  LogError("COutputASCII::SaveText - error saving file '" + std::string(path) + "'");
  return false;
}

} // namespace zelkor
