// HTML escaping of texts (the XML reader, the exporter's templates) and the
// table of the Czech accented letters with their references.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zelkor {

// One Czech accented letter; every text is UTF-8.
struct AccentLetter {
  std::string_view letter;     // "Á"
  std::string_view entity;     // "&Aacute;"
  std::string_view decimalRef; // "&#193;"
  std::string_view hexRef;     // "&#xC1;"
  std::string_view percentRef; // "%C3%81", the letter's UTF-8 bytes
};

// The 30 letters: the 15 capitals, then the 15 small letters in the same
// order, so row i + 15 is the small form of row i.
std::span<const AccentLetter> AccentLetters();

// Escapes & < > " ' and the signs ¬ ÷ × (whole UTF-8 characters; a lone byte
// of another encoding is left alone).
std::string HtmlEncode(std::string_view text);

// A text for inside a JSON string: \" \\ and control characters escaped
// (\n \r \t, others as \u00XX); other bytes unchanged.
std::string JsonEscape(std::string_view text);

// Replaces each accented letter by its decimal reference ("Á" by "&#193;").
std::string HtmlEncodeAccents(std::string_view text);
// Reverses HtmlEncode in one left-to-right pass, so "&amp;lt;" becomes
// "&lt;" and not "<". Other references stay as written.
std::string HtmlDecode(std::string_view text);

// Replaces the decimal reference of each accented letter ("&#193;") by the
// letter.
std::string HtmlDecodeAccents(std::string_view text);

} // namespace zelkor
