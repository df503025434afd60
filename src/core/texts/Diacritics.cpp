#include "core/texts/Diacritics.h"

namespace zelkor {
namespace {

struct Folding {
  std::string_view letter; // UTF-8
  char plain;
};

constexpr Folding kFoldings[] = {
    {"Á", 'A'}, {"É", 'E'}, {"Ě", 'E'}, {"Í", 'I'}, {"Ó", 'O'}, {"Ú", 'U'}, {"Ů", 'U'}, {"Ý", 'Y'},
    {"Ž", 'Z'}, {"Š", 'S'}, {"Č", 'C'}, {"Ř", 'R'}, {"Ď", 'D'}, {"Ť", 'T'}, {"Ň", 'N'}, {"á", 'a'},
    {"é", 'e'}, {"ě", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}, {"ů", 'u'}, {"ý", 'y'}, {"ž", 'z'},
    {"š", 's'}, {"č", 'c'}, {"ř", 'r'}, {"ď", 'd'}, {"ť", 't'}, {"ň", 'n'},
};

// The plain letter for the accented letter at the front of the text, or 0.
char FoldedLetter(std::string_view rest) {
  for (const Folding& folding : kFoldings) {
    if (rest.substr(0, folding.letter.size()) == folding.letter)
      return folding.plain;
  }
  return 0;
}

} // namespace

void RemoveDiacriticsInPlace(std::string& text) { text = RemoveDiacritics(text); }

std::string RemoveDiacritics(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // Every letter of the table is two bytes of UTF-8 with a lead byte of
    // 0xC3, 0xC4 or 0xC5; anything else is copied as it is.
    char plain = static_cast<unsigned char>(text[i]) >= 0xC3 ? FoldedLetter(text.substr(i)) : 0;
    if (plain != 0) {
      result += plain;
      i += 2;
    } else {
      result += text[i++];
    }
  }
  return result;
}

} // namespace zelkor
