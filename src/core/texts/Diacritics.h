// Folding of the Czech accented letters to plain letters, for names that must
// be written without diacritics. Texts are UTF-8; other characters stay.
#pragma once

#include <string>
#include <string_view>

namespace zelkor {

void RemoveDiacriticsInPlace(std::string& text);
std::string RemoveDiacritics(std::string_view text);

} // namespace zelkor
