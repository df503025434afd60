// The texts of an import: the one formatter of the import error texts and
// the Yes/No reading of the import file's flags.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

// The format with every "%s" and "%d" filled, in order, from the values
// (the caller passes a "%d" its number as text); a "%s" past the last value
// becomes the empty text, a "%d" past it "0", and a value without its place
// is dropped. Nothing else of the format is interpreted, so a value read from
// a file never acts as a format.
std::string FormatImportText(std::string_view format, std::initializer_list<std::string_view> values = {});

// True when the whole number that the text begins with (read as atol
// reads it) fits a 32-bit column; else records "(General.004)" with the
// text and the element's name and returns false.
[[nodiscard]] bool WholeNumberFits(std::string_view text, std::string_view element, std::vector<std::string>& errors);

// True when the text is "Yes" in any letter case; every other text, the
// empty one included, is false.
bool ParseYesNo(std::string_view text);

} // namespace zelkor
