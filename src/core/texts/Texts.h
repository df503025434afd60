// Text helpers shared by all code: the one case-insensitive comparison of the
// system (for sorting and searching alike), joining and cutting texts, and
// field-by-field reading of separated rows. Texts are UTF-8; positions and
// lengths count bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

// Compares without regard to the case of ASCII letters and the Czech accented
// letters, by the code points of the lower-case forms: -1, 0 or 1. A byte
// that is not part of valid UTF-8 compares as itself, above every character.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
// When the letters of the text (ASCII and the Czech accented ones) are all
// small or all capital, its first character made capital and the rest
// small ("INCOME" and "income" give "Income"); any other text unchanged.
std::string CapitalizeSingleCase(std::string_view text);

// Folding keeps UTF-8 lengths, so prefix and suffix are compared over their
// own byte lengths. A suffix longer than the text never matches.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
// Whether the piece of the text at the position, as long as the marker (or
// shorter at the end of the text), equals the marker without regard to case.
// False for a position beyond the text.
bool TextMatchesAtNoCase(std::string_view text, size_t position, std::string_view marker);
// The text with every occurrence of `find`, left to right and without
// overlap, replaced; inserted text is not searched again, and an empty
// `find` replaces nothing. Exact bytes: UTF-8 characters match whole.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);
// The text without white space (blanks, tabs, line controls) at either end.
std::string_view TrimWhiteSpace(std::string_view text);
// The text with the letters a-z made capitals; every other byte stays.
std::string AsciiUpper(std::string_view text);

// True for the second and later bytes of a UTF-8 character.
constexpr bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// The byte position after the character that starts at `position`.
size_t NextUtf8Character(std::string_view text, size_t position);
// The characters of the text (bytes that are not continuation bytes).
size_t Utf8CharacterCount(std::string_view text);

// The entries first..last (clipped to the array), each followed by the
// separator, the last one too; empty when the range is empty.
std::string JoinStrings(const std::vector<std::string>& strings, int32_t first, int32_t last,
                        std::string_view separator);

// Every line followed by "\r\n": the document text of the XML reader.
std::string JoinLines(const std::vector<std::string>& lines);

// count bytes of the text from start (to the end when count is -1, fewer at
// the end); empty when start is beyond the text or negative.
std::string SafeMid(std::string_view text, int32_t start, int32_t count = -1);

// The text after the last occurrence of c; the whole text when there is none.
std::string_view TextAfterLastChar(std::string_view text, char c);
// The text after the first occurrence of c; empty when there is none.
std::string_view TextAfterChar(std::string_view text, char c);
// The text before the last occurrence of c; empty when there is none.
std::string_view TextBeforeLastChar(std::string_view text, char c);

// Reads the fields of one separated text (numbered from 0). Reading them in
// order continues from the previous field's end, so a whole row costs one
// pass. The reader borrows the text, which must outlive it.
class DelimitedFieldReader {
public:
  DelimitedFieldReader(std::string_view text, char separator);

  // The field of that index; empty beyond the last field and for a negative
  // index.
  std::string_view Field(int32_t index);

private:
  std::string_view m_text;
  char m_separator;
  int32_t m_lastIndex = -1;
  size_t m_lastEnd = 0; // where the last field read ended (a separator or the end)
};

} // namespace zelkor
