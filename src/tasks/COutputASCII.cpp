#include "tasks/COutputASCII.h"

#include <algorithm>

#include "core/AppLog.h"
#include "core/FilePaths.h"

namespace zelkor {

namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

COutputASCII::COutputASCII(int32_t lineWidth) : m_lineWidth(lineWidth) {}

size_t COutputASCII::PieceLength(std::string_view rest) const {
  const size_t room = static_cast<size_t>(std::max(m_lineWidth - std::max(m_indent, 0), 1));
  if (rest.size() <= room)
    return rest.size();
  size_t length = room;
  while (length > 0 && IsUtf8Continuation(rest[length]))
    --length;
  if (length == 0) {
    // Narrower than one character: the piece holds that whole character.
    length = 1;
    while (length < rest.size() && IsUtf8Continuation(rest[length]))
      ++length;
    return length;
  }
  // The blank stays at the end of its piece, so the pieces hold every
  // character of the text.
  const size_t blank = rest.substr(0, length).rfind(' ');
  return blank == std::string_view::npos ? length : blank + 1;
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

bool COutputASCII::SaveText(std::string_view path) const {
  if (WriteTextFileLines(path, m_lines))
    return true;
  LogError("COutputASCII::SaveText - error saving file '" + std::string(path) + "'");
  return false;
}

} // namespace zelkor
