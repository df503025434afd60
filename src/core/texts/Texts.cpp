/*
 * Compares UTF-8 texts without regard to case and cuts, joins and searches them by byte position.
 * NextCodePoint turns bytes into code points and FoldCase brings these to small form;
 * CompareNoCase walks both texts through the two, and the equality, prefix, suffix and marker
 * tests build on it. CapitalizeSingleCase uses the decoder only to find character borders and gets
 * the letter forms from CaseOf. DelimitedFieldReader keeps the last field's index and end between
 * calls, so ascending reads continue from there.
 */
#include "core/texts/Texts.h"

#include <algorithm>

#include "core/texts/TextEscape.h"

namespace zelkor {

namespace {

// Invalid bytes decode above every code point, each to its own value.
constexpr char32_t kInvalidByteBase = 0x110000;

// Decodes the UTF-8 character at pos and moves pos behind it.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  // pos must lie inside the text. A character cut off by the end of the text gives up its lead
  // byte alone; every path moves pos by at least one byte, so the callers' loops end.
  if (length == 1 || length == 0 || pos + length > text.size()) {
    ++pos;
    return length == 1 ? lead : kInvalidByteBase + lead;
  }
  char32_t code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    // Only the lead byte is given up, so the byte that broke the sequence is decoded afresh: C3 41
    // gives an invalid C3 and then 'A'.
    if ((byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return kInvalidByteBase + lead;
    }
    code = (code << 6) | (byte(pos + i) & 0x3F);
  }
  // Overlong forms would let two byte strings of different lengths compare
  // equal: they count as invalid bytes.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF) {
    ++pos;
    return kInvalidByteBase + lead;
  }
  pos += length;
  return code;
}

// The small form of ASCII letters and of the 15 Czech capitals (code points
// from the accent table).
char32_t FoldCase(char32_t code) {
  if (code < 0x80)
    return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
  // Built once, on the first non-ASCII code point. The table holds the capitals in its first half
  // and the small letters in the same order in its second, so entry i pairs with entry i + half.
  static const std::vector<std::pair<char32_t, char32_t>> folds = [] {
    std::vector<std::pair<char32_t, char32_t>> pairs;
    auto letters = AccentLetters();
    size_t half = letters.size() / 2;
    for (size_t i = 0; i < half; ++i) {
      size_t pos = 0;
      char32_t capital = NextCodePoint(letters[i].letter, pos);
      pos = 0;
      pairs.emplace_back(capital, NextCodePoint(letters[i + half].letter, pos));
    }
    return pairs;
  }();
  for (const auto& [capital, small] : folds)
    if (capital == code)
      return small;
  return code;
}

enum class LetterCase { None, Small, Capital };

// The case of one whole character and its form in the other case (the
// character itself when it is no letter).
struct CharacterCase {
  LetterCase letterCase = LetterCase::None;
  std::string other;
};

CharacterCase CaseOf(std::string_view character) {
  if (character.size() == 1) {
    const char c = character[0];
    if (c >= 'a' && c <= 'z')
      return {LetterCase::Small, std::string(1, static_cast<char>(c - 'a' + 'A'))};
    if (c >= 'A' && c <= 'Z')
      return {LetterCase::Capital, std::string(1, static_cast<char>(c - 'A' + 'a'))};
    return {LetterCase::None, std::string(character)};
  }
  auto letters = AccentLetters();
  const size_t half = letters.size() / 2;
  for (size_t i = 0; i < half; ++i) {
    if (character == letters[i].letter)
      return {LetterCase::Capital, std::string(letters[i + half].letter)};
    if (character == letters[i + half].letter)
      return {LetterCase::Small, std::string(letters[i].letter)};
  }
  return {LetterCase::None, std::string(character)};
}

} // namespace

std::string CapitalizeSingleCase(std::string_view text) {
  std::vector<std::string_view> characters;
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    (void)NextCodePoint(text, pos);
    characters.push_back(text.substr(start, pos - start));
  }
  bool small = false;
  bool capital = false;
  for (std::string_view character : characters) {
    const LetterCase letterCase = CaseOf(character).letterCase;
    small = small || letterCase == LetterCase::Small;
    capital = capital || letterCase == LetterCase::Capital;
  }
  if (small && capital)
    return std::string(text);
  std::string result;
  for (size_t i = 0; i < characters.size(); ++i) {
    const CharacterCase form = CaseOf(characters[i]);
    // The capital belongs to the first character, not the first letter: "1ABC" gives "1abc",
    // because the digit takes the first place.
    const LetterCase wanted = i == 0 ? LetterCase::Capital : LetterCase::Small;
    result += form.letterCase == LetterCase::None || form.letterCase == wanted ? std::string(characters[i]) : form.other;
  }
  return result;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  size_t posA = 0;
  size_t posB = 0;
  while (posA < a.size() && posB < b.size()) {
    char32_t codeA = FoldCase(NextCodePoint(a, posA));
    char32_t codeB = FoldCase(NextCodePoint(b, posB));
    if (codeA != codeB)
      return codeA < codeB ? -1 : 1;
  }
  // The texts agree up to the end of at least one of them; the one with bytes left sorts behind.
  if (posA < a.size())
    return 1;
  if (posB < b.size())
    return -1;
  return 0;
}

