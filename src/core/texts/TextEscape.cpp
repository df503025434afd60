/*
 * Escapes and unescapes texts for HTML and JSON. The four HTML functions share one left-to-right
 * replacer and differ only in the table they pass and in which column is searched and which is
 * written, so each encoder and its decoder read the same rows. JSON has its own loop, since its
 * control characters are computed and not listed.
 */
#include "core/texts/TextEscape.h"

#include <array>

namespace zelkor {

namespace {

// The size must match the number of rows: a missing row would be filled with empty texts, and
// ReplaceEach may not be given an empty pattern.
constexpr std::array<AccentLetter, 30> kAccentLetters{{
    {"Á", "&Aacute;", "&#193;", "&#xC1;", "%C3%81"},  {"Č", "&Ccaron;", "&#268;", "&#x10C;", "%C4%8C"},
    {"Ď", "&Dcaron;", "&#270;", "&#x10E;", "%C4%8E"}, {"É", "&Eacute;", "&#201;", "&#xC9;", "%C3%89"},
    {"Ě", "&Ecaron;", "&#282;", "&#x11A;", "%C4%9A"}, {"Í", "&Iacute;", "&#205;", "&#xCD;", "%C3%8D"},
    {"Ň", "&Ncaron;", "&#327;", "&#x147;", "%C5%87"}, {"Ó", "&Oacute;", "&#211;", "&#xD3;", "%C3%93"},
    {"Ř", "&Rcaron;", "&#344;", "&#x158;", "%C5%98"}, {"Š", "&Scaron;", "&#352;", "&#x160;", "%C5%A0"},
    {"Ť", "&Tcaron;", "&#356;", "&#x164;", "%C5%A4"}, {"Ú", "&Uacute;", "&#218;", "&#xDA;", "%C3%9A"},
    {"Ů", "&Uring;", "&#366;", "&#x16E;", "%C5%AE"},  {"Ý", "&Yacute;", "&#221;", "&#xDD;", "%C3%9D"},
    {"Ž", "&Zcaron;", "&#381;", "&#x17D;", "%C5%BD"}, {"á", "&aacute;", "&#225;", "&#xE1;", "%C3%A1"},
    {"č", "&ccaron;", "&#269;", "&#x10D;", "%C4%8D"}, {"ď", "&dcaron;", "&#271;", "&#x10F;", "%C4%8F"},
    {"é", "&eacute;", "&#233;", "&#xE9;", "%C3%A9"},  {"ě", "&ecaron;", "&#283;", "&#x11B;", "%C4%9B"},
    {"í", "&iacute;", "&#237;", "&#xED;", "%C3%AD"},  {"ň", "&ncaron;", "&#328;", "&#x148;", "%C5%88"},
    {"ó", "&oacute;", "&#243;", "&#xF3;", "%C3%B3"},  {"ř", "&rcaron;", "&#345;", "&#x159;", "%C5%99"},
    {"š", "&scaron;", "&#353;", "&#x161;", "%C5%A1"}, {"ť", "&tcaron;", "&#357;", "&#x165;", "%C5%A5"},
    {"ú", "&uacute;", "&#250;", "&#xFA;", "%C3%BA"},  {"ů", "&uring;", "&#367;", "&#x16F;", "%C5%AF"},
    {"ý", "&yacute;", "&#253;", "&#xFD;", "%C3%BD"},  {"ž", "&zcaron;", "&#382;", "&#x17E;", "%C5%BE"},
}};

// Encoding searches plain and writes escaped; decoding swaps the two, so one new row serves both
// directions.
struct Escape {
  std::string_view plain;
  std::string_view escaped;
};

// The escapes of HtmlEncode; "&" comes first so no escape is escaped again.
constexpr std::array<Escape, 8> kHtmlEscapes{{
    {"&", "&amp;"},
    {"<", "&lt;"},
    {">", "&gt;"},
    {"\"", "&quot;"},
    {"'", "&#39;"},
    {"¬", "&#172;"},
    {"÷", "&divide;"},
    {"×", "&times;"},
}};

// Rewrites text, replacing at each position the first pair whose 'from'
// text starts there; the replacement is never scanned again.
template <class Pairs, class From, class To>
std::string ReplaceEach(std::string_view text, const Pairs& pairs, From from, To to) {
  // No pattern within a searched column is the beginning of another, so at most one pair can match
  // at a position.
  std::string result;
  result.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    bool replaced = false;
    for (const auto& pair : pairs) {
      std::string_view pattern = from(pair);
      // Comparing the first byte is a cheap filter before the full comparison. front() needs a
      // pattern that is not empty.
      if (pattern.front() == text[pos] && text.compare(pos, pattern.size(), pattern) == 0) {
        result += to(pair);
        // Skips the whole pattern in the input. In "&amp;lt;" the decoder consumes "&amp;", writes
        // "&" and goes on at "lt;", which matches nothing.
        pos += pattern.size();
        replaced = true;
        break;
      }
    }
    if (!replaced)
      result += text[pos++];
  }
  return result;
}

} // namespace

// The span refers to a constant table, so it stays valid for the whole run.
std::span<const AccentLetter> AccentLetters() { return kAccentLetters; }

std::string JsonEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, the bytes of UTF-8 letters are negative; without the cast they would
    // pass the test below 0x20 and index kHex out of range.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': escaped += "\\\""; break;
      case '\\': escaped += "\\\\"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      case '\t': escaped += "\\t"; break;
      default:
        if (byte < 0x20) {
          escaped += "\\u00";
          escaped += kHex[byte >> 4];
          escaped += kHex[byte & 0xF];
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

// Encoding twice escapes twice: "<" becomes "&lt;" and then "&amp;lt;".
std::string HtmlEncode(std::string_view text) {
  // Every multi-byte pattern starts with a UTF-8 lead byte, which never
  // occurs inside another character, so matching at every byte is safe.
  return ReplaceEach(
      text, kHtmlEscapes, [](const Escape& e) { return e.plain; }, [](const Escape& e) { return e.escaped; });
}

// When both encoders are applied, this one must run second; HtmlEncode would turn the "&" of
// "&#193;" into "&amp;".
std::string HtmlEncodeAccents(std::string_view text) {
  return ReplaceEach(
      text, kAccentLetters, [](const AccentLetter& a) { return a.letter; },
      [](const AccentLetter& a) { return a.decimalRef; });
}

std::string HtmlDecode(std::string_view text) {
  // Every escaped form starts with "&", so a text without one needs no scan against the table.
  if (text.find('&') == std::string_view::npos)
    return std::string(text);
  return ReplaceEach(
      text, kHtmlEscapes, [](const Escape& e) { return e.escaped; }, [](const Escape& e) { return e.plain; });
}

// To undo both encoders, run this before HtmlDecode. A literal "&#193;" was encoded as
// "&amp;#193;"; decoding that the other way round would yield "Á" in place of the literal.
std::string HtmlDecodeAccents(std::string_view text) {
  // A shortcut only: a hexadecimal reference such as "&#xC1;" passes this test but matches no row
  // and is copied unchanged.
  if (text.find("&#") == std::string_view::npos)
    return std::string(text);
  return ReplaceEach(
      text, kAccentLetters, [](const AccentLetter& a) { return a.decimalRef; },
      [](const AccentLetter& a) { return a.letter; });
}

} // namespace zelkor
