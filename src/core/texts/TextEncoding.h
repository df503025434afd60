// Conversion of texts in other encodings to UTF-8 (inputs that declare
// windows-1250, ISO-8859-2 and the like).
#pragma once

#include <string>
#include <string_view>

namespace zelkor {

// Converts text from the named encoding (a name iconv knows) to UTF-8. False
// for an unknown encoding or a byte sequence that is invalid in it; error
// then says which, and utf8 is left empty.
[[nodiscard]] bool ConvertToUtf8(std::string_view text, const std::string& encoding, std::string& utf8,
                                 std::string& error);

} // namespace zelkor