// Different byte lengths can be rejected before decoding, because a letter and its folded form
// take the same number of bytes.
bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareNoCase(a, b) == 0; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  // The cut may fall inside a character of the text. Its leftover continuation bytes then decode
  // as invalid values, which no valid suffix equals.
  return text.size() >= suffix.size() && CompareNoCase(text.substr(text.size() - suffix.size()), suffix) == 0;
}

bool TextMatchesAtNoCase(std::string_view text, size_t position, std::string_view marker) {
  // substr throws for a start beyond the end. A position equal to the size is allowed and matches
  // only an empty marker.
  if (position > text.size())
    return false;
  return EqualsNoCase(text.substr(position, marker.size()), marker);
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  // An empty find would match at the same position each time, and the loop would never end.
  if (find.empty())
    return std::string(text);
  std::string result;
  size_t copied = 0;
  for (size_t position = text.find(find); position != std::string_view::npos; position = text.find(find, copied)) {
    result.append(text, copied, position - copied).append(replacement);
    copied = position + find.size();
  }
  result.append(text, copied);
  return result;
}

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
  return upper;
}

size_t NextUtf8Character(std::string_view text, size_t position) {
  // Steps over the first byte unseen and then over continuation bytes, without the checks of
  // NextCodePoint. At the end of the text it returns size + 1, so callers must test the position
  // first.
  ++position;
  while (position < text.size() && IsUtf8Continuation(text[position]))
    ++position;
  return position;
}

size_t Utf8CharacterCount(std::string_view text) {
  size_t count = 0;
  for (size_t position = 0; position < text.size(); position = NextUtf8Character(text, position))
    ++count;
  return count;
}

std::string_view TrimWhiteSpace(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\n\r\v\f";
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos)
    return {};
  // A character other than white space exists here, so the backward search cannot fail and the
  // length is at least 1.
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string JoinStrings(const std::vector<std::string>& strings, int32_t first, int32_t last,
                        std::string_view separator) {
  std::string result;
  int32_t from = std::max(first, 0);
  // The size becomes signed before 1 is subtracted: an empty array gives -1, and the loop does not
  // run.
  int32_t to = std::min(last, static_cast<int32_t>(strings.size()) - 1);
  for (int32_t i = from; i <= to; ++i) {
    result += strings[static_cast<size_t>(i)];
    result += separator;
  }
  return result;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  return JoinStrings(lines, 0, static_cast<int32_t>(lines.size()) - 1, "\r\n");
}

std::string SafeMid(std::string_view text, int32_t start, int32_t count) {
  if (start < 0 || static_cast<size_t>(start) >= text.size())
    return {};
  size_t length = count < 0 ? std::string_view::npos : static_cast<size_t>(count);
  return std::string(text.substr(static_cast<size_t>(start), length));
}

std::string_view TextAfterLastChar(std::string_view text, char c) {
  size_t pos = text.rfind(c);
  return pos == std::string_view::npos ? text : text.substr(pos + 1);
}

std::string_view TextAfterChar(std::string_view text, char c) {
  size_t pos = text.find(c);
  return pos == std::string_view::npos ? std::string_view() : text.substr(pos + 1);
}

std::string_view TextBeforeLastChar(std::string_view text, char c) {
  size_t pos = text.rfind(c);
  return pos == std::string_view::npos ? std::string_view() : text.substr(0, pos);
}

DelimitedFieldReader::DelimitedFieldReader(std::string_view text, char separator)
    : m_text(text), m_separator(separator) {}

std::string_view DelimitedFieldReader::Field(int32_t index) {
  if (index < 0)
    return {};
  size_t start = 0;
  int32_t current = 0;
  // Only the direct successor of the last field takes the short way; other indexes, the same one
  // again included, are searched from the start. Testing m_lastIndex >= 0 keeps a first Field(0)
  // from skipping the first byte.
  if (m_lastIndex >= 0 && index == m_lastIndex + 1) {
    // The previous field reached the end of the text, so none is left. m_lastEnd stays there, and
    // further reads in order are empty too.
    if (m_lastEnd >= m_text.size()) {
      m_lastIndex = index;
      return {};
    }
    start = m_lastEnd + 1;
    current = index;
  }
  // Skip separators up to the wanted field.
  for (; current < index; ++current) {
    size_t next = m_text.find(m_separator, start);
    if (next == std::string_view::npos) {
      m_lastIndex = index;
      m_lastEnd = m_text.size();
      return {};
    }
    start = next + 1;
  }
  // The last field has no separator behind it, and min turns npos into the size. A trailing
  // separator gives one more, empty field.
  size_t end = std::min(m_text.find(m_separator, start), m_text.size());
  m_lastIndex = index;
  m_lastEnd = end;
  return m_text.substr(start, end - start);
}

} // namespace zelkor
