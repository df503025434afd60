/*
 * Builds a list of text lines, wrapping at append time, and hands it out as one string or a file.
 * The tabbed variants join their texts first and pass the result to AddLine, which cuts it with
 * PieceLength. Width and indent are read when a line is added, so changing them later leaves
 * stored lines as they are.
 */
#include "tasks/COutputASCII.h"

#include <algorithm>

#include "core/files/AppLog.h"
#include "core/files/FilePaths.h"
#include "core/texts/Texts.h"

namespace zelkor {

COutputASCII::COutputASCII(int32_t lineWidth) : m_lineWidth(lineWidth) {}

size_t COutputASCII::PieceLength(std::string_view rest) const {
  // At least one character of room remains even when the indent exceeds the width, so wrapping
  // always advances.
  const size_t room = static_cast<size_t>(std::max(m_lineWidth - std::max(m_indent, 0), 1));
  size_t length = 0;
  for (size_t characters = 0; characters < room && length < rest.size(); ++characters)
    length = NextUtf8Character(rest, length);
  if (length == rest.size())
    return length;
  // With room for 6, "ab cd ef" is cut at byte 5 into "ab cd" and " ef". A blank at 0 is refused
  // because an empty piece would keep the loop in AddLine from ending.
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
  // The tabs are part of the text, so they use up width and only the first wrapped piece starts
  // with them.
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
  // The stored line already includes its indent, so the indent counts towards the width here.
  if (!m_lines.empty() &&
      Utf8CharacterCount(m_lines.back()) + Utf8CharacterCount(text) <= static_cast<size_t>(std::max(m_lineWidth, 0))) {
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
