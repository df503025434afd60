#include "importer/ImportTexts.h"

#include "core/Texts.h"

namespace zelkor {

std::string FormatImportText(std::string_view format, std::initializer_list<std::string_view> values) {
  constexpr std::string_view kPlaceholder = "%s";
  std::string text;
  const std::string_view* next = values.begin();
  for (size_t pos = 0;;) {
    const size_t found = format.find(kPlaceholder, pos);
    text.append(format.substr(pos, found == std::string_view::npos ? std::string_view::npos : found - pos));
    if (found == std::string_view::npos)
      return text;
    if (next != values.end())
      text.append(*next++);
    pos = found + kPlaceholder.size();
  }
}

bool ParseYesNo(std::string_view text) { return EqualsNoCase(text, "Yes"); }

} // namespace zelkor
