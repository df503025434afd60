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

// The number of a PMML number in decimal or exponent notation ("2.1e1",
// "-2.5E-1", ".5", "+7"), blanks around allowed, written as a plain
// decimal digit for digit ("21", "-0.25", "0.5", "7"), with no exponent
// for the value readers to stop at. False for any other text, and for an
// exponent beyond 10000 (no text of that many digits is made).
[[nodiscard]] bool PlainDecimalText(std::string_view text, std::string& plain);

// True for a text that states a number: a PMML number (above) or an
// infinity ("INF", "-INF", "+inf" in any case).
bool IsNumberText(std::string_view text);

} // namespace zelkor
