#include "importer/ImportTexts.h"

#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "importer/CMtbImport.h"

namespace zelkor {

std::string FormatImportText(std::string_view format, std::initializer_list<std::string_view> values) {
  constexpr size_t kPlaceholderSize = 2;
  std::string text;
  const std::string_view* next = values.begin();
  for (size_t pos = 0;;) {
    size_t found = format.find('%', pos);
    while (found != std::string_view::npos && found + 1 < format.size() && format[found + 1] != 's' &&
           format[found + 1] != 'd')
      found = format.find('%', found + 1);
    if (found + 1 >= format.size())
      found = std::string_view::npos;
    text.append(format.substr(pos, found == std::string_view::npos ? std::string_view::npos : found - pos));
    if (found == std::string_view::npos)
      return text;
    const bool number = format[found + 1] == 'd';
    if (next != values.end())
      text.append(*next++);
    else if (number)
      text.append("0"); // a number's place never stays empty
    pos = found + kPlaceholderSize;
  }
}

bool WholeNumberFits(std::string_view text, std::string_view element, std::vector<std::string>& errors) {
  constexpr std::string_view kOutOfRange = "(General.004) The value '%s' of the element '%s' is out of range";
  return LongTextFits(text) || CMtbImport::RecordError(errors, kOutOfRange, {text, element});
}

bool ParseYesNo(std::string_view text) { return EqualsNoCase(text, "Yes"); }

} // namespace zelkor
